/*
 * Writes the rows of a track as CSV lines or as parts of one JSON document, by appending to a
 * string the caller owns. A JSON document needs TrackJsonOpening, then AppendTrackJsonRow for each
 * stretch, then TrackJsonClosing, in that order; no state is kept between the calls. Both row
 * writers put out the same figures in the same order and differ in how they show a missing one.
 */
#include "cli/track_text.h"

#include <cmath>
#include <optional>

#include "report/number_text.h"

namespace cli {

using report::AppendInteger;
using report::AppendShortest;

namespace {

// These have to match the order in which the summary fills its arrays, or the two columns of each
// limit change places.
constexpr int ByHarmonic = 0;  // the orders' indices in a StretchSummary
constexpr int ByAmplitude = 1;

// Infinity and NaN have no form in JSON, so the caller says what stands in their place: nothing in
// CSV, null in JSON.
void AppendDouble(std::string& out, double value, std::string_view otherwise)
{
    if (std::isfinite(value))
        AppendShortest(out, value);
    else
        out += otherwise;
}

// An empty count means that no N meets the limit, which is kept apart from any number.
void AppendCount(std::string& out, const std::optional<int>& n, std::string_view none)
{
    if (n)
        AppendInteger(out, *n);
    else
        out += none;
}

// Escapes quotes, backslashes and control characters; other bytes, those of UTF-8 sequences among
// them, go through unchanged.
void AppendJsonString(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character in the comparison below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

// The fields have to keep the order of TrackCsvHeader, since only their position names them.
void AppendTrackCsvRow(std::string& out, std::int64_t start, int rate, const analysis::StretchSummary& row)
{
    AppendInteger(out, start);
    out += ',';
    // The cast comes before the division, which would otherwise drop the fraction: frame 24000 at
    // 48000 is 0.5.
    AppendDouble(out, double(start) / rate, "");
    out += ',';
    AppendShortest(out, row.rms);
    out += ',';
    AppendInteger(out, row.loudestHarmonic);
    out += ',';
    AppendShortest(out, row.loudestAmplitude);
    out += ',';
    AppendCount(out, row.within10Percent[ByHarmonic], "");
    out += ',';
    AppendCount(out, row.within10Percent[ByAmplitude], "");
    out += ',';
    AppendCount(out, row.within1Percent[ByHarmonic], "");
    out += ',';
    AppendCount(out, row.within1Percent[ByAmplitude], "");
    out += '\n';
}

// Leaves the "track" array open, so the text is valid JSON only once TrackJsonClosing has been
// added.
std::string TrackJsonOpening(const std::filesystem::path& path, const audio::SoundInfo& info,
                             const audio::StretchRange& range)
{
    std::string out = "{\n  \"file\": {\"path\": ";
    AppendJsonString(out, path.string());
    out += ", \"name\": ";
    AppendJsonString(out, path.filename().string());
    out += ", \"format\": ";
    AppendJsonString(out, info.format);
    out += ", \"rate\": ";
    AppendInteger(out, info.rate);
    out += ", \"channels\": ";
    AppendInteger(out, info.channels);
    out += ", \"frames\": ";
    AppendInteger(out, info.frames);
    out += "},\n  \"selection\": {\"from\": ";
    AppendInteger(out, range.from);
    out += ", \"to\": ";
    AppendInteger(out, range.to);
    out += ", \"hop\": ";
    AppendInteger(out, range.hop);
    out += ", \"channel\": ";
    // The mix is written as a string, a real channel as a number, so readers must accept both
    // types.
    if (range.channel == audio::MixChannel)
        out += "\"mix\"";
    else
        AppendInteger(out, range.channel);
    out += "},\n  \"track\": [\n";
    return out;
}

void AppendTrackJsonRow(std::string& out, bool first, std::int64_t start, int rate, const analysis::StretchSummary& row)
{
    // The separator goes before each row but the first, so no row has to know whether it is the
    // last.
    out += first ? "    {\"start\": " : ",\n    {\"start\": ";
    AppendInteger(out, start);
    out += ", \"seconds\": ";
    AppendDouble(out, double(start) / rate, "null");
    out += ", \"rms\": ";
    AppendShortest(out, row.rms);
    out += ", \"loudest_harmonic\": ";
    AppendInteger(out, row.loudestHarmonic);
    out += ", \"loudest_amplitude\": ";
    AppendShortest(out, row.loudestAmplitude);
    out += ", \"n_10pct_harmonic\": ";
    AppendCount(out, row.within10Percent[ByHarmonic], "null");
    out += ", \"n_10pct_amplitude\": ";
    AppendCount(out, row.within10Percent[ByAmplitude], "null");
    out += ", \"n_1pct_harmonic\": ";
    AppendCount(out, row.within1Percent[ByHarmonic], "null");
    out += ", \"n_1pct_amplitude\": ";
    AppendCount(out, row.within1Percent[ByAmplitude], "null");
    out += '}';
}

// Begins with the line end that the last row leaves out; with no rows at all the array is simply
// empty.
std::string_view TrackJsonClosing()
{
    return "\n  ]\n}\n";
}

}  // namespace cli
