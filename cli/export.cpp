/*
 * Turns analysis results into complete CSV or JSON texts, returned as strings for the caller to
 * write. The small Append helpers each add one piece to the end of a shared output string, and the
 * public functions string them together row by row. Each JSON text opens with the origin of the
 * samples, either a file with its selection or a generated wave, and then gives the results. Text
 * from outside, such as a path, goes through ValidUtf8 and the escaping in AppendJsonString.
 */
#include "cli/export.h"

#include <cmath>
#include <utility>

#include "analysis/constants.h"
#include "cli/number_text.h"
#include "cli/term.h"

namespace cli {

namespace {

using analysis::HighestHarmonic;
using analysis::Order;
using analysis::SampleCount;

// Writes the cells of one row without the line end, which the caller adds. Their order has to
// match the columns of TablesCsvHeader. Values go out as they are, without the null that JSON puts
// in place of inf and nan.
void AppendTermCells(std::string& out, const Term& term)
{
    AppendInteger(out, term.entry);
    out += ',';
    AppendShortest(out, term.harmonic);
    out += ',';
    AppendShortest(out, term.frequencyHz);
    out += ',';
    AppendShortest(out, term.cos);
    out += ',';
    AppendShortest(out, term.sin);
    out += ',';
    AppendShortest(out, term.power);
    out += ',';
    AppendShortest(out, term.amplitude);
    out += ',';
    AppendShortest(out, term.phaseDeg);
}

// JSON has no inf or nan: such a value becomes null.
void AppendJsonNumber(std::string& out, double value)
{
    if (std::isfinite(value))
        AppendShortest(out, value);
    else
        out += "null";
}

// A separate overload keeps a float a float up to AppendShortest instead of widening it to double
// on the way.
void AppendJsonNumber(std::string& out, float value)
{
    if (std::isfinite(value))
        AppendShortest(out, value);
    else
        out += "null";
}

// Repairs the text first, because JSON must be valid UTF-8, then escapes the quote, the backslash
// and the control characters. Bytes from 0x80 up pass through unchanged as parts of longer
// characters.
void AppendJsonString(std::string& out, std::string_view raw)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const std::string text = ValidUtf8(raw);
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// "key": with the separator before it unless it opens the object.
void Key(std::string& out, std::string_view key, bool first = false)
{
    if (!first)
        out += ", ";
    AppendJsonString(out, key);
    out += ": ";
}

// Lists the numbers of the set bits in ascending order: bits 1 and 3 give [1, 3], and no bits give
// [].
void AppendHarmonics(std::string& out, const std::bitset<analysis::HarmonicCount>& harmonics)
{
    out += '[';
    bool first = true;
    for (int h = 0; h <= HighestHarmonic; ++h) {
        if (!harmonics[static_cast<std::size_t>(h)])
            continue;
        // The separator depends on what has been written, not on h, since the first set bit can be
        // anywhere.
        if (!first)
            out += ", ";
        AppendInteger(out, h);
        first = false;
    }
    out += ']';
}

// The wave's name, the parameters it uses and the rate; the file and the
// selection stay as keys, null.
void AppendWave(std::string& out, const analysis::WaveParameters& wave, int rate)
{
    out += "  \"file\": null,\n  \"selection\": null,\n  \"wave\": {";
    Key(out, "name", true);
    AppendJsonString(out, analysis::WaveName(wave.shape));
    // Keys for parameters this shape does not use are left out altogether, not written as null.
    if (analysis::UsesCycles(wave.shape)) {
        Key(out, "cycles");
        AppendJsonNumber(out, wave.cycles);
    }
    Key(out, "amplitude");
    AppendInteger(out, wave.amplitude);
    if (analysis::UsesPhase(wave.shape)) {
        Key(out, "phase_deg");
        AppendJsonNumber(out, wave.phaseDeg);
    }
    if (analysis::UsesDuty(wave.shape)) {
        Key(out, "duty");
        AppendJsonNumber(out, wave.duty);
    }
    if (analysis::UsesSeed(wave.shape)) {
        Key(out, "seed");
        AppendInteger(out, wave.seed);
    }
    // With "file" null there is no file object to carry the rate, so the wave object does.
    Key(out, "rate");
    AppendInteger(out, rate);
    out += "},\n";
}

void AppendSwitches(std::string& out, const analysis::Switches& switches)
{
    out += "  \"switches\": {";
    Key(out, "muted", true);
    AppendHarmonics(out, switches.muted);
    Key(out, "soloed");
    AppendHarmonics(out, switches.soloed);
    out += "},\n";
}

// Writes the file and selection objects. The text ends with a comma, as it does in AppendWave and
// AppendSwitches, so the caller must add another member after it or the JSON is invalid.
void AppendSource(std::string& out, const Origin& origin)
{
    out += "  \"file\": {";
    Key(out, "path", true);
    AppendJsonString(out, origin.path.string());
    Key(out, "name");
    AppendJsonString(out, origin.path.filename().string());
    Key(out, "format");
    AppendJsonString(out, origin.info.format);
    Key(out, "rate");
    AppendInteger(out, origin.info.rate);
    Key(out, "channels");
    AppendInteger(out, origin.info.channels);
    Key(out, "frames");
    AppendInteger(out, origin.info.frames);
    out += "},\n  \"selection\": {";
    // A classic selection is described by its rate alone; the other kind has a start frame and a
    // channel.
    if (origin.selection.classic) {
        Key(out, "classic", true);
        out += "true";
        Key(out, "rate");
        AppendInteger(out, origin.selection.classicRate);
    } else {
        Key(out, "start", true);
        AppendInteger(out, origin.selection.start);
        Key(out, "channel");
        // The channel is the string "mix" or a plain number, so a reader of the JSON must accept
        // both types.
        if (origin.selection.channel == audio::MixChannel)
            AppendJsonString(out, "mix");
        else
            AppendInteger(out, origin.selection.channel);
    }
    out += "},\n";
}

void AppendOrigin(std::string& out, const Origin& origin)
{
    if (origin.wave)
        AppendWave(out, *origin.wave, origin.info.rate);
    else
        AppendSource(out, origin);
    // Without switches the key is missing, not null.
    if (origin.switches)
        AppendSwitches(out, *origin.switches);
}

int RateOf(const Origin& origin)
{
    return origin.info.rate;
}

// The length of the maximal part of a UTF-8 character at the start of text
// (Unicode's table of well-formed byte sequences), and whether it is whole.
std::pair<std::size_t, bool> Utf8Character(std::string_view text)
{
    // Reads the first byte unchecked, so text must not be empty; the loop in ValidUtf8 sees to
    // that.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {1, true};
    std::size_t following = 0;
    // These bounds are for the second byte, which some lead bytes restrict further.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        // 0x80..0xC1 and 0xF5..0xFF cannot start a character, so one byte is given up.
        return {1, false};
    }
    // Stops before the first byte that does not fit, so that byte is looked at afresh as a
    // possible start. E2 82 41 returns length 2 and not whole: the two bytes become one
    // replacement character and the 41 survives as "A".
    for (std::size_t i = 1; i <= following; ++i) {
        if (i >= text.size())
            return {i, false};
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < low || byte > high)
            return {i, false};
        // From the third byte on, the full continuation range applies again.
        low = 0x80;
        high = 0xBF;
    }
    return {following + 1, true};
}

}  // namespace

// Copies whole characters and puts one U+FFFD in place of each broken piece. Every step removes at
// least one byte, so the loop ends. The result can be longer than the input, because a single bad
// byte turns into three.
std::string ValidUtf8(std::string_view text)
{
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto [length, whole] = Utf8Character(text);
        if (whole)
            out += text.substr(0, length);
        else
            out += Replacement;
        text.remove_prefix(length);
    }
    return out;
}

std::string TablesCsv(const analysis::SpectrumTables& tables, int rate)
{
    std::string out(TablesCsvHeader);
    out += '\n';
    // Entry 0 is included, so there is one row more than HighestHarmonic.
    for (int entry = 0; entry <= HighestHarmonic; ++entry) {
        AppendTermCells(out, TermOf(tables, entry, rate));
        out += '\n';
    }
    return out;
}

std::string RebuildCsv(const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt)
{
    std::string out(RebuildCsvHeader);
    out += '\n';
    // Positions count from 1, both in the blocks and in the written column.
    for (int j = 1; j <= SampleCount; ++j) {
        AppendInteger(out, j);
        out += ',';
        AppendInteger(out, source[j]);
        out += ',';
        AppendInteger(out, rebuilt[j]);
        out += '\n';
    }
    return out;
}

// One row for each n, with the errors of both orders side by side. The last column comes from the
// amplitude order only. There is no row for n = 0.
std::string SweepCsv(const analysis::ErrorSweep& sweep)
{
    std::string out(SweepCsvHeader);
    out += '\n';
    for (int n = 1; n <= HighestHarmonic; ++n) {
        const analysis::SweepPoint& byHarmonic = sweep.Point(Order::ByHarmonic, n);
        const analysis::SweepPoint& byAmplitude = sweep.Point(Order::ByAmplitude, n);
        AppendInteger(out, n);
        out += ',';
        AppendShortest(out, byHarmonic.rms);
        out += ',';
        AppendInteger(out, byHarmonic.maxError);
        out += ',';
        AppendShortest(out, byAmplitude.rms);
        out += ',';
        AppendInteger(out, byAmplitude.maxError);
        out += ',';
        AppendShortest(out, byAmplitude.harmonic);
        out += '\n';
    }
    return out;
}

// These are the same words that the --order option takes.
std::string OrderKey(Order order)
{
    return order == Order::ByAmplitude ? "amplitude" : "harmonic";
}

std::string TablesJson(const Origin& origin, Order order, const analysis::SpectrumTables& tables)
{
    std::string out = "{\n";
    AppendOrigin(out, origin);
    // Top-level keys are written out by hand because they stand on lines of their own; Key would
    // put ", " before them.
    out += "  \"order\": ";
    AppendJsonString(out, OrderKey(order));
    out += ",\n  \"tables\": [\n";
    for (int entry = 0; entry <= HighestHarmonic; ++entry) {
        const Term term = TermOf(tables, entry, RateOf(origin));
        out += "    {";
        Key(out, "entry", true);
        AppendInteger(out, term.entry);
        Key(out, "harmonic");
        AppendJsonNumber(out, term.harmonic);
        Key(out, "frequency_hz");
        AppendJsonNumber(out, term.frequencyHz);
        Key(out, "cos");
        AppendJsonNumber(out, term.cos);
        Key(out, "sin");
        AppendJsonNumber(out, term.sin);
        Key(out, "power");
        AppendJsonNumber(out, term.power);
        Key(out, "amplitude");
        AppendJsonNumber(out, term.amplitude);
        Key(out, "phase_deg");
        AppendJsonNumber(out, term.phaseDeg);
        // JSON allows no comma after the last element, so the final row closes without one.
        out += entry < HighestHarmonic ? "},\n" : "}\n";
    }
    out += "  ]\n}\n";
    return out;
}

// The errors in point are written as given and not computed from the two blocks, so the caller
// must pass the point that belongs to this order and n.
std::string RebuildJson(const Origin& origin, Order order, int n, const analysis::SweepPoint& point,
                        const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt)
{
    std::string out = "{\n";
    AppendOrigin(out, origin);
    out += "  \"order\": ";
    AppendJsonString(out, OrderKey(order));
    out += ",\n  \"n\": ";
    AppendInteger(out, n);
    out += ",\n  \"rms_error\": ";
    AppendJsonNumber(out, point.rms);
    out += ",\n  \"max_error\": ";
    AppendInteger(out, point.maxError);
    out += ",\n  \"positions\": [\n";
    for (int j = 1; j <= SampleCount; ++j) {
        out += "    {";
        Key(out, "position", true);
        AppendInteger(out, j);
        Key(out, "source");
        AppendInteger(out, source[j]);
        Key(out, "rebuilt");
        AppendInteger(out, rebuilt[j]);
        out += j < SampleCount ? "},\n" : "}\n";
    }
    out += "  ]\n}\n";
    return out;
}

// Has no "order" key, unlike the other two JSON texts, since each row carries the values of both
// orders under separate names.
std::string SweepJson(const Origin& origin, const analysis::ErrorSweep& sweep)
{
    std::string out = "{\n";
    AppendOrigin(out, origin);
    out += "  \"sweep\": [\n";
    for (int n = 1; n <= HighestHarmonic; ++n) {
        const analysis::SweepPoint& byHarmonic = sweep.Point(Order::ByHarmonic, n);
        const analysis::SweepPoint& byAmplitude = sweep.Point(Order::ByAmplitude, n);
        out += "    {";
        Key(out, "n", true);
        AppendInteger(out, n);
        Key(out, "harmonic_order_rms");
        AppendJsonNumber(out, byHarmonic.rms);
        Key(out, "harmonic_order_max");
        AppendInteger(out, byHarmonic.maxError);
        Key(out, "amplitude_order_rms");
        AppendJsonNumber(out, byAmplitude.rms);
        Key(out, "amplitude_order_max");
        AppendInteger(out, byAmplitude.maxError);
        Key(out, "amplitude_order_harmonic");
        AppendJsonNumber(out, byAmplitude.harmonic);
        out += n < HighestHarmonic ? "},\n" : "}\n";
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace cli
