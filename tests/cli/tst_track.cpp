// harmonics-cli track and spectrogram run as a user runs them, on files the
// test writes; every row and every cell is checked against the core.
#include <fcntl.h>
#include <pty.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "analysis/decomposition.h"
#include "analysis/stretch_summary.h"
#include "audio/sound_file.h"
#include "audio/track.h"
#include "drawing/colour_map.h"
#include "drawing/spectrogram_plot.h"
#include "tests/support/fixtures.h"
#include "tests/support/sanitized.h"

namespace {

namespace fs = std::filesystem;
using analysis::SampleCount;

// A sanitized build computes a stretch some 50 times more slowly (about 30 ms
// of CPU): it takes fewer stretches wherever their number only shows a fault
// that the optimized build shows, since it checks the same code for memory
// errors and undefined behaviour.
constexpr bool Sanitized = fixtures::SanitizedBuild;

constexpr int Rate = 8000;
constexpr int Channels = 2;
constexpr int Frames = 12000;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

Result RunCli(const std::vector<std::string>& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    process.start(QStringLiteral(HARMONICS_CLI), list);
    constexpr int waitMs = 120000;
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, "", "harmonics-cli did not finish within 120 s"};  // every test asserts the code
    }
    Result result{process.exitCode(), process.readAllStandardOutput().toStdString(),
                  process.readAllStandardError().toStdString()};
    if (process.exitStatus() != QProcess::NormalExit)
        result = {-1, result.out, result.err + "\nharmonics-cli crashed"};
    return result;
}

template <typename T>
std::string Shortest(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Relative luminance of an sRGB colour.
double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

std::string CountText(const std::optional<int>& n)
{
    return n ? std::to_string(*n) : std::string();
}

// A tone whose harmonics change over time on channel 1, another on channel 2,
// with a deterministic ripple: rows that differ from stretch to stretch.
std::vector<std::int16_t> FixtureFrames()
{
    std::vector<std::int16_t> frames(static_cast<std::size_t>(Frames) * Channels);
    std::uint32_t state = 99;
    for (int i = 0; i < Frames; ++i) {
        state = state * 1664525u + 1013904223u;
        const int ripple = static_cast<int>(state >> 23) - 256;
        const double t = 2.0 * std::numbers::pi * i / Rate;
        const double fade = double(i) / Frames;
        frames[2 * i] = static_cast<std::int16_t>(std::lround(8000.0 * std::sin(200.0 * t) +
                                                              6000.0 * fade * std::sin(600.0 * t + 0.4) +
                                                              1500.0 * std::sin(1300.0 * t)) +
                                                  ripple);
        frames[2 * i + 1] = static_cast<std::int16_t>(std::lround(5000.0 * std::sin(437.5 * t)) - ripple / 2);
    }
    return frames;
}

void WriteWav(const fs::path& path, const std::vector<std::int16_t>& frames, int channels)
{
    fixtures::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, Rate, frames);
}

class TrackCliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<fixtures::TempDir>();
        WriteWav(Fixture(), FixtureFrames(), Channels);
        WriteWav(Dir() / "short.wav", std::vector<std::int16_t>(600, 5), 1);
        WriteWav(Dir() / "one.wav", std::vector<std::int16_t>(1, 5), 1);
        std::ofstream(Dir() / "text.wav") << "not a sound\n";
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static fs::path Dir() { return dir_->Path(); }
    static fs::path Fixture() { return Dir() / "fixture.wav"; }

    static inline std::unique_ptr<fixtures::TempDir> dir_;
};

struct Range {
    std::int64_t from;
    std::int64_t to;
    std::int64_t hop;
    int channel;  // 0 for the mix
};

struct Row {
    std::int64_t start;
    analysis::StretchSummary summary;
};

// The rows the core gives, each stretch read on its own.
std::vector<Row> CoreRows(const fs::path& path, const Range& range)
{
    audio::SoundFile file(path);
    auto parts = std::make_unique<analysis::Decomposition>();
    std::vector<Row> rows;
    for (std::int64_t start = range.from; start + SampleCount <= range.to; start += range.hop) {
        analysis::Decompose(file.ReadBlock(start, range.channel), *parts);
        rows.push_back({start, analysis::Summarize(*parts)});
    }
    return rows;
}

std::string ExpectedCsv(const std::vector<Row>& rows)
{
    std::string csv =
        "start,seconds,rms,loudest_harmonic,loudest_amplitude,n_10pct_harmonic,n_10pct_amplitude,"
        "n_1pct_harmonic,n_1pct_amplitude\n";
    for (const Row& row : rows) {
        const analysis::StretchSummary& s = row.summary;
        csv += std::to_string(row.start) + ',' + Shortest(double(row.start) / Rate) + ',' + Shortest(s.rms) + ',' +
               std::to_string(s.loudestHarmonic) + ',' + Shortest(s.loudestAmplitude) + ',' +
               CountText(s.within10Percent[0]) + ',' + CountText(s.within10Percent[1]) + ',' +
               CountText(s.within1Percent[0]) + ',' + CountText(s.within1Percent[1]) + '\n';
    }
    return csv;
}

struct TrackCase {
    const char* name;
    std::vector<std::string> options;
    Range range;
    friend void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }
};

class TrackRangeTest : public TrackCliTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackRangeTest, RowsAreTheCoresSummaries)
{
    std::vector<std::string> args{"track", Fixture().string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const Result r = RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no progress line off a terminal";
    const std::vector<Row> rows = CoreRows(Fixture(), GetParam().range);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(r.out, ExpectedCsv(rows));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, TrackRangeTest,
    ::testing::Values(TrackCase{"WholeFile", {}, {0, Frames, 640, 1}},
                      TrackCase{"OverlappingMix",
                                {"--from", "100", "--to", "9000", "--hop", "333", "--channel", "mix"},
                                {100, 9000, 333, 0}},
                      TrackCase{"Seconds",
                                {"--from-seconds", "0.1", "--to-seconds", "1.2", "--hop=1000", "--channel", "2"},
                                {800, 9600, 1000, 2}},
                      TrackCase{"Gaps", {"--hop", "5000", "--threads", "3"}, {0, Frames, 5000, 1}},
                      TrackCase{"OneStretch", {"--to", "640", "--threads", "1"}, {0, 640, 640, 1}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TrackCliTest, JsonCarriesTheSameRowsAndTheFile)
{
    const Range range{100, 9000, 333, 0};
    const Result r = RunCli({"track", Fixture().string(), "--from", "100", "--to", "9000", "--hop", "333", "--channel",
                             "mix", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = doc.object();
    EXPECT_EQ(root["file"]["rate"].toInt(), Rate);
    EXPECT_EQ(root["file"]["frames"].toInt(), Frames);
    EXPECT_EQ(root["file"]["path"].toString().toStdString(), Fixture().string());
    EXPECT_EQ(root["selection"]["from"].toInt(), 100);
    EXPECT_EQ(root["selection"]["to"].toInt(), 9000);
    EXPECT_EQ(root["selection"]["hop"].toInt(), 333);
    EXPECT_EQ(root["selection"]["channel"].toString(), QStringLiteral("mix"));
    const std::vector<Row> rows = CoreRows(Fixture(), range);
    const QJsonArray track = root["track"].toArray();
    ASSERT_EQ(track.size(), static_cast<qsizetype>(rows.size()));
    const auto count = [](const QJsonValue& v) { return v.isNull() ? std::optional<int>() : v.toInt(); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QJsonObject o = track[static_cast<qsizetype>(i)].toObject();
        const analysis::StretchSummary& s = rows[i].summary;
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(o["start"].toInteger(), rows[i].start);
        EXPECT_EQ(o["seconds"].toDouble(), double(rows[i].start) / Rate);
        EXPECT_EQ(o["rms"].toDouble(), s.rms);  // shortest text reads back to the same double
        EXPECT_EQ(o["loudest_harmonic"].toInt(), s.loudestHarmonic);
        EXPECT_EQ(o["loudest_amplitude"].toDouble(), s.loudestAmplitude);
        EXPECT_EQ(count(o["n_10pct_harmonic"]), s.within10Percent[0]);
        EXPECT_EQ(count(o["n_10pct_amplitude"]), s.within10Percent[1]);
        EXPECT_EQ(count(o["n_1pct_harmonic"]), s.within1Percent[0]);
        EXPECT_EQ(count(o["n_1pct_amplitude"]), s.within1Percent[1]);
        EXPECT_EQ(o.size(), 9);
    }
}

// Samples of -1, 0 and 1 are so quiet that rounding to whole samples keeps
// even 320 harmonics from coming within 1 % of them: such a count is empty in
// CSV and null in JSON.
TEST_F(TrackCliTest, CountsNoNReachesAreEmptyAndNull)
{
    std::vector<std::int16_t> quiet(4 * SampleCount);
    std::uint32_t state = 7;
    for (std::int16_t& value : quiet) {
        state = state * 1664525u + 1013904223u;
        value = static_cast<std::int16_t>(static_cast<int>((state >> 16) % 3) - 1);
    }
    const fs::path path = Dir() / "quiet.wav";
    WriteWav(path, quiet, 1);
    const std::vector<Row> rows = CoreRows(path, {0, static_cast<std::int64_t>(quiet.size()), SampleCount, 1});
    const auto missing = [](const Row& row) { return !row.summary.within1Percent[0]; };
    ASSERT_TRUE(std::any_of(rows.begin(), rows.end(), missing)) << "the case needs a count that no N reaches";

    const Result csv = RunCli({"track", path.string()});
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_EQ(csv.out, ExpectedCsv(rows));
    const Result json = RunCli({"track", path.string(), "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const QJsonArray track = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))["track"].toArray();
    ASSERT_EQ(track.size(), static_cast<qsizetype>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(track[static_cast<qsizetype>(i)]["n_1pct_harmonic"].isNull(), missing(rows[i])) << "row " << i;
}

// The rows do not depend on how many threads the command is given: the
// stretches pass through the window that puts them in order. The pipeline's
// own order for any thread count is audio's TrackFixture's case; here the
// command's threads reach it and its rows come out the same bytes. The JSON is
// made from the same rows, in order on one thread
// (JsonCarriesTheSameRowsAndTheFile checks it against the core).
TEST_F(TrackCliTest, OneThreadAndTheDefaultGiveTheSameBytes)
{
    // 93 stretches: more than the five threads' window of 80.
    constexpr int hop = 80;
    const std::vector<std::string> args{"track", Fixture().string(), "--hop", std::to_string(hop), "--to", "8000"};
    std::vector<std::string> single = args;
    single.insert(single.end(), {"--threads", "1"});
    std::vector<std::string> many = args;
    many.insert(many.end(), {"--threads", "5"});
    const Result one = RunCli(single);
    const Result all = RunCli(args);
    const Result five = RunCli(many);
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1 + (8000 - SampleCount) / hop + 1);
    EXPECT_EQ(all.out, one.out);
    EXPECT_EQ(five.out, one.out);
}

std::string Fill(const std::string& arg, const fs::path& dir)
{
    const std::string key = "{dir}";
    return arg.starts_with(key) ? (dir / arg.substr(key.size() + 1)).string() : arg;
}

struct StatusCase {
    std::vector<std::string> args;
    int code;
    const char* says;
};

TEST_F(TrackCliTest, UsageAndFileErrorsPrintNothing)
{
    const StatusCase cases[] = {
        {{"track", "--help"}, 0, "Usage: harmonics-cli track FILE"},
        {{"track"}, 2, "FILE is missing"},
        {{"track", "{dir}/fixture.wav", "--hop", "0"}, 2, "--hop wants a whole number"},
        {{"track", "{dir}/fixture.wav", "--threads", "0"}, 2, "--threads wants a whole number"},
        {{"track", "{dir}/fixture.wav", "--from", "5", "--from-seconds", "1"}, 2, "give one of them"},
        {{"track", "{dir}/fixture.wav", "--to", "7", "--to-seconds", "1"}, 2, "give one of them"},
        {{"track", "{dir}/fixture.wav", "--from", "1000", "--to", "1500"}, 2, "hold no stretch"},
        {{"track", "{dir}/fixture.wav", "--to", "639"}, 2, "frames 0..639 hold no stretch"},
        {{"track", "{dir}/fixture.wav", "--from-seconds", "1", "--to-seconds", "1.05"},
         2,
         "frames 8000..8400 hold no stretch"},
        {{"track", "{dir}/missing.wav", "--from", "9000", "--to", "9100"}, 2, "hold no stretch"},
        // Past the file's end, by the range's end or by its first stretch: the file's fault.
        {{"track", "{dir}/fixture.wav", "--from-seconds", "1.45"},
         1,
         "fixture.wav holds 12000 frames; frames 11600..12239 are needed"},
        {{"track", "{dir}/fixture.wav", "--from", "99999999999"},
         1,
         "fixture.wav holds 12000 frames; frames 99999999999..100000000638 are needed"},
        {{"track", "{dir}/fixture.wav", "--to", "99999999999999"},
         1,
         "fixture.wav holds 12000 frames; frames 0..99999999999998 are needed"},
        {{"track", "{dir}/fixture.wav", "--threads", "65"}, 2, "--threads wants a whole number from 1 to 64"},
        {{"track", "{dir}/fixture.wav", "--format", "xml"}, 2, "--format is csv or json"},
        {{"track", "{dir}/fixture.wav", "--start", "0"}, 2, "unknown option --start"},
        {{"track", "{dir}/fixture.wav", "--channel", "mixed"}, 2, "--channel wants a whole number"},
        {{"track", "{dir}/missing.wav"}, 1, "missing.wav: cannot open"},
        {{"track", "{dir}/text.wav"}, 1, "text.wav"},
        {{"track", "{dir}/short.wav"}, 1, "short.wav holds 600 frames"},
        {{"track", "{dir}/fixture.wav", "--channel", "3"}, 1, "there is no channel 3"},
        {{"track", "{dir}/fixture.wav", "--to", "12001"}, 1, "fixture.wav holds 12000 frames"},
        {{"track", "{dir}/fixture.wav", "--to-seconds", "2"}, 1, "fixture.wav holds 12000 frames"},
    };
    for (const StatusCase& c : cases) {
        std::vector<std::string> args;
        std::string shown;
        for (const std::string& arg : c.args) {
            args.push_back(Fill(arg, Dir()));
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.code == 0) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
            continue;
        }
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// A FLAC cut in half: its header still promises every frame, and the reader
// fails at the cut after thousands of rows (more than any buffer of a few
// dozen kilobytes). The command fails naming the file, and prints no row, so
// that a batch's empty output names the failed file and JSON is never cut.
TEST_F(TrackCliTest, AFileThatFailsPartWayPrintsNoRow)
{
    constexpr int FlacRate = 44100;
    const fs::path path = Dir() / "cut.flac";
    fixtures::WriteShorts(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, FlacRate, fixtures::MixedValues(2 * FlacRate, 3));
    fs::resize_file(path, fs::file_size(path) / 2);  // noise hardly compresses: about half the frames stay
    // Hops that give about 100 kB of either form before the cut; sanitized, a
    // few dozen rows.
    for (const auto& [format, hop] :
         {std::pair{"csv", Sanitized ? 1024 : 24}, std::pair{"json", Sanitized ? 1024 : 64}}) {
        SCOPED_TRACE(format);
        const Result r = RunCli({"track", path.string(), "--hop", std::to_string(hop), "--format", format});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("harmonics-cli: " + path.string() + ": frames ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// What the tool says, word for word where a count or a sign was wrong once,
// and nobody else's lines beside it: libmpg123 warns of a cut MP3 on its own
// unless told to be quiet.
struct WordingCase {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string out;  // a part of standard output ("" for none)
    std::string err;  // the whole of standard error, "{dir}" for the folder
};

TEST_F(TrackCliTest, MessagesAgreeWithTheirCountsAndNothingElseSpeaks)
{
    constexpr int Mp3Rate = 44100;
    fixtures::WriteShorts(Dir() / "cut.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, Mp3Rate,
                          fixtures::MixedValues(2 * Mp3Rate, 5));
    fs::resize_file(Dir() / "cut.mp3", fs::file_size(Dir() / "cut.mp3") / 2);
    // A full-scale tone: its loudest cell lies within 10 dB of full scale, so the scale ends at 0 dB.
    std::vector<std::int16_t> tone(10 * SampleCount);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(
            std::lround(32767.0 * std::sin(2.0 * std::numbers::pi * 5.0 * double(i) / SampleCount)));
    WriteWav(Dir() / "tone.wav", tone, 1);

    const std::string png = (Dir() / "w.png").string();
    const WordingCase cases[] = {
        {"one stretch, frame, column",
         {"spectrogram", "{dir}/fixture.wav", "--to", "640", "--hop", "1", "--out", png},
         0,
         "frames 0..639 of channel 1, 1 stretch every 1 frame in 1 column; the scale ",
         ""},
        {"a scale up to 0 dB has no minus zero",
         {"spectrogram", "{dir}/tone.wav", "--out", png},
         0,
         "10 stretches every 640 frames in 10 columns; the scale -100..0 dB.\n",
         ""},
        {"one frame",
         {"track", "{dir}/one.wav"},
         1,
         "",
         "harmonics-cli: {dir}/one.wav holds 1 frame; a stretch needs 640\n"},
        {"a cut MP3 read before the cut", {"tables", "{dir}/cut.mp3"}, 0, "entry,harmonic,", ""},
        {"a cut MP3 tracked before the cut", {"track", "{dir}/cut.mp3", "--to", "20000"}, 0, "start,seconds,", ""},
        {"a cut MP3 read past the cut",
         {"tables", "{dir}/cut.mp3", "--start", "80000"},
         1,
         "",
         "harmonics-cli: {dir}/cut.mp3: cannot decode up to frame 80000: the data ends before the length its header "
         "gives\n"},
    };
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(Fill(arg, Dir()));
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.out.empty())
            EXPECT_EQ(r.out, "");
        else
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 400);
        std::string err = c.err;
        if (const std::size_t at = err.find("{dir}"); at != std::string::npos)
            err.replace(at, 5, Dir().string());
        EXPECT_EQ(r.err, err);
    }
}

// Runs harmonics-cli with standard error on a terminal of its own, and
// standard output into out, or onto the same terminal when out is empty;
// returns what the terminal showed.
std::string RunOnTerminal(const std::vector<std::string>& args, const fs::path& out, int& status)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (!out.empty()) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::close(fd);
        }
        std::vector<char*> argv{const_cast<char*>(HARMONICS_CLI)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(HARMONICS_CLI, argv.data());
        ::_exit(127);
    }
    std::string shown;
    if (pid < 0)
        return shown;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)  // EIO once the child has closed the terminal
            break;
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    ::waitpid(pid, &status, 0);
    return shown;
}

// What a terminal shows once every progress line has been wiped: the
// progress text after each "\r\033[K" up to the next "\r" goes, and the
// terminal's "\r\n" becomes "\n" again. Empty, with the reason in why, when
// any text follows a progress line without wiping it first.
std::string WithoutProgress(const std::string& shown, std::string& why)
{
    const std::string wipe = "\r\033[K";
    const std::string_view progressStart = "stretch ";
    std::string rest;
    std::size_t at = 0;
    while (at < shown.size()) {
        const std::size_t next = shown.find(wipe, at);
        rest += shown.substr(at, next - at);
        if (next == std::string::npos)
            break;
        at = next + wipe.size();
        if (shown.compare(at, progressStart.size(), progressStart) != 0)
            continue;  // a wipe before other text
        const std::size_t end = shown.find('\r', at);
        const std::string line = shown.substr(at, end - at);
        if (!line.ends_with(" left")) {
            why = "text after a progress line that was not wiped: \"" + line.substr(0, 120) + "\"";
            return {};
        }
        at = end == std::string::npos ? shown.size() : end;
    }
    std::string rows;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!(rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n'))
            rows += rest[i];
    }
    return rows;
}

TEST_F(TrackCliTest, ProgressGoesToATerminalOnlyAndIsWipedBeforeTheRows)
{
    // About 1,700 stretches (163 sanitized): a second or more, long enough for the line to show.
    const std::vector<std::string> args{"track", Fixture().string(), "--hop", Sanitized ? "64" : "6", "--to",
                                        "11000", "--threads",        "2"};
    const Result piped = RunCli(args);
    ASSERT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(piped.err, "");

    const fs::path out = Dir() / "rows.csv";
    int status = -1;
    const std::string shown = RunOnTerminal(args, out, status);
    ASSERT_TRUE(WIFEXITED(status)) << shown;
    EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
    EXPECT_NE(shown.find(" left"), std::string::npos) << shown;
    EXPECT_NE(shown.find("stretch "), std::string::npos) << shown;
    std::ifstream in(out, std::ios::binary);
    const std::string rows(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rows, piped.out) << "the progress line never mixes into the rows";

    // Both on one terminal: the rows start on a wiped line.
    status = -1;
    const std::string both = RunOnTerminal(args, {}, status);
    ASSERT_TRUE(WIFEXITED(status)) << both.substr(0, 2000);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_NE(both.find(" left"), std::string::npos) << "the case needs a progress line";
    std::string why;
    const std::string seen = WithoutProgress(both, why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(seen, piped.out);
}

// The picture the core's grid gives for a range, and the mapping of its area.
struct ExpectedPicture {
    audio::SpectrogramGrid grid;
    drawing::SpectrogramPlot plot;
};

ExpectedPicture Expect(const fs::path& path, const audio::StretchRange& range, double rangeDb)
{
    drawing::SpectrogramPlot empty;
    empty.style = {drawing::SpectrogramFontPixelSize, 1};
    const QRectF whole(QPointF(0, 0), QSizeF(drawing::SpectrogramSize));
    const int across = drawing::MapSpectrogram(empty, whole).Area().width();
    audio::SoundFile file(path);
    ExpectedPicture e;
    e.grid = audio::ComputeSpectrogram(file, range, across, 1);
    e.plot.columns = e.grid.columns;
    e.plot.rangeDb = rangeDb;
    e.plot.style = empty.style;
    return e;
}

// Every pixel of the data area against the colour of the core's cell.
std::string CompareCells(const QImage& image, const ExpectedPicture& e)
{
    drawing::SpectrogramPlot plot = e.plot;
    plot.amplitudes = std::make_shared<const std::vector<double>>(e.grid.amplitudes);
    const drawing::SpectrogramMapping mapping = drawing::MapSpectrogram(plot, QRectF(image.rect()));
    const QRect area = mapping.Area();
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb expected =
                drawing::LevelColor(mapping.Fraction(e.grid.Amplitude(mapping.ColumnAt(x), mapping.HarmonicAt(y))));
            if (image.pixel(x, y) != expected)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is not its cell's colour";
        }
    return {};
}

struct PictureCase {
    const char* name;
    std::vector<std::string> options;
    audio::StretchRange range;
    double rangeDb;
    bool moreStretchesThanColumns = false;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

class SpectrogramRangeTest : public TrackCliTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SpectrogramRangeTest, CellsAreTheCoresAmplitudes)
{
    const fs::path out = Dir() / (std::string(GetParam().name) + ".png");
    std::vector<std::string> args{"spectrogram", Fixture().string(), "--out", out.string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const Result r = RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Wrote " + out.string() + " (1600x1000)"), std::string::npos) << r.out;
    const QImage image(QString::fromStdString(out.string()));
    ASSERT_EQ(image.size(), drawing::SpectrogramSize);
    const ExpectedPicture expected = Expect(Fixture(), GetParam().range, GetParam().rangeDb);
    if (GetParam().moreStretchesThanColumns) {
        ASSERT_GT(expected.grid.stretches, expected.grid.columns);
    }
    EXPECT_EQ(CompareCells(image, expected), "");
}

// 1,263 stretches, a few more than the picture's 1,210 pixel columns, each
// column the loudest of its stretches, are left to the optimized build; the
// sanitized one checks the same grid code with 7 columns (audio's tests).
std::vector<PictureCase> PictureCases()
{
    std::vector<PictureCase> cases{
        {"WholeFile", {}, {0, Frames, 640, 1}, 100.0},
        {"MixOverlapping",
         {"--from", "100", "--to", "9000", "--hop", "333", "--channel", "mix", "--range", "60"},
         {100, 9000, 333, audio::MixChannel},
         60.0},
    };
    constexpr int manyStretchesHop = 9;
    if (!Sanitized) {
        cases.push_back({"ManyStretchesAColumn",
                         {"--hop", std::to_string(manyStretchesHop), "--channel", "2"},
                         {0, Frames, manyStretchesHop, 2},
                         100.0,
                         true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ranges, SpectrogramRangeTest, ::testing::ValuesIn(PictureCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// Harmonic 5 loud in the first half, harmonic 40 in the second: the
// brightest rows of each pixel column are harmonic 5's, then harmonic 40's.
TEST_F(TrackCliTest, TheLoudHarmonicMovesHalfWay)
{
    constexpr int Stretches = 40;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(Stretches) * SampleCount);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool first = i < samples.size() / 2;
        const double t = 2.0 * std::numbers::pi * double(i) / SampleCount;
        samples[i] =
            static_cast<std::int16_t>(std::lround(first ? 12000.0 * std::sin(5 * t) + 300.0 * std::sin(40 * t) :
                                                          12000.0 * std::sin(40 * t) + 300.0 * std::sin(5 * t)));
    }
    const fs::path sound = Dir() / "moves.wav";
    WriteWav(sound, samples, 1);
    const fs::path out = Dir() / "moves.png";
    const Result r = RunCli({"spectrogram", sound.string(), "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const QImage image(QString::fromStdString(out.string()));
    ASSERT_EQ(image.size(), drawing::SpectrogramSize);

    ExpectedPicture e = Expect(sound, {0, Stretches * SampleCount, SampleCount, 1}, 100.0);
    ASSERT_EQ(e.grid.columns, Stretches);
    EXPECT_EQ(CompareCells(image, e), "");
    e.plot.amplitudes = std::make_shared<const std::vector<double>>(e.grid.amplitudes);
    const drawing::SpectrogramMapping mapping = drawing::MapSpectrogram(e.plot, QRectF(image.rect()));
    const QRect area = mapping.Area();
    for (int x = area.left(); x <= area.right(); x += 7) {
        int brightest = area.top();
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (Luminance(image.pixel(x, y)) > Luminance(image.pixel(x, brightest)))
                brightest = y;
        const bool firstHalf = x - area.left() < area.width() / 2;
        EXPECT_EQ(mapping.HarmonicAt(brightest), firstHalf ? 5 : 40) << "pixel column " << x;
    }
}

TEST_F(TrackCliTest, SpectrogramInEveryFormatAndItsErrors)
{
    for (const char* format : {"svg", "pdf"}) {
        const fs::path out = Dir() / (std::string("picture.") + format);
        const Result r = RunCli({"spectrogram", Fixture().string(), "--out", out.string(), "--hop", "1280"});
        ASSERT_EQ(r.code, 0) << r.err;
        std::ifstream in(out, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (std::string(format) == "svg") {
            EXPECT_NE(bytes.find("<svg"), std::string::npos);
            EXPECT_NE(bytes.find("<image"), std::string::npos) << "the cells";
            EXPECT_NE(bytes.find("</svg>"), std::string::npos);
        } else {
            EXPECT_TRUE(bytes.starts_with("%PDF-"));
            EXPECT_NE(bytes.rfind("%%EOF"), std::string::npos);
        }
    }
    const fs::path kept = Dir() / "kept.png";
    std::ofstream(kept) << "the picture from before";
    const StatusCase cases[] = {
        {{"spectrogram", "--help"}, 0, "Usage: harmonics-cli spectrogram FILE --out PICTURE"},
        {{"spectrogram", "{dir}/fixture.wav"}, 2, "--out FILE is needed"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/p.gif"}, 2, ".png, .svg or .pdf"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/fixture.wav"}, 2, "is the input file"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/p.png", "--range", "0"}, 2, "--range wants decibels"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/p.png", "--threads", "2"}, 2, "unknown option"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/p.png", "--to", "100"}, 2, "hold no stretch"},
        {{"spectrogram", "{dir}/missing.wav", "--out", "{dir}/p.png"}, 1, "missing.wav: cannot open"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/kept.png", "--channel", "3"}, 1, "no channel 3"},
        {{"spectrogram", "{dir}/fixture.wav", "--out", "{dir}/no/such/folder/p.png"}, 1, "p.png"},
    };
    for (const StatusCase& c : cases) {
        std::vector<std::string> args;
        std::string shown;
        for (const std::string& arg : c.args) {
            args.push_back(Fill(arg, Dir()));
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.code == 0) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
            continue;
        }
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(Dir() / "p.png"));
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the picture from before");
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the expected pictures' mappings measure nothing, but Qt Gui wants one
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
