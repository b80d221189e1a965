// The document's rules with no toolkit and no threads: its reads wait in a
// queue until the test runs them, so that requests made meanwhile can be seen
// merging, and each rule is checked against the core's own result.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/decomposition.h"
#include "analysis/resynthesis.h"
#include "analysis/wave.h"
#include "audio/sound_file.h"
#include "document/components.h"
#include "document/document.h"
#include "document/edit_rule.h"
#include "document/table_marks.h"
#include "tests/support/fixtures.h"

namespace {

using analysis::Order;
using analysis::SampleBlock;
using document::Change;
using document::Changes;
using document::Document;
using document::SourceKind;

constexpr int Rate = 8000;
constexpr int Channels = 2;
constexpr std::int64_t Frames = 6400;

// Reads wait until the test runs them, one at a time, in the order asked.
class SteppedReader : public document::Reader {
public:
    void Start(document::ReadRequest request, Done done) override
    {
        waiting_.emplace_back(std::move(request), std::move(done));
    }
    std::size_t Waiting() const { return waiting_.size(); }
    const document::ReadRequest& Next() const { return waiting_.front().first; }
    // Runs the oldest read and answers it; false when none waits.
    bool RunNext()
    {
        if (waiting_.empty())
            return false;
        auto [request, done] = std::move(waiting_.front());
        waiting_.pop_front();
        ++ran_;
        done(document::Read(std::move(request)));
        return true;
    }
    void RunAll()
    {
        while (RunNext()) {
        }
    }
    int Ran() const { return ran_; }

private:
    std::deque<std::pair<document::ReadRequest, Done>> waiting_;
    int ran_ = 0;
};

class Recorder : public document::Observer {
public:
    void Changed(Changes changes) override { changes_.push_back(changes); }
    void OpenFailed(const std::filesystem::path& path, const std::string& message) override
    {
        failures.push_back(path.string() + ": " + message);
    }
    void ReadFailed(const std::string& message) override { failures.push_back(message); }
    void ShapingReset() override { ++shapingResets; }
    void Idle() override { ++idle; }

    // The notifications since the last call.
    std::vector<Changes> Take() { return std::exchange(changes_, {}); }

    std::vector<std::string> failures;
    int shapingResets = 0;
    int idle = 0;

private:
    std::vector<Changes> changes_;
};

// Two channels of sinusoids of unlike strengths, a different mix on each, so that no two stretches are alike.
std::vector<std::int16_t> FixtureValues()
{
    std::vector<std::int16_t> values;
    for (std::int64_t frame = 0; frame < Frames; ++frame) {
        const double t = static_cast<double>(frame) / Rate;
        values.push_back(static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * M_PI * 220 * t) +
                                                               3000 * std::sin(2 * M_PI * 660 * t + 0.3) +
                                                               static_cast<double>(frame % 97) * 10)));
        values.push_back(static_cast<std::int16_t>(std::lround(4000 * std::cos(2 * M_PI * 125 * t))));
    }
    return values;
}

SampleBlock BlockOf(const std::filesystem::path& path, std::int64_t start, int channel)
{
    audio::SoundFile file(path);
    return file.ReadBlock(start, channel);
}

// The rebuild from entries 1..n of the analysed table in harmonic order, each
// switched-off harmonic's coefficients zero and each edit written in: the
// rebuild a front end must show for that shaping.
SampleBlock RebuildOfChangedTable(const SampleBlock& source, const analysis::Shaping& shaping, int n)
{
    analysis::Decomposition analysed;
    analysis::Decompose(source, analysed);
    analysis::SpectrumTables table = analysed.analysed;
    analysis::ApplyEdits(shaping, table);
    // In harmonic order entry h is harmonic h.
    // Only entries 0..320 are harmonics a switch can name; the rest of the
    // table never reaches a rebuild.
    for (int h = 0; h < analysis::HarmonicCount; ++h)
        if (!shaping.switches.Uses(h))
            table.CosCoef[static_cast<std::size_t>(h)] = table.SinCoef[static_cast<std::size_t>(h)] = 0.0F;
    SampleBlock rebuilt;
    analysis::Resynthesize(table, n, rebuilt);
    return rebuilt;
}

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures::WriteShorts(path_, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Channels, Rate, FixtureValues());
    }

    // Opens the fixture and answers every read.
    void Open()
    {
        document_.Open(path_);
        reader_.RunAll();
        ASSERT_TRUE(document_.State().HasFile());
        recorder_.Take();
    }

    fixtures::TempDir dir_;
    std::filesystem::path path_ = dir_ / "fixture.wav";
    SteppedReader reader_;
    Recorder recorder_;
    Document document_{reader_, recorder_};
};

TEST_F(DocumentTest, OpenShowsTheFirstStretchOnceRead)
{
    const document::Session& state = document_.State();
    document_.Open(path_);
    EXPECT_TRUE(document_.Busy());
    EXPECT_FALSE(state.IsOpen());
    EXPECT_TRUE(recorder_.Take().empty());

    reader_.RunAll();
    EXPECT_FALSE(document_.Busy());
    ASSERT_TRUE(state.IsOpen());
    EXPECT_EQ(state.Path(), path_);
    EXPECT_EQ(state.Info().rate, Rate);
    EXPECT_EQ(state.Start(), 0);
    EXPECT_EQ(state.Channel(), 1);
    EXPECT_EQ(state.Kind(), SourceKind::File);
    EXPECT_EQ(state.Source(), BlockOf(path_, 0, 1));
    EXPECT_EQ(recorder_.Take(),
              std::vector<Changes>{Change::File | Change::Channel | Change::Stretch | Change::Samples});
    EXPECT_EQ(recorder_.idle, 1);
}

TEST_F(DocumentTest, AFileThatCannotBeUsedLeavesTheOneShown)
{
    Open();
    document_.Open(dir_ / "missing.wav");
    reader_.RunAll();
    ASSERT_EQ(recorder_.failures.size(), 1U);
    EXPECT_NE(recorder_.failures[0].find("missing.wav: "), std::string::npos);
    EXPECT_GT(recorder_.failures[0].size(), (dir_ / "missing.wav: ").string().size()) << "a reason is given";
    EXPECT_EQ(document_.State().Path(), path_);
    EXPECT_TRUE(recorder_.Take().empty());
}

// A drag asks for many positions while one is read: the one being read is
// shown, then only the latest of the rest is read.
TEST_F(DocumentTest, ADragsRequestsMergeAndTheLatestWins)
{
    Open();
    const int readsBefore = reader_.Ran();
    document_.SetStart(100);
    for (const std::int64_t start : {200, 300, 400})
        document_.SetStart(start);
    document_.MoveStretchBy(5);
    EXPECT_EQ(document_.RequestedStart(), 405);
    EXPECT_EQ(reader_.Waiting(), 1U) << "one read at a time";

    reader_.RunNext();
    EXPECT_EQ(document_.State().Start(), 100);
    EXPECT_EQ(recorder_.Take(), std::vector<Changes>{Change::Stretch | Change::Samples});
    ASSERT_EQ(reader_.Waiting(), 1U);
    EXPECT_EQ(reader_.Next().start, 405);
    reader_.RunAll();
    EXPECT_EQ(reader_.Ran() - readsBefore, 2);
    EXPECT_EQ(document_.State().Start(), 405);
    EXPECT_EQ(document_.State().Source(), BlockOf(path_, 405, 1));
}

TEST_F(DocumentTest, StartIsClampedAndAChannelTheFileLacksIgnored)
{
    Open();
    struct Row {
        std::int64_t start;
        int channel;
        std::int64_t shownStart;
        int shownChannel;
        Changes changes;
    };
    const std::int64_t last = Frames - analysis::SampleCount;
    for (const Row& row :
         {Row{-50, 1, 0, 1, Change::Stretch | Change::Samples},
          Row{Frames * 2, 2, last, 2, Change::Channel | Change::Stretch | Change::Samples},
          Row{10, 3, 10, 2, Change::Stretch | Change::Samples},
          Row{10, audio::MixChannel, 10, audio::MixChannel, Change::Channel | Change::Stretch | Change::Samples}}) {
        document_.SetStretch(row.start, row.channel);
        reader_.RunAll();
        EXPECT_EQ(document_.State().Start(), row.shownStart);
        EXPECT_EQ(document_.State().Channel(), row.shownChannel);
        EXPECT_EQ(recorder_.Take(), std::vector<Changes>{row.changes}) << row.start << " " << row.channel;
    }
    EXPECT_EQ(document_.State().Source(), BlockOf(path_, 10, audio::MixChannel));
}

// Another file asked for: positions asked of the file shown are dropped.
TEST_F(DocumentTest, OpeningDropsThePositionsOfTheFileBefore)
{
    Open();
    document_.SetStart(640);
    document_.Open(path_);
    document_.SetStart(1280);  // still of the file shown: kept until the open's answer makes it stale
    reader_.RunAll();
    EXPECT_EQ(document_.State().Start(), 0);
    EXPECT_EQ(document_.RequestedStart(), 0);
}

// Switches and edits belong to the harmonics of the file shown: a move keeps
// them, another file starts without them, said only when there were any.
TEST_F(DocumentTest, AnotherFileStartsWithoutSwitchesOrEdits)
{
    Open();
    const document::Session& state = document_.State();
    document_.SwitchHarmonics({2}, Document::Switch::Mute);
    ASSERT_TRUE(document_.SetEdit(3, {100.0, 30.0}));
    const analysis::Shaping shaped = state.Shaping();
    document_.SetStart(640);
    reader_.RunAll();
    EXPECT_EQ(state.Shaping(), shaped);
    EXPECT_EQ(recorder_.shapingResets, 0);

    document_.Open(path_);
    EXPECT_EQ(reader_.Next().shaping, analysis::Shaping{}) << "the open reads the file unshaped";
    EXPECT_EQ(state.Shaping(), shaped) << "kept until the open is answered";
    reader_.RunAll();
    EXPECT_EQ(state.Shaping(), analysis::Shaping{});
    EXPECT_EQ(state.Rebuild(), RebuildOfChangedTable(state.Source(), {}, state.N()));
    EXPECT_EQ(recorder_.shapingResets, 1);

    document_.Open(path_);
    reader_.RunAll();
    EXPECT_EQ(recorder_.shapingResets, 1) << "nothing was reset";
}

TEST_F(DocumentTest, NAndOrderPickFromTheSweep)
{
    document_.SetN(30);
    EXPECT_TRUE(recorder_.Take().empty()) << "nothing shown, nothing to change";
    Open();
    const document::Session& state = document_.State();
    for (const auto& [n, shown] : {std::pair{30, 30}, std::pair{0, 1}, std::pair{400, 320}}) {
        document_.SetN(n);
        EXPECT_EQ(state.N(), shown);
    }
    document_.SetOrder(Order::ByAmplitude);
    document_.SetN(12);
    EXPECT_EQ(recorder_.Take(), (std::vector<Changes>{Change::N, Change::N, Change::N, Change::Order, Change::N}));
    SampleBlock rebuilt;
    analysis::SpectrumTables tables;
    analysis::AnalyzeOrderRebuild(state.Source(), Order::ByAmplitude, 12, tables, rebuilt);
    EXPECT_EQ(state.Rebuild(), rebuilt);
    EXPECT_EQ(state.Tables().Harmonic, tables.Harmonic);
    EXPECT_EQ(reader_.Ran(), 1) << "N and order read nothing";
}

// Switches and edits, one after another: each time the rebuild is the one
// from the analysed table with those entries changed.
TEST_F(DocumentTest, SwitchesAndEditsRebuildFromTheChangedTable)
{
    Open();
    const document::Session& state = document_.State();
    document_.SetN(40);
    recorder_.Take();
    using Switch = Document::Switch;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void(analysis::Shaping&)> expect;
    };
    const Step steps[] = {
        {"mute 1", [&] { document_.SwitchHarmonics({1}, Switch::Mute); },
         [](analysis::Shaping& s) { s.switches.muted[1] = true; }},
        {"mute 1 and 3 (one was off: both on)",
         [&] {
             document_.SwitchHarmonics({1, 3}, Switch::Mute);
         },
         [](analysis::Shaping& s) { s.switches.muted[3] = true; }},
        {"mute 1 and 3 again: both off",
         [&] {
             document_.SwitchHarmonics({3, 1, 999, -1}, Switch::Mute);
         },
         [](analysis::Shaping& s) { s.switches.muted = {}; }},
        {"solo 2 and 5",
         [&] {
             document_.SwitchHarmonics({2, 5}, Switch::Solo);
         },
         [](analysis::Shaping& s) { s.switches.soloed[2] = s.switches.soloed[5] = true; }},
        {"edit 5",
         [&] {
             EXPECT_TRUE(document_.SetEdit(5, {12000.0, 45.0}));
         },
         [](analysis::Shaping& s) {
             s.edits[5] = analysis::Edit{12000.0, 45.0};
         }},
        {"an edit out of range is refused",
         [&] {
             EXPECT_FALSE(document_.SetEdit(7, {-1.0, 0.0}));
         },
         [](analysis::Shaping&) {}},
        {"an amplitude past the loudest an edit may set is refused",
         [&] {
             EXPECT_FALSE(document_.SetEdit(7, {std::nextafter(document::MaxEditAmplitude, HUGE_VAL), 0.0}));
         },
         [](analysis::Shaping&) {}},
        {"a phase that is not a number is refused",
         [&] {
             EXPECT_FALSE(document_.SetEdit(7, {1.0, std::nan("")}));
         },
         [](analysis::Shaping&) {}},
        {"a harmonic out of range is refused",
         [&] {
             EXPECT_FALSE(document_.SetEdit(321, {1.0, 0.0}));
         },
         [](analysis::Shaping&) {}},
        {"unsolo 2 and 5",
         [&] {
             document_.SwitchHarmonics({2, 5}, Switch::Solo);
         },
         [](analysis::Shaping& s) { s.switches.soloed = {}; }},
        {"mute the mean term", [&] { document_.SwitchHarmonics({0}, Switch::Mute); },
         [](analysis::Shaping& s) { s.switches.muted[0] = true; }},
        {"reset edits keeps the switches", [&] { document_.ResetEdits(); }, [](analysis::Shaping& s) { s.edits = {}; }},
    };
    analysis::Shaping expected;
    for (const Step& step : steps) {
        const analysis::Shaping before = expected;
        step.act();
        step.expect(expected);
        EXPECT_EQ(state.Shaping(), expected) << step.what;
        EXPECT_EQ(state.Rebuild(), RebuildOfChangedTable(state.Source(), expected, 40)) << step.what;
        const std::vector<Changes> changes = recorder_.Take();
        EXPECT_EQ(changes, before == expected ? std::vector<Changes>{} : std::vector<Changes>{Change::Shaping})
            << step.what;
    }
}

// A switch made while a stretch is read holds for the stretch when it arrives.
TEST_F(DocumentTest, AStretchReadDuringASwitchArrivesSwitched)
{
    Open();
    document_.SetStart(1000);
    document_.SwitchHarmonics({2}, Document::Switch::Mute);
    reader_.RunAll();
    analysis::Shaping muted;
    muted.switches.muted[2] = true;
    EXPECT_EQ(document_.State().Decomposition().shaping, muted);
    EXPECT_EQ(document_.State().Rebuild(), RebuildOfChangedTable(BlockOf(path_, 1000, 1), muted, document::DefaultN));
}

TEST_F(DocumentTest, AWaveTakesTheRateInUseAndAStretchMakesTheFileTheSourceAgain)
{
    const document::Session& state = document_.State();
    analysis::WaveParameters wave;
    wave.shape = analysis::WaveShape::Sawtooth;
    wave.cycles = 3.5;
    EXPECT_TRUE(document_.SetWave(wave));
    EXPECT_EQ(state.Rate(), document::DefaultSignalRate);
    EXPECT_EQ(state.Source(), analysis::MakeWave(wave));
    analysis::WaveParameters bad = wave;
    bad.cycles = 0;
    EXPECT_FALSE(document_.SetWave(bad));
    EXPECT_EQ(state.Wave().cycles, 3.5);
    EXPECT_EQ(recorder_.Take(), std::vector<Changes>{Change::Samples});

    Open();
    EXPECT_EQ(state.Kind(), SourceKind::File);
    document_.SetSourceKind(SourceKind::Wave);
    EXPECT_EQ(state.Rate(), Rate);
    EXPECT_EQ(state.Source(), analysis::MakeWave(wave));
    document_.SetStart(640);
    reader_.RunAll();
    EXPECT_EQ(state.Kind(), SourceKind::File);
    EXPECT_EQ(state.Source(), BlockOf(path_, 640, 1));
}

// Strokes undo and redo one at a time, and the steps stay with the drawing
// while the file is shown in between.
TEST_F(DocumentTest, StrokesUndoAndRedoAcrossASourceChange)
{
    Open();
    const document::Session& state = document_.State();
    const SampleBlock file = state.Source();
    document_.BeginStroke({10, 1000});
    document_.ContinueStroke({20, 2000});
    document_.EndStroke();
    EXPECT_EQ(state.Kind(), SourceKind::Drawn);
    const SampleBlock stroke = state.Source();
    SampleBlock want = file;
    document::DrawSegment(want, {10, 1000}, {10, 1000});
    document::DrawSegment(want, {10, 1000}, {20, 2000});
    EXPECT_EQ(stroke, want);
    EXPECT_EQ(state.Rate(), Rate);

    // The file again, at another stretch: the drawing waits with its steps.
    document_.SetStart(2000);
    reader_.RunAll();
    EXPECT_EQ(state.Kind(), SourceKind::File);
    EXPECT_TRUE(document_.Drawing().CanUndo());

    document_.UndoDrawing();
    EXPECT_EQ(state.Kind(), SourceKind::Drawn);
    EXPECT_EQ(state.Source(), file) << "before the stroke: the stretch it was drawn on";
    EXPECT_FALSE(document_.Drawing().CanUndo());
    document_.RedoDrawing();
    EXPECT_EQ(state.Source(), stroke);
    document_.ClearDrawing();
    EXPECT_EQ(state.Source(), SampleBlock{});
    document_.UndoDrawing();
    EXPECT_EQ(state.Source(), stroke);

    document_.SetSourceKind(SourceKind::File);
    EXPECT_EQ(state.Source(), BlockOf(path_, 2000, 1));
    document_.SetSourceKind(SourceKind::Drawn);
    EXPECT_EQ(state.Source(), stroke);
}

TEST_F(DocumentTest, DrawnBeforeAnyStrokeStartsFromWhatIsShown)
{
    Open();
    const SampleBlock file = document_.State().Source();
    document_.SetSourceKind(SourceKind::Drawn);
    EXPECT_EQ(document_.State().Source(), file);
    EXPECT_FALSE(document_.Drawing().CanUndo());
    document_.SetSourceKind(SourceKind::File);
    EXPECT_EQ(recorder_.Take(), (std::vector<Changes>{Change::Samples, Change::Samples}));
    document_.SetSourceKind(SourceKind::File);
    EXPECT_TRUE(recorder_.Take().empty()) << "already the file";
}

// The components with the mean term add up to the rebuild shown, under a
// mute and under a solo (which lets entries past N in and leaves the mean out).
TEST_F(DocumentTest, ComponentsAddUpToTheRebuild)
{
    Open();
    const document::Session& state = document_.State();
    document_.SetN(8);
    document_.SwitchHarmonics({2}, Document::Switch::Mute);
    for (const bool solo : {false, true}) {
        if (solo)
            document_.SwitchHarmonics({1, 30}, Document::Switch::Solo);
        const std::vector<document::Component> components =
            document::RebuildComponents(state.Tables(), state.N(), state.Shaping().switches, analysis::HighestHarmonic);
        std::vector<int> entries;
        for (const document::Component& component : components)
            entries.push_back(component.entry);
        EXPECT_EQ(entries, solo ? std::vector<int>({1, 30}) : std::vector<int>({1, 3, 4, 5, 6, 7, 8}));
        // The mean term is harmonic 0: left out too by a solo of others.
        analysis::SpectrumTables meanOnly;
        if (state.Shaping().switches.Uses(0))
            meanOnly.CosCoef[0] = state.Tables().CosCoef[0];
        SampleBlock sum;
        analysis::Resynthesize(meanOnly, 1, sum);
        for (int j = 1; j <= analysis::SampleCount; ++j) {
            int total = sum[j];
            for (const document::Component& component : components)
                total += component.terms[j];
            sum[j] = static_cast<std::int16_t>(total);  // the fixture stays well inside 16 bits
        }
        EXPECT_EQ(sum, state.Rebuild()) << (solo ? "solo" : "mute");
    }
}

// Points gathered while a step was decomposed are drawn as one by one would
// draw them, in one change; points outside a stroke change nothing.
TEST_F(DocumentTest, PointsGatheredDrawAsOneByOneInOneChange)
{
    Open();
    const std::vector<document::DrawPoint> points{{40, -3000}, {25, 7000}, {600, 12000}, {640, -40000}};
    document::DrawnSignal alone;
    alone.BeginStroke(document_.State().Source(), {10, 500});
    for (const document::DrawPoint point : points)
        alone.ContinueStroke(point);

    document_.BeginStroke({10, 500});
    recorder_.Take();
    document_.ContinueStroke(points);
    EXPECT_EQ(recorder_.Take(), std::vector<Changes>{Change::Samples});
    EXPECT_EQ(document_.State().Source(), alone.Samples());
    document_.EndStroke();
    document_.ContinueStroke(points);
    EXPECT_TRUE(recorder_.Take().empty()) << "no stroke under way";
}

// The table shades entries 0..N and greys those whose harmonic the switches
// leave out, by amplitude too (where entry and harmonic differ).
TEST_F(DocumentTest, TableShadesTheEntriesUpToNAndGreysTheOnesLeftOut)
{
    Open();
    const document::Session& state = document_.State();
    document_.SetN(5);
    document_.SwitchHarmonics({3}, Document::Switch::Mute);
    struct Case {
        int entry;
        document::TableMarks marks;
    };
    for (const Case& c : std::vector<Case>{{0, {true, false}},
                                           {3, {true, true}},
                                           {5, {true, false}},
                                           {6, {false, false}},
                                           {320, {false, false}},
                                           {-1, {}},
                                           {321, {}}})
        EXPECT_EQ(document::TableMarksOf(state.Tables(), state.N(), state.Shaping().switches, c.entry), c.marks)
            << "entry " << c.entry;

    // A solo greys every other harmonic, the mean term too; the shading stays 0..N.
    document_.SwitchHarmonics({7}, Document::Switch::Solo);
    document_.SetOrder(Order::ByAmplitude);
    for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
        const float harmonic = state.Tables().Harmonic[static_cast<std::size_t>(entry)];
        EXPECT_EQ(document::TableMarksOf(state.Tables(), state.N(), state.Shaping().switches, entry),
                  (document::TableMarks{entry <= 5, harmonic != 7.0F}))
            << "entry " << entry;
    }
}

}  // namespace

// Each preset is a wave of one cycle at the default amplitude, rebuilt from
// N = 1 and shown with harmonics 1..16, in one notification.
TEST_F(DocumentTest, PresetsShowAWaveOfOneCycleFromTheFundamental)
{
    const document::Session& state = document_.State();
    const struct {
        Document::Preset preset;
        analysis::WaveShape shape;
    } cases[] = {{Document::Preset::Sine, analysis::WaveShape::Sine},
                 {Document::Preset::Square, analysis::WaveShape::Square},
                 {Document::Preset::Triangle, analysis::WaveShape::Triangle},
                 {Document::Preset::Sawtooth, analysis::WaveShape::Sawtooth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(analysis::WaveName(c.shape)));
        document_.SetN(40);
        document_.SetHarmonicView({1, 320});
        recorder_.Take();
        document_.ApplyPreset(c.preset);
        analysis::WaveParameters wave;
        wave.shape = c.shape;
        wave.cycles = 1.0;
        EXPECT_EQ(state.Kind(), SourceKind::Wave);
        EXPECT_EQ(state.Source(), analysis::MakeWave(wave));
        EXPECT_EQ(state.N(), 1);
        EXPECT_EQ(state.HarmonicView(), (document::HarmonicSpan{1, 16}));
        EXPECT_EQ(recorder_.Take(), std::vector<Changes>{Change::Samples | Change::N | Change::HarmonicView});
    }
}

// A wave asked for without parameters has one cycle; Build it up keeps what
// is shown (a file here) and starts its rebuild again from N = 1.
TEST_F(DocumentTest, ANewWaveHasOneCycleAndBuildItUpKeepsTheSource)
{
    const document::Session& state = document_.State();
    document_.ApplyPreset(Document::Preset::BuildItUp);
    analysis::WaveParameters square;
    square.cycles = 1.0;
    EXPECT_EQ(state.Source(), analysis::MakeWave(square)) << "nothing shown: a square";

    Open();
    document_.SetSourceKind(SourceKind::Wave);
    EXPECT_EQ(state.Wave().cycles, 1.0);
    document_.SetStart(640);
    reader_.RunAll();
    document_.SetN(30);
    recorder_.Take();
    document_.ApplyPreset(Document::Preset::BuildItUp);
    EXPECT_EQ(state.Kind(), SourceKind::File);
    EXPECT_EQ(state.Source(), BlockOf(path_, 640, 1));
    EXPECT_EQ(state.N(), 1);
    EXPECT_EQ(state.HarmonicView(), (document::HarmonicSpan{1, 16}));
    EXPECT_EQ(recorder_.Take(), std::vector<Changes>{Change::N | Change::HarmonicView});
}

// Adding a harmonic steps N to the next harmonic the wave has: a square's
// odd ones, every one of a sawtooth, past a muted one; removing steps back
// down to 1. The reference picks the harmonics whose amplitude, sqrt(C^2 + S^2)
// of the analysis in harmonic order, is half a sample value or more.
TEST_F(DocumentTest, AddingAHarmonicStepsThroughTheHarmonicsTheWaveHas)
{
    const document::Session& state = document_.State();
    const struct {
        Document::Preset preset;
        std::vector<int> muted;
    } cases[] = {{Document::Preset::Square, {}},
                 {Document::Preset::Square, {3, 9}},
                 {Document::Preset::Sawtooth, {}},
                 {Document::Preset::Triangle, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        document_.SwitchHarmonics(c.muted, Document::Switch::Mute);
        document_.ApplyPreset(c.preset);
        analysis::Decomposition plain;
        analysis::Decompose(state.Source(), plain);
        std::vector<int> expected{1};
        for (int h = 2; h <= 24; ++h) {
            const double c2 = plain.analysed.CosCoef[h], s2 = plain.analysed.SinCoef[h];
            const bool muted = std::find(c.muted.begin(), c.muted.end(), h) != c.muted.end();
            if (!muted && std::sqrt(c2 * c2 + s2 * s2) >= 0.5)
                expected.push_back(h);
        }
        std::vector<int> up{state.N()};
        while (state.N() < 24 && document_.AddHarmonic())
            up.push_back(state.N());
        if (up.back() > 24)
            up.pop_back();
        EXPECT_EQ(up, expected);
        std::vector<int> down{state.N()};
        while (document_.RemoveHarmonic())
            down.push_back(state.N());
        EXPECT_EQ(state.N(), 1);
        EXPECT_FALSE(document_.RemoveHarmonic());
        if (c.muted.empty() && c.preset == Document::Preset::Square) {
            EXPECT_EQ(expected, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}));
        }
        if (c.preset == Document::Preset::Sawtooth) {
            EXPECT_EQ(expected.size(), 24U) << "a sawtooth has every harmonic";
        }
        document_.SwitchHarmonics(c.muted, Document::Switch::Mute);  // off again
    }
}

// The error as a share of the signal: the rebuild's RMS error over the 640
// samples' RMS, none for silence.
TEST_F(DocumentTest, TheErrorIsAShareOfTheSignal)
{
    const document::Session& state = document_.State();
    EXPECT_FALSE(state.ErrorShare().has_value()) << "nothing shown";
    Open();
    for (int n : {1, 5, 40}) {
        document_.SetN(n);
        const SampleBlock source = state.Source();
        const SampleBlock rebuilt = state.Rebuild();
        double errorSum = 0.0, signalSum = 0.0;
        for (int j = 1; j <= analysis::SampleCount; ++j) {
            const double e = static_cast<double>(source[j]) - rebuilt[j];
            errorSum += e * e;
            signalSum += static_cast<double>(source[j]) * source[j];
        }
        ASSERT_TRUE(state.ErrorShare().has_value());
        EXPECT_NEAR(*state.ErrorShare(), std::sqrt(errorSum / signalSum), 1e-12) << "N = " << n;
    }
    document_.SetWave({analysis::WaveShape::Sine, 1.0, 1});
    document_.ClearDrawing();
    EXPECT_FALSE(state.ErrorShare().has_value()) << "a silent drawing";
}
