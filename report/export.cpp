/*
 * Builds the CSV and JSON text of tables, rebuilds, sweeps and tracks by appending to one string.
 * The column arrays give the key and cell for each value of a row, so both forms share names and
 * order. A JSON document puts its origin first, in blocks that each end with a comma because an
 * order or a table follows. A track is written in pieces instead: TrackJsonOpening, then
 * AppendTrackJsonRow with first true for the opening row alone, then TrackJsonClosing.
 */
#include "report/export.h"

#include <bitset>
#include <cmath>
#include <utility>

#include "analysis/constants.h"
#include "analysis/term.h"
#include "report/columns.h"
#include "report/number_text.h"
#include "report/track_columns.h"

namespace report {

namespace {

using analysis::HighestHarmonic;
using analysis::Order;
using analysis::SampleCount;

// The length of the maximal part of a UTF-8 character at the start of text
// (Unicode's table of well-formed byte sequences), and whether it is whole.
std::pair<std::size_t, bool> Utf8Character(std::string_view text)
{
    // The text must not be empty, which the loop in ValidUtf8 ensures. The cast matters where char
    // is signed: a byte such as 0xE2 would otherwise be negative and pass for ASCII below.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {1, true};
    // The count of continuation bytes the lead asks for. low and high bound the next byte; some
    // leads narrow them for the second byte.
    std::size_t following = 0;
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
        // F0 followed by 80..8F would spell a character below U+10000, which has a shorter form.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        // A stray continuation byte (80..BF), C0 or C1 (overlong forms only) or F5..FF cannot
        // start a character, so it is consumed alone.
        return {1, false};
    }
    // A failure at byte i returns the i bytes that fitted so far, leaving the offending byte to be
    // read afresh. E2 82 41 gives {2, false}: one replacement, and the 41 survives as "A".
    for (std::size_t i = 1; i <= following; ++i) {
        if (i >= text.size())
            return {i, false};
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < low || byte > high)
            return {i, false};
        // The narrowed range holds for the second byte only; later ones may be anything in 80..BF.
        low = 0x80;
        high = 0xBF;
    }
    return {following + 1, true};
}

void AppendJsonNumber(std::string& out, double value)
{
    if (std::isfinite(value))
        AppendShortest(out, value);
    else
        out += "null";
}

// JSON has no inf or nan: such a value becomes null.
void AppendJsonCell(std::string& out, const Cell& cell)
{
    // Value() is NaN for an empty cell, so this one test sends empty, infinite and NaN cells to
    // null. The text still comes from AppendCell, which keeps a float's short form.
    if (std::isfinite(cell.Value()))
        AppendCell(out, cell);
    else
        out += "null";
}

void AppendJsonString(std::string& out, std::string_view raw)
{
    static constexpr char Hex[] = "0123456789abcdef";
    // Repairing the bytes first means the loop can work byte by byte: those of a multi-byte
    // character are all 0x80 or above, match no case and are copied as they are.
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

// "key": value, with the separator before it unless it opens the object.
void IntegerField(std::string& out, std::string_view key, long long value, bool first = false)
{
    Key(out, key, first);
    AppendInteger(out, value);
}

// Lists the numbers of the set bits in ascending order; an empty set gives [].
void AppendHarmonics(std::string& out, const std::bitset<analysis::HarmonicCount>& harmonics)
{
    out += '[';
    bool first = true;
    for (int h = 0; h <= HighestHarmonic; ++h) {
        if (!harmonics[static_cast<std::size_t>(h)])
            continue;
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

void AppendFile(std::string& out, const std::filesystem::path& path, const analysis::SoundInfo& info)
{
    out += "  \"file\": {";
    Key(out, "path", true);
    // The bytes pass through ValidUtf8 on the way, so a name that is not UTF-8 is written with
    // U+FFFD and no longer leads back to the file.
    AppendJsonString(out, path.string());
    Key(out, "name");
    AppendJsonString(out, path.filename().string());
    Key(out, "format");
    AppendJsonString(out, info.format);
    IntegerField(out, "rate", info.rate);
    IntegerField(out, "channels", info.channels);
    IntegerField(out, "frames", info.frames);
    out += "},\n";
}

// The value is a string for the mix and a number otherwise, so a reader of the JSON has to accept
// both types.
void AppendChannel(std::string& out, int channel)
{
    if (channel == analysis::MixChannel)
        AppendJsonString(out, "mix");
    else
        AppendInteger(out, channel);
}

void AppendSource(std::string& out, const Origin& origin)
{
    AppendFile(out, origin.path, origin.info);
    out += "  \"selection\": {";
    // The two forms have different keys: a classic selection records its own rate, apart from the
    // rate in the file block, and has no start or channel.
    if (origin.selection.classic) {
        Key(out, "classic", true);
        out += "true";
        Key(out, "rate");
        AppendInteger(out, origin.selection.classicRate);
    } else {
        Key(out, "start", true);
        AppendInteger(out, origin.selection.start);
        Key(out, "channel");
        AppendChannel(out, origin.selection.channel);
    }
    out += "},\n";
}

// The rate of a wave comes from origin.info, which therefore has to be filled in even when there
// is no file. The switches key is left out altogether when none are recorded, unlike file and
// selection, which become null for a wave.
void AppendOrigin(std::string& out, const Origin& origin)
{
    if (origin.wave)
        AppendWave(out, *origin.wave, origin.info.rate);
    else
        AppendSource(out, origin);
    if (origin.switches)
        AppendSwitches(out, *origin.switches);
}

template <typename Row, std::size_t Count>
void AppendCsvRow(std::string& out, const std::array<Column<Row>, Count>& columns, const Row& row)
{
    // A flag is needed because out already holds the header and earlier rows, so its being empty
    // could not tell the first cell. An empty cell leaves its commas in place, which keeps later
    // columns aligned. Nothing is quoted, since cells hold only numbers or nothing.
    bool first = true;
    for (const Column<Row>& column : columns) {
        if (!first)
            out += ',';
        first = false;
        AppendCell(out, column.cell(row));
    }
    out += '\n';
}

template <typename Row, std::size_t Count>
void AppendJsonObject(std::string& out, const std::array<Column<Row>, Count>& columns, const Row& row)
{
    out += '{';
    bool first = true;
    for (const Column<Row>& column : columns) {
        Key(out, column.key, first);
        first = false;
        AppendJsonCell(out, column.cell(row));
    }
    out += '}';
}

// One row as a JSON object on a line of its own, the last without a comma.
template <typename Row, std::size_t Count>
void AppendJsonRow(std::string& out, const std::array<Column<Row>, Count>& columns, const Row& row, bool last)
{
    out += "    ";
    AppendJsonObject(out, columns, row);
    out += last ? "\n" : ",\n";
}

template <typename Row, std::size_t Count>
std::string CsvStart(const std::array<Column<Row>, Count>& columns)
{
    std::string out = CsvHeader(columns);
    out += '\n';
    return out;
}

void AppendOrder(std::string& out, Order order)
{
    out += "  \"order\": ";
    AppendJsonString(out, analysis::OrderKey(order));
    out += ",\n";
}

// The position is both the number printed and the index into the blocks, which are read here from
// 1 to SampleCount.
RebuildRow RebuildRowAt(int position, const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt)
{
    return {position, source[position], rebuilt[position]};
}

SweepRow SweepRowAt(const analysis::ErrorSweep& sweep, int n)
{
    return {n, sweep.Point(Order::ByHarmonic, n), sweep.Point(Order::ByAmplitude, n)};
}

}  // namespace

std::string ValidUtf8(std::string_view text)
{
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string out;
    // Only a starting size: a single bad byte grows to the three bytes of the replacement.
    out.reserve(text.size());
    // The loop ends because Utf8Character returns a length of at least 1 and never more than what
    // is left.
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
    std::string out = CsvStart(TermColumns);
    // Entry 0 is included, so there is one row more than HighestHarmonic. The rate serves TermOf
    // for the terms' frequencies.
    for (int entry = 0; entry <= HighestHarmonic; ++entry)
        AppendCsvRow(out, TermColumns, analysis::TermOf(tables, entry, rate));
    return out;
}

std::string RebuildCsv(const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt)
{
    std::string out = CsvStart(RebuildColumns);
    for (int j = 1; j <= SampleCount; ++j)
        AppendCsvRow(out, RebuildColumns, RebuildRowAt(j, source, rebuilt));
    return out;
}

std::string SweepCsv(const analysis::ErrorSweep& sweep)
{
    std::string out = CsvStart(SweepColumns);
    for (int n = 1; n <= HighestHarmonic; ++n)
        AppendCsvRow(out, SweepColumns, SweepRowAt(sweep, n));
    return out;
}

std::string TablesJson(const Origin& origin, Order order, const analysis::SpectrumTables& tables)
{
    std::string out = "{\n";
    AppendOrigin(out, origin);
    AppendOrder(out, order);
    out += "  \"tables\": [\n";
    for (int entry = 0; entry <= HighestHarmonic; ++entry)
        AppendJsonRow(out, TermColumns, analysis::TermOf(tables, entry, origin.info.rate), entry == HighestHarmonic);
    out += "  ]\n}\n";
    return out;
}

// n, point and rebuilt are written as given, with no check that they belong together; the caller
// must pass the error of this very rebuild at this n and order.
std::string RebuildJson(const Origin& origin, Order order, int n, const analysis::SweepPoint& point,
                        const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt)
{
    std::string out = "{\n";
    AppendOrigin(out, origin);
    AppendOrder(out, order);
    out += "  \"n\": ";
    AppendInteger(out, n);
    out += ",\n  \"rms_error\": ";
    // Going through a cell makes an error that is not finite null.
    AppendJsonCell(out, DoubleCell(point.rms));
    out += ",\n  \"max_error\": ";
    AppendInteger(out, point.maxError);
    out += ",\n  \"positions\": [\n";
    for (int j = 1; j <= SampleCount; ++j)
        AppendJsonRow(out, RebuildColumns, RebuildRowAt(j, source, rebuilt), j == SampleCount);
    out += "  ]\n}\n";
    return out;
}

std::string SweepJson(const Origin& origin, const analysis::ErrorSweep& sweep)
{
    std::string out = "{\n";
    AppendOrigin(out, origin);
    out += "  \"sweep\": [\n";
    for (int n = 1; n <= HighestHarmonic; ++n)
        AppendJsonRow(out, SweepColumns, SweepRowAt(sweep, n), n == HighestHarmonic);
    out += "  ]\n}\n";
    return out;
}

void AppendTrackCsvRow(std::string& out, const TrackRow& row)
{
    AppendCsvRow(out, TrackColumns, row);
}

// Leaves the object and its track array open, so the text is valid JSON only once TrackJsonClosing
// has been appended.
std::string TrackJsonOpening(const std::filesystem::path& path, const analysis::SoundInfo& info,
                             const TrackSelection& selection)
{
    std::string out = "{\n";
    AppendFile(out, path, info);
    out += "  \"selection\": {";
    IntegerField(out, "from", selection.from, true);
    IntegerField(out, "to", selection.to);
    IntegerField(out, "hop", selection.hop);
    Key(out, "channel");
    AppendChannel(out, selection.channel);
    out += "},\n  \"track\": [\n";
    return out;
}

void AppendTrackJsonRow(std::string& out, const TrackRow& row, bool first)
{
    // The comma comes before a row, not after it, because a track is written while it is computed
    // and the last row is not known in advance. The row's line is left unfinished for the next
    // call or the closing to end.
    out += first ? "    " : ",\n    ";
    AppendJsonObject(out, TrackColumns, row);
}

std::string_view TrackJsonClosing()
{
    // The leading newline ends the last row's line. With no rows at all it merely adds a blank
    // line inside an empty array, which is still valid JSON.
    return "\n  ]\n}\n";
}

}  // namespace report
