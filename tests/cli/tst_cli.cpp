// harmonics-cli run as a user runs it, on a stereo WAV the test writes; every
// number it prints is checked against the core computed here.
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "analysis/analysis.h"
#include "analysis/constants.h"
#include "analysis/elementary.h"
#include "drawing/figure.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using analysis::HighestHarmonic;
using analysis::SampleBlock;
using analysis::SampleCount;
using analysis::SpectrumTables;

// A quarter of a second of stereo. A stretch takes 640 frames, so starts from 0 to 1360 fit and
// later ones must be refused; the sweep test uses 1360, the error cases 1500 and 1999.
constexpr int FixtureRate = 8000;
constexpr int FixtureFrames = 2000;
constexpr int FixtureChannels = 2;

// Outcome of one run. A real exit status lies between 0 and 255, so -1 cannot be confused with
// one; Finished uses it for a timeout and a crash, and both then fail the code check in the test
// that made the run.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// How a run differs from a plain one.
struct RunOptions {
    QString standardOutput;                                // a file to print into instead of the pipe
    rlim_t fileSizeLimit = 0;                              // RLIMIT_FSIZE in bytes, 0 for none
    mode_t umask = 022;                                    // the child's umask
    std::vector<std::pair<QString, QString>> environment;  // set on top of the test's own
};

// What a started run gave, or code -1 with the reason in err when it did not
// finish within seconds or crashed: every test asserts the code it expects.
Result Finished(QProcess& process, int seconds)
{
    // After a timeout the child is killed and waited for, so that it is gone before the caller
    // goes on to look at the folder. Its output so far is dropped in favour of the message.
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return {-1, "", "harmonics-cli did not finish within " + std::to_string(seconds) + " s"};
    }
    Result result{process.exitCode(), process.readAllStandardOutput().toStdString(),
                  process.readAllStandardError().toStdString()};
    // exitCode means nothing after a crash and could read as 0, so it is replaced. What the
    // program had printed to stderr stays in front of the added line, as it may hold the cause.
    if (process.exitStatus() != QProcess::NormalExit) {
        result.code = -1;
        result.err += "\nharmonics-cli crashed";
    }
    return result;
}

// Runs the real executable with no display and no platform chosen: the plot
// must find its own way to draw.
Result RunCli(const std::vector<std::string>& args, const RunOptions& options = {})
{
    QProcess process;
    // Starts from the test's own environment, takes out the display variables and then adds the
    // options, in that order, so a case could put one of the removed variables back.
    // RussianLocale's variables arrive this way.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : options.environment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    if (!options.standardOutput.isEmpty())
        process.setStandardOutputFile(options.standardOutput);
    const rlim_t limit = options.fileSizeLimit;
    const mode_t mask = options.umask;
    // The modifier runs in the child between fork and exec, where little beyond plain system calls
    // may be done, so it captures two numbers by value and allocates nothing. The mask is set in
    // every run: with the default 022 the permissions of new files do not depend on the shell that
    // started the tests.
    process.setChildProcessModifier([limit, mask] {
        ::umask(mask);
        if (limit != 0) {
            rlimit value{};
            ::getrlimit(RLIMIT_FSIZE, &value);
            value.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &value);
        }
    });
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    process.start(QStringLiteral(HARMONICS_CLI), list);
    return Finished(process, 60);
}

// Text that ends in a newline gives no extra empty line at the end, and empty lines in between do
// count. The line counts in the tests, such as 641 for a header and 640 samples, rely on both.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An empty cell in the middle counts, so 1,,3 is three cells, but an empty one at the end is lost:
// 1, gives one. Quoting is not understood, which is enough for tables of plain numbers.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

// std::to_chars without a precision gives the fewest digits that read back to the same value, with
// a point whatever the locale. The type matters: the float nearest 0.1 prints as 0.1, but the same
// value widened to double prints as 0.10000000149011612. So callers pass each value in the type
// whose text they expect. The 64 bytes are ample for an integer, a float or a double.
template <typename T>
std::string Shortest(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The cell must be exactly the shortest text of the expected value: empty
// when it is, else what it holds instead.
template <typename T>
std::string CellOtherThan(const std::string& cell, T expected, const std::string& where)
{
    const std::string want = Shortest(expected);
    return cell == want ? std::string() : where + ": " + cell + " instead of " + want;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under dir with its bytes: what a failed command must leave as it was.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    // A map ordered by path makes two snapshots comparable with ==, whatever order the directory
    // gives its entries in. Folders are recorded too, so one created by a failing run shows.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[entry.path().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>";
    return files;
}

// Holds one temporary folder with a stereo sound and a false one, and computes the expected values
// from the same samples in memory. The members are static: they are made once for each suite, and
// a derived suite makes them again with the same contents, since the generator starts from a fixed
// state. Tests that write files in Dir share it with the others of their suite.
class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<fixtures::TempDir>();
        frames_.resize(FixtureChannels * FixtureFrames);
        // A tone on each channel plus a deterministic ripple; odd sums make the
        // mix's ties to even count.
        std::uint32_t state = 12345;
        // Unsigned arithmetic wraps at 32 bits, so the state runs through the same sequence on
        // every machine. The shift keeps the top 10 bits, 0 to 1023, and ripple runs from -512 to
        // 511. Peaks of 9000 + 511 and 6000 + 170 stay well inside 16 bits.
        for (int i = 0; i < FixtureFrames; ++i) {
            state = state * 1664525u + 1013904223u;
            const int ripple = static_cast<int>(state >> 22) - 512;
            frames_[2 * i] = static_cast<std::int16_t>(
                std::lround(9000.0 * std::sin(2.0 * std::numbers::pi * 250.0 * i / FixtureRate)) + ripple);
            frames_[2 * i + 1] = static_cast<std::int16_t>(
                std::lround(6000.0 * std::sin(2.0 * std::numbers::pi * 730.0 * i / FixtureRate)) - ripple / 3);
        }
        fixtures::WriteShorts(Fixture(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, FixtureChannels, FixtureRate, frames_);
        std::ofstream(TextFile()) << "not a sound, only a name that says so\n";
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static fs::path Dir() { return dir_->Path(); }
    static fs::path Fixture() { return Dir() / "fixture.wav"; }
    static fs::path TextFile() { return Dir() / "text.wav"; }

    // Frames start..start+639 of channel (1-based), or the mix (0): the sum
    // over the channel count, rounded to nearest with ties to even.
    static SampleBlock Expected(int start, int channel)
    {
        SampleBlock block;
        for (int j = 1; j <= SampleCount; ++j) {
            // Block positions count from 1, frames from 0. start may be at most 1360, since
            // position 640 reads frame start + 639 without a bounds check.
            const int frame = start + j - 1;
            const int a = frames_[2 * frame];
            const int b = frames_[2 * frame + 1];
            // nearbyint follows the current rounding mode, by default to nearest with ties to
            // even: a sum of 5 gives 2.5 and so 2, a sum of 7 gives 3.5 and so 4. Half the sum of
            // two 16-bit values fits 16 bits again.
            block[j] = static_cast<std::int16_t>(channel == 1 ? a : channel == 2 ? b : std::nearbyint((a + b) / 2.0));
        }
        return block;
    }

    // The expected tables come from the core itself, so the tests check that the command line
    // passes on the right samples and options and prints the results exactly, not the mathematics
    // of the transform.
    static SpectrumTables Tables(const SampleBlock& block, analysis::Order order)
    {
        SpectrumTables tables;
        analysis::AnalyzeHarmonics(block, tables);
        if (order == analysis::Order::ByAmplitude)
            analysis::OrderByAmplitude(tables);
        return tables;
    }

    // Empty when csv is the table of tables, cell for cell, else every cell
    // that is not.
    static std::string TablesCsvOtherThan(const std::string& csv, const SpectrumTables& tables, int rate)
    {
        const std::vector<std::string> lines = Lines(csv);
        // One header and 321 entries, 0 to 320. Returning here keeps the indexing below inside the
        // vector.
        if (lines.size() != 1u + HarmonicRows)
            return std::to_string(lines.size()) + " lines instead of " + std::to_string(1u + HarmonicRows);
        std::string problems;
        const auto note = [&problems](const std::string& problem) {
            if (!problem.empty())
                problems += problem + "\n";
        };
        if (lines[0] != "entry,harmonic,frequency_hz,cos,sin,power,amplitude,phase_deg")
            note("header " + lines[0]);
        for (int e = 0; e <= HighestHarmonic; ++e) {
            const std::vector<std::string> cells = Cells(lines[static_cast<std::size_t>(e) + 1]);
            const auto i = static_cast<std::size_t>(e);
            const std::string where = "entry " + std::to_string(e);
            if (cells.size() != 8u) {
                note(where + ": " + std::to_string(cells.size()) + " cells instead of 8");
                continue;
            }
            note(cells[0] == std::to_string(e) ? std::string() : where + ": numbered " + cells[0]);
            note(CellOtherThan(cells[1], tables.Harmonic[i], where));
            // Harmonic h fits h cycles into 640 samples, so its frequency is h x rate / 640:
            // harmonic 3 at 8000 Hz is 37.5 Hz. It is worked out in double, multiplying first,
            // because another order could round to other last digits.
            note(CellOtherThan(cells[2], double(tables.Harmonic[i]) * rate / 640, where));
            note(CellOtherThan(cells[3], tables.CosCoef[i], where));
            note(CellOtherThan(cells[4], tables.SinCoef[i], where));
            note(CellOtherThan(cells[5], tables.Power[i], where));
            // The power is widened to double before the root, and the shortest text of a double is
            // expected; a float root would print fewer digits.
            note(CellOtherThan(cells[6], std::sqrt(double(tables.Power[i])), where));
            // The phase as the core defines it: atan2 in degrees of its own, the same on every machine.
            note(CellOtherThan(cells[7], analysis::Atan2Degrees(double(tables.SinCoef[i]), double(tables.CosCoef[i])),
                               where));
        }
        return problems;
    }

    static constexpr std::size_t HarmonicRows = HighestHarmonic + 1;
    static inline std::unique_ptr<fixtures::TempDir> dir_;
    static inline std::vector<std::int16_t> frames_;
};

class CliOrderTest : public CliTest, public ::testing::WithParamInterface<analysis::Order> {};

TEST_P(CliOrderTest, TablesAreTheCoresCells)
{
    const bool byAmplitude = GetParam() == analysis::Order::ByAmplitude;
    // Frames 123 to 762 of the second channel: neither value is a default, so an ignored option
    // changes the cells.
    const Result r = RunCli(
        {"tables", Fixture(), "--start", "123", "--channel", "2", "--order", byAmplitude ? "amplitude" : "harmonic"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TablesCsvOtherThan(r.out, Tables(Expected(123, 2), GetParam()), FixtureRate), "");
}

TEST_P(CliOrderTest, RebuildIsResynthesize)
{
    const bool byAmplitude = GetParam() == analysis::Order::ByAmplitude;
    // --at 0.0125 s at 8000 Hz is frame 100.
    const Result r = RunCli({"rebuild", Fixture(), "-n", "7", "--channel", "mix", "--at", "0.0125", "--order",
                             byAmplitude ? "amplitude" : "harmonic"});
    ASSERT_EQ(r.code, 0) << r.err;
    const SampleBlock source = Expected(100, 0);
    SampleBlock rebuilt;
    analysis::Resynthesize(Tables(source, GetParam()), 7, rebuilt);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 641u);
    EXPECT_EQ(lines[0], "position,source,rebuilt");
    for (int j = 1; j <= SampleCount; ++j) {
        EXPECT_EQ(lines[static_cast<std::size_t>(j)],
                  std::to_string(j) + "," + std::to_string(source[j]) + "," + std::to_string(rebuilt[j]));
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrders, CliOrderTest,
                         ::testing::Values(analysis::Order::ByHarmonic, analysis::Order::ByAmplitude),
                         [](const auto& param) {
                             return std::string(param.param == analysis::Order::ByAmplitude ? "ByAmplitude" :
                                                                                              "ByHarmonic");
                         });

TEST_F(CliTest, ClassicIsTheWindowsOwnTables)
{
    // With --classic the expected samples come from LoadSourceSamples instead of a start and
    // channel. Without --rate the frequency column must be worked out at 44100 Hz.
    const Result r = RunCli({"tables", HARMONICS_DEMO_SOUND, "--classic"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(TablesCsvOtherThan(
                  r.out, Tables(analysis::LoadSourceSamples(HARMONICS_DEMO_SOUND), analysis::Order::ByHarmonic), 44100),
              "");
    // The same samples at 8000 Hz: in TablesCsvOtherThan the rate enters the frequency column and
    // nothing else, so the order and the rate are what this run adds.
    const Result slow = RunCli({"tables", HARMONICS_DEMO_SOUND, "--classic", "--rate", "8000", "--order", "amplitude"});
    ASSERT_EQ(slow.code, 0) << slow.err;
    EXPECT_EQ(
        TablesCsvOtherThan(
            slow.out, Tables(analysis::LoadSourceSamples(HARMONICS_DEMO_SOUND), analysis::Order::ByAmplitude), 8000),
        "");
}

// rms = sqrt(double(sum of squared differences) / 640), the sum exact.
double Rms(const SampleBlock& a, const SampleBlock& b, int* largest)
{
    // Differences reach 65535, and 640 squares of that add up to 2748695184000. An int would
    // overflow, while 64 bits hold it, and it is below 2^53, so the change to double before the
    // division is exact.
    std::int64_t sum = 0;
    *largest = 0;
    for (int j = 1; j <= SampleCount; ++j) {
        const std::int64_t d = std::int64_t{a[j]} - b[j];
        sum += d * d;
        *largest = std::max<int>(*largest, static_cast<int>(std::abs(d)));
    }
    return std::sqrt(double(sum) / SampleCount);
}

TEST_F(CliTest, SweepIsEveryResynthesize)
{
    const Result r = RunCli({"sweep", Fixture(), "--start", "1360"});
    ASSERT_EQ(r.code, 0) << r.err;
    const SampleBlock source = Expected(1360, 1);
    const SpectrumTables byHarmonic = Tables(source, analysis::Order::ByHarmonic);
    const SpectrumTables byAmplitude = Tables(source, analysis::Order::ByAmplitude);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 321u);
    EXPECT_EQ(lines[0],
              "n,harmonic_order_rms,harmonic_order_max,amplitude_order_rms,amplitude_order_max,"
              "amplitude_order_harmonic");
    for (int n = 1; n <= HighestHarmonic; ++n) {
        SampleBlock first;
        SampleBlock second;
        analysis::Resynthesize(byHarmonic, n, first);
        analysis::Resynthesize(byAmplitude, n, second);
        int firstMax = 0;
        int secondMax = 0;
        const double firstRms = Rms(source, first, &firstMax);
        const double secondRms = Rms(source, second, &secondMax);
        EXPECT_EQ(lines[static_cast<std::size_t>(n)], std::to_string(n) + "," + Shortest(firstRms) + "," +
                                                          std::to_string(firstMax) + "," + Shortest(secondRms) + "," +
                                                          std::to_string(secondMax) + "," +
                                                          Shortest(byAmplitude.Harmonic[static_cast<std::size_t>(n)]));
    }
}

// The JSON object a successful run printed, into object; empty when it is
// one, else what went wrong.
std::string JsonOf(const Result& r, QJsonObject& object)
{
    // The exit code is looked at first, since a failed run is expected to give its reason on
    // stderr. object is assigned only after the text has parsed, so a failure leaves it as the
    // caller made it.
    if (r.code != 0)
        return "exit code " + std::to_string(r.code) + ": " + r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return "not a JSON object: " + error.errorString().toStdString();
    object = doc.object();
    return {};
}

// Empty when the "file" object describes the fixture at path, else the whole
// object as it stands.
std::string FileFactsOtherThan(const QJsonObject& root, const std::string& path)
{
    // A key that is absent reads as an empty string or 0 and so counts as different. On a mismatch
    // the object comes back as compact JSON, which then appears in the failed EXPECT_EQ.
    const QJsonObject file = root["file"].toObject();
    const bool same = file["path"].toString().toStdString() == path &&
                      file["name"].toString() == QStringLiteral("fixture.wav") && file["rate"].toInt() == FixtureRate &&
                      file["channels"].toInt() == FixtureChannels && file["frames"].toInt() == FixtureFrames &&
                      file["format"].toString().contains(QStringLiteral("WAV"));
    return same ? std::string() : QJsonDocument(file).toJson(QJsonDocument::Compact).toStdString();
}

TEST_F(CliTest, JsonCarriesTheSameValuesAndTheFile)
{
    const SampleBlock source = Expected(40, 0);
    const SpectrumTables byAmplitude = Tables(source, analysis::Order::ByAmplitude);

    QJsonObject tables;
    ASSERT_EQ(JsonOf(RunCli({"tables", Fixture(), "--start", "40", "--channel", "mix", "--order", "amplitude",
                             "--format", "json"}),
                     tables),
              "");
    EXPECT_EQ(FileFactsOtherThan(tables, Fixture()), "");
    EXPECT_EQ(tables["selection"].toObject()["start"].toInt(), 40);
    EXPECT_EQ(tables["selection"].toObject()["channel"].toString(), QStringLiteral("mix"));
    EXPECT_EQ(tables["order"].toString(), QStringLiteral("amplitude"));
    const QJsonArray rows = tables["tables"].toArray();
    ASSERT_EQ(rows.size(), 321);
    for (const int e : {0, 1, 2, 160, 320}) {
        const QJsonObject row = rows[e].toObject();
        const auto i = static_cast<std::size_t>(e);
        EXPECT_EQ(row["entry"].toInt(), e);
        // JSON numbers come back as doubles. The coefficients are floats and are narrowed before
        // comparing; the amplitude is a double and must match as it is.
        EXPECT_EQ(static_cast<float>(row["cos"].toDouble()), byAmplitude.CosCoef[i]);
        EXPECT_EQ(static_cast<float>(row["sin"].toDouble()), byAmplitude.SinCoef[i]);
        EXPECT_EQ(static_cast<float>(row["harmonic"].toDouble()), byAmplitude.Harmonic[i]);
        EXPECT_EQ(row["amplitude"].toDouble(), std::sqrt(double(byAmplitude.Power[i])));
    }

    QJsonObject rebuild;
    ASSERT_EQ(JsonOf(RunCli({"rebuild", Fixture(), "-n", "5", "--start", "40", "--channel", "mix", "--order",
                             "amplitude", "--format", "json"}),
                     rebuild),
              "");
    EXPECT_EQ(FileFactsOtherThan(rebuild, Fixture()), "");
    SampleBlock rebuilt;
    analysis::Resynthesize(byAmplitude, 5, rebuilt);
    int largest = 0;
    // This call also fills largest, so it has to come before the check of max_error.
    EXPECT_EQ(rebuild["rms_error"].toDouble(), Rms(source, rebuilt, &largest));
    EXPECT_EQ(rebuild["max_error"].toInt(), largest);
    const QJsonArray positions = rebuild["positions"].toArray();
    ASSERT_EQ(positions.size(), SampleCount);
    // The array counts from 0 and positions from 1, so index 639 holds position 640, the last.
    EXPECT_EQ(positions[639].toObject()["position"].toInt(), 640);
    EXPECT_EQ(positions[639].toObject()["source"].toInt(), source[640]);
    EXPECT_EQ(positions[639].toObject()["rebuilt"].toInt(), rebuilt[640]);

    QJsonObject sweep;
    ASSERT_EQ(JsonOf(RunCli({"sweep", Fixture(), "--format", "json"}), sweep), "");
    EXPECT_EQ(FileFactsOtherThan(sweep, Fixture()), "");
    EXPECT_EQ(sweep["selection"].toObject()["channel"].toInt(), 1);
    ASSERT_EQ(sweep["sweep"].toArray().size(), HighestHarmonic);
    EXPECT_EQ(sweep["sweep"].toArray()[319].toObject()["n"].toInt(), 320);

    QJsonObject classic;
    ASSERT_EQ(JsonOf(RunCli({"tables", HARMONICS_DEMO_SOUND, "--classic", "--format", "json"}), classic), "");
    EXPECT_TRUE(classic["selection"].toObject()["classic"].toBool());
    EXPECT_EQ(classic["selection"].toObject()["rate"].toInt(), 44100);
}

class CliPictureTest : public CliTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CliPictureTest, PictureIsWholeAndWellFormed)
{
    const fs::path out = Dir() / (std::string("plot.") + GetParam());
    const Result r = RunCli({"plot", Fixture(), "-n", "12", "--order", "amplitude", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Wrote"), std::string::npos) << r.out;
    const std::string bytes = ReadFile(out);
    const std::string format = GetParam();
    if (format == "png") {
        QImage image;
        ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(bytes), "PNG"));
        EXPECT_EQ(image.size(), drawing::FigureSize);
    } else if (format == "svg") {
        QXmlStreamReader xml(QByteArray::fromStdString(bytes));
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name(), QStringLiteral("svg"));
        // The reader finds errors only as it meets them, so it is driven to the end before
        // hasError is asked; a file cut short shows up as a premature end.
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    } else {
        EXPECT_TRUE(bytes.starts_with("%PDF-"));
        // find_last_not_of gives the index of the last character that is not a line end; 4 back
        // from it begin the five characters of the closing marker. A PDF that was cut short lacks
        // it.
        const std::string end = bytes.substr(bytes.find_last_not_of("\r\n") - 4, 5);
        EXPECT_EQ(end, "%%EOF");
    }
    fs::remove(out);
}

INSTANTIATE_TEST_SUITE_P(Formats, CliPictureTest, ::testing::Values("png", "svg", "pdf"),
                         [](const auto& param) { return std::string(param.param); });

// Reads a mono 16-bit sound back into rate and samples; empty when it is one,
// else what is wrong with it.
std::string ReadSound(const fs::path& path, int& rate, std::vector<std::int16_t>& samples)
{
    // libsndfile wants the format field zero when opening to read, hence the empty braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return path.string() + ": " + sf_strerror(nullptr);
    samples.assign(static_cast<std::size_t>(info.frames), 0);
    const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    if (info.channels != 1)
        return path.string() + ": " + std::to_string(info.channels) + " channels";
    if (read != info.frames)
        return path.string() + ": " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames read";
    rate = info.samplerate;
    return {};
}

TEST_F(CliTest, SoundLoopsTheRebuildOrTheSource)
{
    struct Case {
        std::vector<std::string> extra;
        const char* name;
        std::size_t frames;  // round(seconds * 8000)
        bool source;
    };
    // Frame counts round to nearest: 0.1001 s x 8000 is 800.8 and gives 801, while 0.00013 s is
    // 1.04 and gives one frame. Both longer files run past one block, so they also cover the wrap
    // from position 640 back to 1.
    const Case cases[] = {
        {{"-n", "9", "--order", "amplitude", "--seconds", "0.5"}, "rebuild.wav", 4000, false},
        {{"--source", "--seconds", "0.1001"}, "source.flac", 801, true},
        {{"--source", "--seconds", "0.00013"}, "one.wav", 1, true},  // 1.04 frames
    };
    const SampleBlock source = Expected(0, 1);
    SampleBlock rebuilt;
    analysis::Resynthesize(Tables(source, analysis::Order::ByAmplitude), 9, rebuilt);
    for (const Case& c : cases) {
        const fs::path out = Dir() / c.name;
        std::vector<std::string> args{"sound", Fixture(), "--out", out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        int rate = 0;
        std::vector<std::int16_t> samples;
        ASSERT_EQ(ReadSound(out, rate, samples), "");
        EXPECT_EQ(rate, FixtureRate);
        ASSERT_EQ(samples.size(), c.frames) << c.name;
        const SampleBlock& block = c.source ? source : rebuilt;
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i], block[static_cast<int>(i % SampleCount) + 1]) << c.name << " sample " << i;
        fs::remove(out);
    }
}

// Placeholders in the rows below, filled in when the test runs.
std::string Fill(const std::string& arg, const fs::path& dir)
{
    // The folder's name is known only at run time, so the rows carry placeholders. {missing} leads
    // to a file that is not created; {fixture-respelled} reaches the fixture through a detour, so
    // a check that merely compared path texts would take it for another file.
    const std::map<std::string, fs::path> names{
        {"{fixture}", dir / "fixture.wav"},
        {"{text}", dir / "text.wav"},
        {"{missing}", dir / "missing.wav"},
        {"{fixture-respelled}", dir / "." / ".." / dir.filename() / "fixture.wav"},
        {"{dir}", dir},
    };
    for (const auto& [key, value] : names) {
        // A placeholder counts only at the start of an argument and the rest is kept:
        // {dir}/plot.gif becomes the folder followed by /plot.gif. The closing brace belongs to
        // the key, so {fixture} does not match {fixture-respelled}.
        if (arg.starts_with(key))
            return value.string() + arg.substr(key.size());
    }
    return arg;
}

// code sorts the outcomes: 0 for success, 2 for arguments that are refused, 1 for a run that fails
// on the input, the selection or the target.
struct StatusCase {
    std::vector<std::string> args;
    int code;
    const char* says;  // on stderr, or on stdout for success
};

TEST_F(CliTest, ExitStatusAndMessages)
{
    // The numbers follow from the fixture: start 1500 needs frames up to 1500 + 639 = 2139 of
    // 2000, and 0.2 s is frame 1600, needing up to 2239. A stereo file has no channel 3, and a
    // pitch of 4000 Hz is refused because it equals half the rate and must lie below it.
    const StatusCase cases[] = {
        {{}, 2, "Commands:"},
        {{"--help"}, 0, "Commands:"},
        {{"tables", "--help"}, 0, "Usage: harmonics-cli tables FILE"},
        {{"rebuild", "-h"}, 0, "Usage: harmonics-cli rebuild FILE -n N"},
        {{"sweep", "--help"}, 0, "Usage: harmonics-cli sweep FILE"},
        {{"plot", "--help"}, 0, "Usage: harmonics-cli plot FILE -n N"},
        {{"sound", "--help"}, 0, "Usage: harmonics-cli sound FILE -n N"},
        {{"play", "--help"}, 0, "Usage: harmonics-cli play FILE -n N"},
        {{"tables", "--", "{fixture}"}, 0, "entry,harmonic,"},
        {{"transform", "{fixture}"}, 2, "no command \"transform\""},
        {{"tables"}, 2, "FILE is missing"},
        {{"tables", "{fixture}", "{fixture}"}, 2, "one too many"},
        {{"tables", "{fixture}", "--loud"}, 2, "unknown option --loud"},
        {{"sweep", "{fixture}", "--order", "amplitude"}, 2, "unknown option --order"},
        {{"tables", "{fixture}", "--start"}, 2, "--start needs a value"},
        {{"tables", "{fixture}", "--start", "1", "--start=2"}, 2, "--start is given twice"},
        {{"tables", "{fixture}", "--start", "-1"}, 2, "--start wants a whole number"},
        {{"tables", "{fixture}", "--classic=1"}, 2, "--classic takes no value"},
        {{"tables", "{fixture}", "--", "--start", "5"}, 2, "\"--start\" is one too many"},
        {{"tables", "{fixture}", "--", "--help"}, 2, "\"--help\" is one too many"},
        {{"tables", "{fixture}", "--at", "inf"}, 2, "--at wants a number of seconds, not \"inf\""},
        {{"tables", "{fixture}", "--start", "12x"}, 2, "--start wants a whole number"},
        {{"rebuild", "{fixture}"}, 2, "-n N is needed"},
        {{"rebuild", "{fixture}", "-n", "0"}, 2, "-n wants a whole number from 1 to 320"},
        {{"rebuild", "{fixture}", "-n", "321"}, 2, "-n wants a whole number from 1 to 320"},
        {{"tables", "{fixture}", "--start", "5", "--at", "0.1"}, 2, "give one of them"},
        {{"tables", "{fixture}", "--classic", "--channel", "2"}, 2, "cannot go with --channel"},
        {{"tables", "{fixture}", "--rate", "8000"}, 2, "--rate goes with --classic"},
        {{"tables", "{fixture}", "--channel", "0"}, 2, "--channel wants a whole number"},
        {{"tables", "{fixture}", "--order", "loudest"}, 2, "--order is harmonic or amplitude"},
        {{"tables", "{fixture}", "--format", "xml"}, 2, "--format is csv or json"},
        {{"plot", "{fixture}", "-n", "3"}, 2, "--out FILE is needed"},
        {{"plot", "{fixture}", "-n", "3", "--out", "{dir}/plot.gif"}, 2, ".png, .svg or .pdf"},
        {{"plot", "{fixture}", "-n", "3", "--out", "{fixture-respelled}"}, 2, "is the input file"},
        {{"sound", "{fixture}", "-n", "3", "--out", "{dir}/loop.ogg"}, 2, ".wav or .flac"},
        {{"sound", "{fixture}", "--source", "--seconds", "0", "--out", "{dir}/loop.wav"}, 2, "--seconds wants seconds"},
        {{"sound", "{fixture}", "-n", "3", "--out", "{fixture}"}, 2, "is the input file"},
        // 0.0001 s at 8000 Hz is 0.8 of a frame.
        {{"sound", "{fixture}", "--source", "--seconds", "0.0001", "--out", "{dir}/loop.wav"},
         2,
         "--seconds 0.0001 is shorter than one frame at 8000 Hz"},
        {{"tables", "{missing}"}, 1, "missing.wav: cannot open"},
        {{"tables", "{text}"}, 1, "text.wav"},
        {{"tables", "{fixture}", "--start", "1500"}, 1, "fixture.wav holds 2000 frames; frames 1500..2139 are needed"},
        {{"tables", "{fixture}", "--at", "0.2"}, 1, "frames 1600..2239 are needed"},
        {{"rebuild", "{fixture}", "-n", "4", "--channel", "3"}, 1, "there is no channel 3"},
        {{"plot", "{fixture}", "-n", "3", "--out", "{dir}/no/such/folder/plot.png"}, 1, "plot.png"},
        {{"sound", "{fixture}", "-n", "3", "--pitch", "4000", "--out", "{dir}/loop.wav"},
         2,
         "--pitch 4000: the fundamental must be below 4000 Hz, half the rate of 8000 Hz"},
        {{"sound", "{fixture}", "-n", "3", "--out", "{dir}/no/such/folder/loop.wav"}, 1, "loop.wav"},
    };
    for (const StatusCase& c : cases) {
        std::vector<std::string> args;
        std::string shown;
        for (const std::string& arg : c.args) {
            args.push_back(Fill(arg, Dir()));
            shown += arg + " ";
        }
        // Taken in each pass, for rows that succeed as well: help and tables may not touch the
        // folder either.
        const auto before = Snapshot(Dir());
        const Result r = RunCli(args);
        SCOPED_TRACE(shown);
        EXPECT_EQ(r.code, c.code) << r.err;
        // On success the text must be on stdout with stderr empty, on failure the other way round,
        // so that output piped elsewhere holds no error text.
        if (c.code == 0) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("Playing"), std::string::npos) << "help plays nothing";
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            // Failed runs are held to one line; refused arguments may print more, such as the list
            // of commands.
            if (c.code == 1) {
                EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            }
        }
        EXPECT_EQ(Snapshot(Dir()), before) << "the folder changed";
    }
}

// The built-in waves and the switches: every command takes a wave in place of
// FILE, and the rebuilding ones follow --mute and --solo.

struct WaveArgs {
    const char* name;
    std::vector<std::string> args;
    analysis::WaveParameters wave;
    int rate;
};

// The wave fields in order are shape, cycles, amplitude, phase in degrees, duty and seed. Options
// a row leaves out appear at their defaults: 4 cycles, amplitude 16000, phase 0, duty 0.5, seed 1.
// The first row uses the core's own default, so the program's defaults must agree with it. Both
// ways of giving a value, with a space and with =, are covered, as are the limits of 320 cycles,
// amplitude 32767 and seed 4294967295, the largest 32-bit number.
const WaveArgs WaveArgCases[] = {
    {"square_defaults", {"--wave", "square"}, {}, 44100},
    {"square_all",
     {"--wave", "square", "--cycles", "1", "--amplitude", "32767", "--phase", "-45", "--duty", "0.3", "--rate", "8000"},
     {analysis::WaveShape::Square, 1.0, 32767, -45.0, 0.3, 1},
     8000},
    {"sine",
     {"--wave", "sine", "--cycles", "2.5", "--amplitude", "1000"},
     {analysis::WaveShape::Sine, 2.5, 1000, 0, 0.5, 1},
     44100},
    {"cosine",
     {"--wave=cosine", "--phase=90", "--cycles=7"},
     {analysis::WaveShape::Cosine, 7.0, 16000, 90.0, 0.5, 1},
     44100},
    {"sawtooth",
     {"--wave", "sawtooth", "--cycles", "320"},
     {analysis::WaveShape::Sawtooth, 320.0, 16000, 0, 0.5, 1},
     44100},
    {"triangle",
     {"--wave", "triangle", "--cycles", "0.75", "--phase", "1e3"},
     {analysis::WaveShape::Triangle, 0.75, 16000, 1000.0, 0.5, 1},
     44100},
    {"noise",
     {"--wave", "noise", "--seed", "4294967295", "--amplitude", "5"},
     {analysis::WaveShape::Noise, 4.0, 5, 0, 0.5, 4294967295},
     44100},
};

class CliWaveTest : public CliTest, public ::testing::WithParamInterface<WaveArgs> {};

TEST_P(CliWaveTest, TablesAndRebuildAreTheCoresOfTheWave)
{
    const WaveArgs& w = GetParam();
    const SampleBlock source = analysis::MakeWave(w.wave);
    std::vector<std::string> args{"tables", "--order", "amplitude"};
    args.insert(args.end(), w.args.begin(), w.args.end());
    const Result tables = RunCli(args);
    ASSERT_EQ(tables.code, 0) << tables.err;
    EXPECT_EQ(TablesCsvOtherThan(tables.out, Tables(source, analysis::Order::ByAmplitude), w.rate), "");

    args = {"rebuild", "-n", "5"};
    args.insert(args.end(), w.args.begin(), w.args.end());
    const Result rebuild = RunCli(args);
    ASSERT_EQ(rebuild.code, 0) << rebuild.err;
    SampleBlock rebuilt;
    // No --order was given to rebuild, so the harmonic order is its default.
    analysis::Resynthesize(Tables(source, analysis::Order::ByHarmonic), 5, rebuilt);
    const std::vector<std::string> lines = Lines(rebuild.out);
    ASSERT_EQ(lines.size(), 641u);
    for (int j = 1; j <= SampleCount; ++j)
        ASSERT_EQ(lines[static_cast<std::size_t>(j)],
                  std::to_string(j) + "," + std::to_string(source[j]) + "," + std::to_string(rebuilt[j]));
}

INSTANTIATE_TEST_SUITE_P(Waves, CliWaveTest, ::testing::ValuesIn(WaveArgCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A table with the entries whose harmonics the switches leave out emptied.
SpectrumTables Emptied(SpectrumTables tables, const analysis::Switches& switches)
{
    // tables was passed by value, so the caller's copy is unharmed. Only the coefficients are
    // cleared: rows keep their places and harmonic numbers, so a count n still covers the same
    // rows as before. Entry 0 is asked for as harmonic 0 outright, without reading its number from
    // the table.
    for (int k = 0; k <= HighestHarmonic; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!switches.Uses(k == 0 ? 0 : static_cast<int>(tables.Harmonic[i])))
            tables.CosCoef[i] = tables.SinCoef[i] = 0.0f;
    }
    return tables;
}

struct SwitchArgs {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> muted;
    std::vector<int> soloed;
};

// A range may carry a step: 300-320/10 is 300, 310, 320, and 0,1-9/2 is 0, 1, 3, 5, 7, 9. With
// 1-320/2147483647 just 1 remains, since adding the step to 1 already goes past the largest int.
// 5-320/315 lands exactly on its upper end, which counts. In solo_and_mute harmonic 3 is in both
// lists, and Switches::Uses settles what that means.
const SwitchArgs SwitchArgCases[] = {
    {"mute_one", {"--mute", "4"}, {4}, {}},
    {"mute_mean_and_range", {"--mute", "0,3-6,300-320/10"}, {0, 3, 4, 5, 6, 300, 310, 320}, {}},
    {"solo_odd", {"--solo", "0,1-9/2"}, {}, {0, 1, 3, 5, 7, 9}},
    {"solo_and_mute", {"--solo=2-4", "--mute=3"}, {3}, {2, 3, 4}},
    // Steps as large as an int: the list as written, no overflow on the way.
    {"step_past_the_end", {"--mute", "1-320/2147483647,5-320/315"}, {1, 5, 320}, {}},
};

class CliSwitchTest : public CliTest, public ::testing::WithParamInterface<SwitchArgs> {};

// On a file stretch: the rebuild and the sweep are those of the tables with
// the switched-off entries emptied, the error against the stretch itself.
TEST_P(CliSwitchTest, RebuildAndSweepAreOfTheEmptiedTables)
{
    const SwitchArgs& c = GetParam();
    analysis::Switches switches;
    for (int h : c.muted)
        switches.muted.set(static_cast<std::size_t>(h));
    for (int h : c.soloed)
        switches.soloed.set(static_cast<std::size_t>(h));
    const SampleBlock source = Expected(200, 2);
    // A solo list replaces the count: with --solo 0,1-9/2 and -n 7, harmonic 9 must still take
    // part, so the expected rebuild runs over all 320 harmonics and leaves the choice to the
    // switches. Without a solo list the count of 7 applies and muted harmonics are simply missing
    // from it.
    const int useN = switches.soloed.any() ? HighestHarmonic : 7;

    std::vector<std::string> args{"rebuild", Fixture(),   "-n", "7",       "--start",
                                  "200",     "--channel", "2",  "--order", "amplitude"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result rebuild = RunCli(args);
    ASSERT_EQ(rebuild.code, 0) << rebuild.err;
    SampleBlock rebuilt;
    // Ordered first, emptied second. Emptying keeps a muted harmonic's place in the ranking, so
    // muting one of the seven strongest leaves six and does not bring the eighth in.
    analysis::Resynthesize(Emptied(Tables(source, analysis::Order::ByAmplitude), switches), useN, rebuilt);
    const std::vector<std::string> lines = Lines(rebuild.out);
    ASSERT_EQ(lines.size(), 641u);
    EXPECT_EQ(lines[0], "position,source,rebuilt");
    for (int j = 1; j <= SampleCount; ++j)
        ASSERT_EQ(lines[static_cast<std::size_t>(j)],
                  std::to_string(j) + "," + std::to_string(source[j]) + "," + std::to_string(rebuilt[j]));

    args = {"sweep", Fixture(), "--start", "200", "--channel", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result sweep = RunCli(args);
    ASSERT_EQ(sweep.code, 0) << sweep.err;
    const std::vector<std::string> rows = Lines(sweep.out);
    ASSERT_EQ(rows.size(), 321u);
    const SpectrumTables byHarmonic = Emptied(Tables(source, analysis::Order::ByHarmonic), switches);
    // Kept whole, because the last column of the sweep names the n-th harmonic of the full
    // ranking, muted or not; it is emptied just before each Resynthesize below.
    const SpectrumTables byAmplitude = Tables(source, analysis::Order::ByAmplitude);
    for (int n : {1, 2, 7, 100, 320}) {
        SampleBlock first, second;
        // With a solo list each row uses all 320 harmonics, so the error figures repeat from row
        // to row and only n and the last column change.
        analysis::Resynthesize(byHarmonic, switches.soloed.any() ? HighestHarmonic : n, first);
        analysis::Resynthesize(Emptied(byAmplitude, switches), switches.soloed.any() ? HighestHarmonic : n, second);
        int firstMax = 0;
        int secondMax = 0;
        const double firstRms = Rms(source, first, &firstMax);
        const double secondRms = Rms(source, second, &secondMax);
        EXPECT_EQ(rows[static_cast<std::size_t>(n)], std::to_string(n) + "," + Shortest(firstRms) + "," +
                                                         std::to_string(firstMax) + "," + Shortest(secondRms) + "," +
                                                         std::to_string(secondMax) + "," +
                                                         Shortest(byAmplitude.Harmonic[static_cast<std::size_t>(n)]))
            << "N = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, CliSwitchTest, ::testing::ValuesIn(SwitchArgCases),
                         [](const auto& row) { return std::string(row.param.name); });

// An entry that is not a whole number becomes -1, which no expected list contains; the default of
// 0 would pass for harmonic 0. A value that is not an array gives an empty list.
std::vector<int> Ints(const QJsonValue& value)
{
    std::vector<int> ints;
    for (const QJsonValue& v : value.toArray())
        ints.push_back(v.toInt(-1));
    return ints;
}

TEST_F(CliTest, JsonRecordsTheWaveAndTheSwitches)
{
    QJsonObject square;
    ASSERT_EQ(JsonOf(RunCli({"rebuild", "--wave", "square", "--cycles", "1", "--duty", "0.25", "--rate", "8000", "-n",
                             "3", "--solo", "0,1-7/2", "--mute", "5", "--format", "json"}),
                     square),
              "");
    EXPECT_TRUE(square["file"].isNull());
    EXPECT_TRUE(square["selection"].isNull());
    const QJsonObject wave = square["wave"].toObject();
    // QJsonObject returns its keys sorted, so the list is written in that order. Seed is absent,
    // as it does not shape a square wave. The extra parentheses keep the commas in braces from
    // splitting the macro's arguments.
    EXPECT_EQ(wave.keys(), (QStringList{"amplitude", "cycles", "duty", "name", "phase_deg", "rate"}));
    EXPECT_EQ(wave["name"].toString(), QStringLiteral("square"));
    EXPECT_EQ(wave["cycles"].toDouble(), 1.0);
    EXPECT_EQ(wave["amplitude"].toInt(), 16000);
    EXPECT_EQ(wave["phase_deg"].toDouble(), 0.0);
    EXPECT_EQ(wave["duty"].toDouble(), 0.25);
    EXPECT_EQ(wave["rate"].toInt(), 8000);
    const QJsonObject switches = square["switches"].toObject();
    EXPECT_EQ(Ints(switches["muted"]), (std::vector<int>{5}));
    // The lists are recorded as asked for, so 5 stays among the soloed although it is muted too.
    EXPECT_EQ(Ints(switches["soloed"]), (std::vector<int>{0, 1, 3, 5, 7}));
    EXPECT_EQ(square["n"].toInt(), 3);
    // The figures are those of the rebuild from 0, 1, 3 and 7 against the wave itself.
    analysis::Shaping shaping;
    for (int h : {0, 1, 3, 5, 7})
        shaping.switches.soloed.set(static_cast<std::size_t>(h));
    shaping.switches.muted.set(5);
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(analysis::MakeWave({analysis::WaveShape::Square, 1.0, 16000, 0.0, 0.25, 1}), shaping, *d);
    // Point is asked at n = 3 as the run was, though harmonic 7 is in the rebuild: with a solo
    // list the count does not cut anything off.
    EXPECT_EQ(square["rms_error"].toDouble(), d->sweep.Point(analysis::Order::ByHarmonic, 3).rms);
    EXPECT_EQ(square["max_error"].toInt(), d->sweep.Point(analysis::Order::ByHarmonic, 3).maxError);

    QJsonObject noise;
    ASSERT_EQ(JsonOf(RunCli({"sweep", "--wave", "noise", "--seed", "0", "--format", "json"}), noise), "");
    EXPECT_EQ(noise["wave"].toObject().keys(), (QStringList{"amplitude", "name", "rate", "seed"}));
    // toInt(-1) tells a missing seed from the 0 that was asked for.
    EXPECT_EQ(noise["wave"].toObject()["seed"].toInt(-1), 0);
    EXPECT_EQ(noise["wave"].toObject()["rate"].toInt(), 44100);
    EXPECT_EQ(Ints(noise["switches"].toObject()["muted"]), std::vector<int>{});
    EXPECT_EQ(Ints(noise["switches"].toObject()["soloed"]), std::vector<int>{});

    // A file keeps its keys; tables take no switches and record none.
    QJsonObject fileTables;
    ASSERT_EQ(JsonOf(RunCli({"tables", Fixture(), "--format", "json"}), fileTables), "");
    // keys is read before any lookup: operator[] on a QJsonObject that is not const adds the key
    // it does not find, with a null value, and would change the list.
    EXPECT_EQ(fileTables.keys(), (QStringList{"file", "order", "selection", "tables"}));
    QJsonObject fileSweep;
    ASSERT_EQ(JsonOf(RunCli({"sweep", Fixture(), "--mute", "1", "--format", "json"}), fileSweep), "");
    EXPECT_EQ(FileFactsOtherThan(fileSweep, Fixture()), "");
    EXPECT_EQ(Ints(fileSweep["switches"].toObject()["muted"]), (std::vector<int>{1}));
    QJsonObject waveTables;
    ASSERT_EQ(JsonOf(RunCli({"tables", "--wave", "sine", "--format", "json"}), waveTables), "");
    EXPECT_EQ(waveTables.keys(), (QStringList{"file", "order", "selection", "tables", "wave"}));
}

// The amplitude of the sinusoid at bin k of x: k cycles over x.size() samples.
double BinAmplitude(const std::vector<std::int16_t>& x, std::size_t k)
{
    // re and im gather the correlation of x with a cosine and a sine of k cycles, one term of a
    // discrete Fourier transform. Long double keeps the rounding of 8000 additions far below the
    // tolerance of 2.0 used by the test.
    long double re = 0.0L;
    long double im = 0.0L;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The phase is reduced to whole samples modulo x.size() before it becomes an angle, so it
        // stays below one turn and large products k * i cost no precision.
        const long double angle = 2.0L * std::numbers::pi_v<long double> *
                                  static_cast<long double>((k * i) % x.size()) / static_cast<long double>(x.size());
        re += x[i] * cosl(angle);
        im -= x[i] * sinl(angle);
    }
    // A sinusoid of amplitude A sums to A x size / 2, so the factor 2 / size gives A back: with
    // 8000 samples, amplitude 20000 sums to 80000000. This holds for bins strictly between 0 and
    // half the size.
    return static_cast<double>(std::sqrt(re * re + im * im) * 2.0L / static_cast<long double>(x.size()));
}

TEST_F(CliTest, APitchedSoundHasTheTablesHarmonicsAtThePitch)
{
    // A square wave of one cycle from harmonics 1..11 with the third muted, at
    // 220 Hz: a second at 8000 Hz puts bin k on k Hz.
    const fs::path out = Dir() / "pitched.wav";
    const Result r = RunCli({"sound", "--wave", "square", "--cycles", "1", "--rate", "8000", "-n", "11", "--mute", "3",
                             "--pitch", "220", "--seconds", "1", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("with a fundamental of 220 Hz"), std::string::npos) << r.out;
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(analysis::MakeWave({analysis::WaveShape::Square, 1.0, 16000, 0.0, 0.5, 1}), *d);
    int rate = 0;
    std::vector<std::int16_t> samples;
    ASSERT_EQ(ReadSound(out, rate, samples), "");
    EXPECT_EQ(rate, 8000);
    ASSERT_EQ(samples.size(), 8000u);
    // Bins 1, 8, 15 up to 218 must be near silent. Looping the 640-sample block itself would put
    // sound there: at 8000 Hz its harmonics lie 12.5 Hz apart, from 12.5 Hz on.
    for (std::size_t k = 1; k < 220; k += 7)
        EXPECT_LT(BinAmplitude(samples, k), 2.0) << k << " Hz, under the fundamental";
    // Goes on to 13, two past the count of 11, so that harmonics 12 and 13 are seen to be absent
    // like the third. The tolerance of 2 leaves room for rounding the samples to 16 bits.
    for (int h = 1; h <= 13; ++h) {
        const double table = h <= 11 && h != 3 ? std::hypot(d->byHarmonic.CosCoef[h], d->byHarmonic.SinCoef[h]) : 0.0;
        EXPECT_NEAR(BinAmplitude(samples, static_cast<std::size_t>(220 * h)), table, 2.0) << "harmonic " << h;
    }
    // Guards against two silences agreeing: a square wave of height 16000 has a fundamental of 4 /
    // pi x 16000, about 20372.
    EXPECT_GT(BinAmplitude(samples, 220), 20000.0);
}

TEST_F(CliTest, WaveSoundIsAtTheWavesRate)
{
    const fs::path out = Dir() / "wave.wav";
    // Without --pitch the sound is the block of 640 rebuilt samples repeated at the wave's rate,
    // here 0.1 s x 16000 = 1600 frames, two and a half blocks.
    const Result r = RunCli(
        {"sound", "--wave", "sawtooth", "--rate", "16000", "-n", "4", "--mute", "2", "--seconds", "0.1", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("sawtooth wave"), std::string::npos) << r.out;
    analysis::Shaping shaping;
    shaping.switches.muted.set(2);
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(analysis::MakeWave({analysis::WaveShape::Sawtooth, 4.0, 16000, 0.0, 0.5, 1}), shaping, *d);
    SampleBlock rebuilt;
    d->sweep.Rebuilt(analysis::Order::ByHarmonic, 4, rebuilt);
    int rate = 0;
    std::vector<std::int16_t> samples;
    ASSERT_EQ(ReadSound(out, rate, samples), "");
    EXPECT_EQ(rate, 16000);
    ASSERT_EQ(samples.size(), 1600u);
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], rebuilt[static_cast<int>(i % SampleCount) + 1]) << i;
    fs::remove(out);
}

TEST_F(CliTest, WaveAndSwitchUsageErrors)
{
    // All rows expect 2. Limits are tried from the wrong side: 0 and 320.001 cycles, amplitude
    // 32768, seed 4294967296, which is one more than 32 bits hold, and duty 0 and 1, both
    // excluded. A pitch equal to half the rate is refused as well, 22050 at 44100 Hz, and at a
    // rate of 400 Hz the bound falls to 200.
    const StatusCase cases[] = {
        {{"tables", "{fixture}", "--wave", "sine"}, 2, "a FILE and --wave together"},
        {{"tables", "--wave"}, 2, "--wave needs a value"},
        {{"tables", "--wave", "saw"}, 2, "--wave is one of sine, cosine, square, sawtooth, triangle, noise"},
        {{"tables", "--wave", "sine", "--duty", "0.3"}, 2, "--duty does not shape a sine wave"},
        {{"tables", "--wave", "triangle", "--duty", "0.3"}, 2, "--duty does not shape a triangle wave"},
        {{"tables", "--wave", "square", "--seed", "3"}, 2, "--seed does not shape a square wave"},
        {{"tables", "--wave", "noise", "--cycles", "3"}, 2, "--cycles does not shape a noise wave"},
        {{"tables", "--wave", "noise", "--phase", "3"}, 2, "--phase does not shape a noise wave"},
        {{"tables", "{fixture}", "--cycles", "3"}, 2, "--cycles goes with --wave"},
        {{"tables", "{fixture}", "--seed", "3"}, 2, "--seed goes with --wave"},
        {{"tables", "--wave", "sine", "--cycles", "0"}, 2, "--cycles wants a number above 0 and at most 320"},
        {{"tables", "--wave", "sine", "--cycles", "320.001"}, 2, "--cycles wants a number above 0 and at most 320"},
        {{"tables", "--wave", "sine", "--cycles", "inf"}, 2, "--cycles wants a number of cycles"},
        {{"tables", "--wave", "sine", "--cycles", "nan"}, 2, "--cycles wants a number of cycles"},
        {{"tables", "--wave", "sine", "--cycles", "4x"}, 2, "--cycles wants a number of cycles"},
        {{"tables", "--wave", "sine", "--amplitude", "0"}, 2, "--amplitude wants a whole number from 1 to 32767"},
        {{"tables", "--wave", "sine", "--amplitude", "32768"}, 2, "--amplitude wants a whole number from 1 to 32767"},
        {{"tables", "--wave", "sine", "--amplitude", "1.5"}, 2, "--amplitude wants a whole number from 1 to 32767"},
        {{"tables", "--wave", "sine", "--phase", "-inf"}, 2, "--phase wants a finite number of degrees"},
        {{"tables", "--wave", "square", "--duty", "0"}, 2, "--duty wants a number above 0 and below 1"},
        {{"tables", "--wave", "square", "--duty", "1"}, 2, "--duty wants a number above 0 and below 1"},
        {{"tables", "--wave", "noise", "--seed", "-1"}, 2, "--seed wants a whole number from 0 to 4294967295"},
        {{"tables", "--wave", "noise", "--seed", "4294967296"}, 2, "--seed wants a whole number from 0 to 4294967295"},
        {{"tables", "--wave", "sine", "--rate", "0"}, 2, "--rate wants a whole number from 1"},
        {{"tables", "--wave", "sine", "--start", "3"}, 2, "it cannot go with --start"},
        {{"tables", "--wave", "sine", "--classic"}, 2, "it cannot go with --classic"},
        {{"tables", "--wave", "sine", "--mute", "1"}, 2, "unknown option --mute"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--mute", "321"}, 2, "--mute names harmonics 0..320"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", ""}, 2, "--solo names harmonics 0..320"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", "1,,2"}, 2, "--solo names harmonics 0..320"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", "1-"}, 2, "--solo names harmonics 0..320"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", "-3"}, 2, "--solo names harmonics 0..320"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", "1,2,"}, 2, "--solo ends in a comma"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", "5-3"}, 2, "\"5-3\" runs backwards"},
        {{"rebuild", "--wave", "sine", "-n", "3", "--solo", "1-9/0"}, 2, "the step of \"1-9/0\""},
        {{"sweep", "--wave", "sine", "--mute", "1-9/x"}, 2, "the step of \"1-9/x\""},
        {{"sweep", "--wave", "sine", "--mute", "1-9/99999999999"}, 2, "the step of \"1-9/99999999999\""},
        {{"plot", "--wave", "sine", "-n", "3", "--mute", "a", "--out", "{dir}/p.png"}, 2, "--mute names harmonics"},
        {{"sound", "--wave", "sine", "-n", "3", "--solo", "400", "--out", "{dir}/s.wav"}, 2, "--solo names harmonics"},
        {{"play", "--wave", "sine", "-n", "3", "--solo", "1-400"}, 2, "--solo names harmonics"},
        {{"play", "--wave", "sine", "-n", "3", "--pitch", "0"}, 2, "--pitch wants a frequency above 0 Hz, not 0"},
        {{"play", "--wave", "sine", "-n", "3", "--pitch", "-220"}, 2, "--pitch wants a frequency above 0 Hz"},
        {{"play", "--wave", "sine", "-n", "3", "--pitch", "nan"}, 2, "--pitch wants a frequency in Hz, not \"nan\""},
        {{"play", "--wave", "sine", "-n", "3", "--pitch", "220Hz"}, 2, "--pitch wants a frequency in Hz"},
        {{"play", "--wave", "sine", "-n", "3", "--pitch", "22050"},
         2,
         "must be below 22050 Hz, half the rate of 44100"},
        {{"sound", "--wave", "sine", "--rate", "400", "-n", "3", "--pitch", "220", "--out", "{dir}/s.wav"},
         2,
         "must be below 200 Hz"},
        {{"sound", "--wave", "sine", "--source", "--pitch", "220", "--out", "{dir}/s.wav"}, 2, "--source has none"},
    };
    for (const StatusCase& c : cases) {
        std::vector<std::string> args;
        std::string shown;
        for (const std::string& arg : c.args) {
            args.push_back(Fill(arg, Dir()));
            shown += arg + " ";
        }
        const auto before = Snapshot(Dir());
        const Result r = RunCli(args);
        SCOPED_TRACE(shown);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Snapshot(Dir()), before) << "the folder changed";
    }
}

// A failing command leaves an existing target as it was and nothing beside it.
TEST_F(CliTest, FailureLeavesNoPartialOutput)
{
    const fs::path folder = Dir() / "out";
    // Folders where the picture and the sound would go.
    fs::create_directories(folder / "taken.png");
    fs::create_directories(folder / "taken.wav");
    std::ofstream(folder / "old.pdf") << "the picture from before";
    std::ofstream(folder / "old.wav") << "the sound from before";
    // The older files are aimed at by runs that fail on the input: start 1999 needs frames up to
    // 2638, text.wav is no sound, and there is no channel 7.
    const std::vector<std::vector<std::string>> failing{
        {"plot", Fixture(), "-n", "3", "--out", folder / "taken.png"},
        {"plot", Fixture(), "-n", "3", "--start", "1999", "--out", folder / "old.pdf"},
        {"plot", TextFile(), "-n", "3", "--out", folder / "old.pdf"},
        {"sound", Fixture(), "-n", "3", "--channel", "7", "--out", folder / "old.wav"},
        {"sound", Fixture(), "-n", "3", "--out", folder / "taken.wav"},
    };
    const auto before = Snapshot(folder);
    for (const auto& args : failing) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 1) << args[0] << " " << args.back() << ": " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Snapshot(folder), before) << args[0] << " " << args.back();
    }
}

// The names in a folder, sorted: what a run may leave there.
std::vector<std::string> Names(const fs::path& dir)
{
    // The directory gives its entries in no set order, so they are sorted to compare with a
    // written list. Names beginning with a dot are included, which is how a leftover temporary is
    // found.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const fs::path& path)
{
    // stat follows a symbolic link, so a link yields the mode of its target. The mask 07777 drops
    // the file type bits, and a failed stat gives 0, which matches none of the modes expected
    // here.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The writing commands, each with the arguments that make a file of the given
// extension; every file they make is larger than WriteLimit.
struct Writer {
    const char* extension;
    // A plain function pointer is enough for the three builders below, as they capture nothing.
    // The label is needed where an extension occurs twice, since GoogleTest refuses two cases of
    // one name: png stays the plot's, spectrogram_png the other's.
    std::vector<std::string> (*args)(const fs::path& fixture, const fs::path& out);
    const char* label = nullptr;  // the case's name where another writer has the same extension
    std::string Name() const { return label ? label : extension; }
    friend void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.Name(); }
};

std::vector<std::string> PlotArgs(const fs::path& fixture, const fs::path& out)
{
    return {"plot", fixture.string(), "-n", "5", "--out", out.string()};
}

std::vector<std::string> SoundArgs(const fs::path& fixture, const fs::path& out)
{
    return {"sound", fixture.string(), "-n", "40", "--seconds", "2", "--out", out.string()};
}

std::vector<std::string> SpectrogramArgs(const fs::path& fixture, const fs::path& out)
{
    return {"spectrogram", fixture.string(), "--out", out.string()};
}

const Writer Writers[] = {
    {"svg", PlotArgs},  {"png", PlotArgs},   {"pdf", PlotArgs},
    {"wav", SoundArgs}, {"flac", SoundArgs}, {"png", SpectrogramArgs, "spectrogram_png"},
};

constexpr rlim_t WriteLimit = 2048;

class CliWriterTest : public CliTest, public ::testing::WithParamInterface<Writer> {
protected:
    // A folder of the case's own, emptied by the fixture's removal.
    fs::path Folder(const std::string& name)
    {
        // Named after the case and the test's purpose, such as spectrogram_png-failing, so the two
        // PNG writers and the tests of one writer do not see each other's files in Names.
        const fs::path folder = Dir() / (GetParam().Name() + "-" + name);
        fs::create_directories(folder);
        return folder;
    }
    std::string File(const std::string& stem) const { return stem + "." + GetParam().extension; }
    std::vector<std::string> Args(const fs::path& out) const { return GetParam().args(Fixture(), out); }
};

// A full disk or the file size limit: exit 1, one line naming the file and the
// cause (no encoder's own line after it), the older file as it was, nothing beside it.
TEST_P(CliWriterTest, FailedWriteIsOneLineAndLeavesTheOlderFile)
{
    const fs::path folder = Folder("failing");
    const fs::path out = folder / File("out");
    // A first run without a limit makes the older file and shows that the command works, so the
    // failure after it can be put down to the limit alone.
    const Result whole = RunCli(Args(out));
    ASSERT_EQ(whole.code, 0) << whole.err;
    ASSERT_GT(fs::file_size(out), WriteLimit) << "the limit must cut the file";
    const std::string before = ReadFile(out);

    RunOptions limited;
    // The write past 2048 bytes must come back as an error the program can report; were the signal
    // SIGXFSZ left at its default, the child would die of it and code would be -1.
    limited.fileSizeLimit = WriteLimit;
    const Result cut = RunCli(Args(out), limited);
    EXPECT_EQ(cut.code, 1);
    EXPECT_EQ(cut.out, "");
    EXPECT_EQ(cut.err, "harmonics-cli: cannot write " + out.string() + ": file too large\n");
    EXPECT_EQ(Names(folder), std::vector<std::string>{File("out")});
    EXPECT_EQ(ReadFile(out), before);

    const fs::path full = folder / File("full");
    // On Linux /dev/full can be opened but answers each write with no space left. The link stands
    // in for a file on a full disk, and it must still be there after the failure, next to the
    // older output.
    fs::create_symlink("/dev/full", full);
    const Result none = RunCli(Args(full));
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "harmonics-cli: cannot write " + full.string() + ": no space left on device\n");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{File("full"), File("out")}));
}

// A replaced file keeps its permissions; a new one has those of the umask; a
// symbolic link is written through, to the file it names, and stays a link.
TEST_P(CliWriterTest, KeepsPermissionsAndWritesThroughLinks)
{
    const fs::path folder = Folder("modes");
    // 0600 is narrower than the 0644 a new file would get under umask 022, so a replacement that
    // forgot to copy the mode would be caught. The underscore is there because private is a
    // keyword.
    const fs::path private_ = folder / File("private");
    std::ofstream(private_) << "old";
    ::chmod(private_.c_str(), 0600);
    const Result replaced = RunCli(Args(private_));
    ASSERT_EQ(replaced.code, 0) << replaced.err;
    EXPECT_EQ(ModeOf(private_), 0600u);
    EXPECT_NE(ReadFile(private_), "old");

    RunOptions masked;
    // A new file starts from 0666; umask 027 takes away group write and everything for others,
    // which leaves 0640.
    masked.umask = 027;
    const fs::path fresh = folder / File("fresh");
    ASSERT_EQ(RunCli(Args(fresh), masked).code, 0);
    EXPECT_EQ(ModeOf(fresh), 0640u);

    fs::create_directory(folder / "elsewhere");
    const fs::path real = folder / "elsewhere" / File("real");
    std::ofstream(real) << "old";
    ::chmod(real.c_str(), 0640);
    const fs::path link = folder / File("link");
    // The target is relative to the folder of the link, not to the working directory, so the
    // program must resolve it from there.
    fs::create_symlink(fs::path("elsewhere") / File("real"), link);
    const Result through = RunCli(Args(link));
    ASSERT_EQ(through.code, 0) << through.err;
    EXPECT_TRUE(fs::is_symlink(link));
    // A whole output landed on the link's target (a PDF's bytes carry the time, so the size is compared).
    EXPECT_EQ(fs::file_size(real), fs::file_size(private_));
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(Names(folder / "elsewhere"), std::vector<std::string>{File("real")});
}

// Any name the file system takes: the temporary's name is the one shortened.
TEST_P(CliWriterTest, LongestNamesAreWritten)
{
    const fs::path folder = Folder("long");
    const std::size_t extension = std::string(GetParam().extension).size() + 1;
    // Linux file systems commonly allow 255 bytes to a name. 255 - 4 = 251 letters and .svg fill
    // that exactly; 245 letters stay below it, but leave just 5 or 6 characters for whatever a
    // temporary's name adds to the file's own.
    for (const std::size_t length : {std::size_t{245}, 255 - extension}) {
        const std::string name = std::string(length, 'a') + "." + GetParam().extension;
        const Result r = RunCli(Args(folder / name));
        EXPECT_EQ(r.code, 0) << length << ": " << r.err;
        EXPECT_EQ(Names(folder), std::vector<std::string>{name});
        fs::remove(folder / name);
    }
}

// Standard output that cannot take the message fails the command.
TEST_P(CliWriterTest, FullStandardOutputIsAnError)
{
    const fs::path folder = Folder("stdout");
    RunOptions full;
    // The output file itself can be written here; only the message has nowhere to go, and the
    // command must still not report success.
    full.standardOutput = QStringLiteral("/dev/full");
    const Result r = RunCli(Args(folder / File("out")), full);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "harmonics-cli: cannot write standard output: no space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Writers, CliWriterTest, ::testing::ValuesIn(Writers),
                         [](const auto& param) { return param.param.Name(); });

TEST_F(CliTest, FullStandardOutputFailsEveryPrintingCommand)
{
    // These commands write no file, so stdout is their whole result. Help and short tables can sit
    // in a buffer until it is flushed, so a program that ignored the result of the last flush
    // would exit with 0.
    const std::vector<std::vector<std::string>> commands{
        {"tables", Fixture()}, {"rebuild", Fixture(), "-n", "3", "--format", "json"}, {"sweep", Fixture()}, {"--help"},
        {"sound", "--help"},
    };
    RunOptions full;
    full.standardOutput = QStringLiteral("/dev/full");
    for (const auto& args : commands) {
        const Result r = RunCli(args, full);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_EQ(r.err, "harmonics-cli: cannot write standard output: no space left on device\n") << args[0];
    }
}

// A run ended by a signal takes its temporary with it.
TEST_F(CliTest, SignalDuringALongSoundLeavesNothing)
{
    const fs::path folder = Dir() / "signalled";
    fs::create_directories(folder);
    // QProcess is used directly here rather than through RunCli, which waits for the end, because
    // the signal must come while the run is busy.
    QProcess process;
    // An hour at 600 kHz: 4.3 GB, far more than the run lives to write.
    process.start(QStringLiteral(HARMONICS_CLI),
                  {QStringLiteral("sound"), QStringLiteral(HARMONICS_DEMO_SOUND), QStringLiteral("--classic"),
                   QStringLiteral("--rate"), QStringLiteral("600000"), QStringLiteral("-n"), QStringLiteral("5"),
                   QStringLiteral("--seconds"), QStringLiteral("3600"), QStringLiteral("--out"),
                   QString::fromStdString((folder / "long.wav").string())});
    ASSERT_TRUE(process.waitForStarted());
    // The clock is steady, so a change of the system time does not affect the wait. The loop ends
    // at the first sight of the temporary, after 60 s, or when the run is over, so a program that
    // fails at once does not cost the full minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool temporary = false;
    while (!temporary && std::chrono::steady_clock::now() < deadline && process.state() == QProcess::Running) {
        // The prefix matches a hidden name made from the target's, whatever its ending, so the
        // test does not depend on how the ending is chosen.
        for (const std::string& name : Names(folder))
            temporary = temporary || name.starts_with(".long.wav.");
        if (!temporary)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(temporary) << "the temporary never showed";
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        FAIL() << "SIGTERM did not end the run";
    }
    // Qt reports a process ended by a signal as CrashExit. So the program must clean up and then
    // die of SIGTERM itself, as a shell or a supervisor expects, instead of leaving with an exit
    // code.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(Names(folder).empty());
}

// Variables that put a child under a Russian locale (decimal comma): the
// system's own, or one compiled for the test into dir. Empty when neither can be had.
std::vector<std::pair<QString, QString>> RussianLocale(const fs::path& dir)
{
    QProcess list;
    list.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    // glibc lists the locale as ru_RU.utf8 but also accepts the spelling ru_RU.UTF-8 in LC_ALL,
    // which is why the two texts differ.
    if (list.waitForFinished(30000) && list.readAllStandardOutput().contains("ru_RU.utf8"))
        return {{QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8")}};
    QProcess make;
    make.start(QStringLiteral("localedef"),
               {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                QString::fromStdString((dir / "ru_RU.UTF-8").string())});
    // A locale that did not compile cleanly is treated as none; the caller then skips its test
    // instead of running it under the C locale and passing for nothing.
    if (!make.waitForFinished(120000) || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0)
        return {};
    return {{QStringLiteral("LOCPATH"), QString::fromStdString(dir.string())},
            {QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8")}};
}

// Every output prints its numbers with a point, whatever the locale.
TEST_F(CliTest, NumbersIgnoreTheLocale)
{
    const fs::path locales = Dir() / "locales";
    fs::create_directories(locales);
    const auto russian = RussianLocale(locales);
    if (russian.empty())
        GTEST_SKIP() << "no ru_RU.UTF-8 locale, and localedef could not make one";
    const fs::path out = Dir() / "locale-out";
    fs::create_directories(out);
    const std::vector<std::vector<std::string>> commands{
        {"plot", Fixture(), "-n", "7", "--out", (out / "plot.svg").string()},
        {"sound", Fixture(), "-n", "7", "--seconds", "0.25", "--out", (out / "sound.wav").string()},
        {"tables", Fixture(), "--format", "json"},
        {"sweep", Fixture()},
    };
    RunOptions plain;
    plain.environment = {{QStringLiteral("LC_ALL"), QStringLiteral("C")}};
    RunOptions localized;
    localized.environment = russian;
    for (const auto& args : commands) {
        const Result c = RunCli(args, plain);
        const Result ru = RunCli(args, localized);
        ASSERT_EQ(ru.code, 0) << args[0] << ": " << ru.err;
        EXPECT_EQ(ru.err, "") << args[0];
        EXPECT_EQ(ru.out, c.out) << args[0];
    }
    // Equal texts could both lack a number, so the plot's message is searched for an RMS error
    // with a point before its one decimal.
    const Result plot = RunCli(commands[0], localized);
    EXPECT_TRUE(QString::fromStdString(plot.out).contains(QRegularExpression(QStringLiteral("RMS error \\d+\\.\\d, "))))
        << plot.out;
}

}  // namespace
