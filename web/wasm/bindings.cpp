// The page's window onto the exploration: plain C functions over one
// document::Document, called from the page's worker. The page reads sound
// files itself and answers the document's reads from those frames; every rule
// of the exploration is the document's. Blocks and tables cross as views of
// this module's memory.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/constants.h"
#include "analysis/decomposition.h"
#include "analysis/note_name.h"
#include "analysis/wave.h"
#include "audio/frames.h"
#include "document/components.h"
#include "document/document.h"
#include "report/export.h"
#include "report/number_text.h"

namespace {

// The sound file the page has read, as 16-bit frames.
struct PageFile {
    std::filesystem::path name;
    audio::SoundInfo info;
    std::vector<std::int16_t> frames;  // interleaved
};

// Reads wait here until the worker runs them, so that requests made meanwhile
// are merged by the document, the latest winning.
class PageReader : public document::Reader {
public:
    explicit PageReader(const PageFile& file) : file_(file) {}

    void Start(document::ReadRequest request, Done done) override
    {
        waiting_.emplace(std::move(request), std::move(done));
    }
    bool Waiting() const { return waiting_.has_value(); }

    // Answers the waiting read (which may ask for the next).
    void RunWaiting()
    {
        auto [request, done] = std::move(*waiting_);
        waiting_.reset();
        done(Read(std::move(request)));
    }

private:
    document::ReadResult Read(document::ReadRequest request) const
    {
        document::ReadResult result;
        const std::int64_t start = request.open ? 0 : request.start;
        const int channel = request.open ? 1 : request.channel;
        if (file_.info.frames < analysis::SampleCount) {
            result.error =
                file_.name.string() + " holds " + std::to_string(file_.info.frames) + " frames; 640 are needed";
        } else {
            auto stretch = std::make_shared<document::Stretch>();
            stretch->path = file_.name;
            stretch->info = file_.info;
            stretch->start = std::clamp<std::int64_t>(start, 0, document::LastStartOf(file_.info));
            stretch->channel = channel;
            analysis::SampleBlock block;
            const auto channels = static_cast<std::size_t>(file_.info.channels);
            for (int j = 1; j <= analysis::SampleCount; ++j)
                block[j] = audio::detail::ValueOf(
                    file_.frames.data() + (static_cast<std::size_t>(stretch->start) + j - 1) * channels,
                    file_.info.channels, channel);
            analysis::Decompose(block, request.shaping, stretch->decomposition);
            result.stretch = std::move(stretch);
        }
        result.request = std::move(request);
        return result;
    }

    const PageFile& file_;
    std::optional<std::pair<document::ReadRequest, Done>> waiting_;
};

// Gathers what changed until the worker takes it.
class PageObserver : public document::Observer {
public:
    void Changed(document::Changes changes) override { changes_ |= changes; }
    void OpenFailed(const std::filesystem::path& path, const std::string& message) override
    {
        failure_ = path.string() + ": " + message;
    }
    // Another file dropped the switches: the page's table and views follow them.
    void ShapingReset() override { changes_ |= document::Change::Shaping; }
    void ReadFailed(const std::string& message) override { failure_ = message; }

    document::Changes TakeChanges() { return std::exchange(changes_, {}); }
    std::string TakeFailure() { return std::exchange(failure_, {}); }

private:
    document::Changes changes_;
    std::string failure_;
};

struct Page {
    PageFile file;
    PageReader reader{file};
    PageObserver observer;
    document::Document document{reader, observer};
    std::array<std::int16_t, analysis::SampleCount> block{};
    std::vector<double> sweep;
    std::vector<std::int16_t> components;
    std::string text;  // the last text handed out
};

Page& Current()
{
    static Page page;
    return page;
}

const document::Session& State()
{
    return Current().document.State();
}

const char* Hand(std::string text)
{
    Current().text = std::move(text);
    return Current().text.c_str();
}

const std::int16_t* HandBlock(const analysis::SampleBlock& block)
{
    Page& page = Current();
    std::copy(block.begin(), block.end(), page.block.begin());
    return page.block.data();
}

analysis::Order OrderOf(int order)
{
    return order == 1 ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic;
}

}  // namespace

extern "C" {

// Room for a whole file's frames; the page writes them in, then opens it.
EMSCRIPTEN_KEEPALIVE std::int16_t* hw_file_frames(double frames, int channels)
{
    PageFile& file = Current().file;
    file.frames.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0);
    file.info.frames = static_cast<std::int64_t>(frames);
    file.info.channels = channels;
    return file.frames.data();
}

// The frames written in become the open file, called name, at rate.
EMSCRIPTEN_KEEPALIVE void hw_open(const char* name, int rate, const char* format)
{
    Page& page = Current();
    page.file.name = name;
    page.file.info.rate = rate;
    page.file.info.format = format;
    page.document.Open(page.file.name);
}

EMSCRIPTEN_KEEPALIVE void hw_set_stretch(double start, int channel)
{
    Current().document.SetStretch(static_cast<std::int64_t>(start), channel);
}
EMSCRIPTEN_KEEPALIVE void hw_set_n(int n)
{
    Current().document.SetN(n);
}
EMSCRIPTEN_KEEPALIVE void hw_set_order(int order)
{
    Current().document.SetOrder(OrderOf(order));
}
// 0 the file, 1 the wave, 2 the drawing.
EMSCRIPTEN_KEEPALIVE void hw_set_source(int kind)
{
    Current().document.SetSourceKind(static_cast<document::SourceKind>(kind));
}

// The wave becomes the source; the text of what is wrong with it otherwise
// (empty when it is right).
EMSCRIPTEN_KEEPALIVE const char* hw_set_wave(int shape, double cycles, int amplitude, double phaseDeg, double duty,
                                             double seed)
{
    const analysis::WaveParameters wave{static_cast<analysis::WaveShape>(shape), cycles, amplitude, phaseDeg, duty,
                                        static_cast<std::int64_t>(seed)};
    try {
        analysis::CheckWave(wave);
    } catch (const std::out_of_range& error) {
        return Hand(error.what());
    }
    Current().document.SetWave(wave);
    return Hand({});
}

// Which parameters shape the wave: 1 cycles, 2 phase, 4 duty, 8 seed.
EMSCRIPTEN_KEEPALIVE int hw_wave_uses(int shape)
{
    const auto wave = static_cast<analysis::WaveShape>(shape);
    return (analysis::UsesCycles(wave) ? 1 : 0) | (analysis::UsesPhase(wave) ? 2 : 0) |
           (analysis::UsesDuty(wave) ? 4 : 0) | (analysis::UsesSeed(wave) ? 8 : 0);
}

// Flips harmonic's mute (or solo).
EMSCRIPTEN_KEEPALIVE void hw_switch(int harmonic, int solo)
{
    using Switch = document::Document::Switch;
    Current().document.SwitchHarmonics({harmonic}, solo != 0 ? Switch::Solo : Switch::Mute);
}
// Switches of harmonic h (0..320) in use: 1 muted, 2 soloed.
EMSCRIPTEN_KEEPALIVE int hw_switches(int harmonic)
{
    const analysis::Switches& s = State().Shaping().switches;
    const auto h = static_cast<std::size_t>(harmonic);
    return (s.muted[h] ? 1 : 0) | (s.soloed[h] ? 2 : 0);
}

EMSCRIPTEN_KEEPALIVE void hw_draw_begin(int position, int value)
{
    Current().document.BeginStroke({position, value});
}
EMSCRIPTEN_KEEPALIVE void hw_draw_to(int position, int value)
{
    Current().document.ContinueStroke({position, value});
}
EMSCRIPTEN_KEEPALIVE void hw_draw_end()
{
    Current().document.EndStroke();
}
EMSCRIPTEN_KEEPALIVE void hw_draw_clear()
{
    Current().document.ClearDrawing();
}
EMSCRIPTEN_KEEPALIVE void hw_draw_undo()
{
    Current().document.UndoDrawing();
}
EMSCRIPTEN_KEEPALIVE void hw_draw_redo()
{
    Current().document.RedoDrawing();
}
// 1 undo possible, 2 redo possible.
EMSCRIPTEN_KEEPALIVE int hw_draw_steps()
{
    const document::DrawnSignal& d = Current().document.Drawing();
    return (d.CanUndo() ? 1 : 0) | (d.CanRedo() ? 2 : 0);
}

// Answers a read the document waits for: 1 when one was run.
EMSCRIPTEN_KEEPALIVE int hw_run_read()
{
    PageReader& reader = Current().reader;
    if (!reader.Waiting())
        return 0;
    reader.RunWaiting();
    return 1;
}
EMSCRIPTEN_KEEPALIVE int hw_busy()
{
    return Current().document.Busy() ? 1 : 0;
}

// What changed since the last call: 1 N, 2 order, 4 shaping, 8 samples, 16 stretch, 32 channel, 64 file.
EMSCRIPTEN_KEEPALIVE int hw_take_changes()
{
    using document::Change;
    const document::Changes c = Current().observer.TakeChanges();
    int bits = 0;
    int bit = 1;
    for (const Change change :
         {Change::N, Change::Order, Change::Shaping, Change::Samples, Change::Stretch, Change::Channel, Change::File}) {
        if (c.Has(change))
            bits |= bit;
        bit <<= 1;
    }
    return bits;
}
EMSCRIPTEN_KEEPALIVE const char* hw_take_failure()
{
    return Hand(Current().observer.TakeFailure());
}

// The state shown.
EMSCRIPTEN_KEEPALIVE int hw_is_open()
{
    return State().IsOpen() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int hw_n()
{
    return State().N();
}
EMSCRIPTEN_KEEPALIVE int hw_order()
{
    return State().Order() == analysis::Order::ByAmplitude ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int hw_source_kind()
{
    return static_cast<int>(State().Kind());
}
EMSCRIPTEN_KEEPALIVE double hw_start()
{
    return static_cast<double>(State().Start());
}
EMSCRIPTEN_KEEPALIVE double hw_requested_start()
{
    return static_cast<double>(Current().document.RequestedStart());
}
EMSCRIPTEN_KEEPALIVE int hw_channel()
{
    return State().Channel();
}
EMSCRIPTEN_KEEPALIVE int hw_rate()
{
    return State().Rate();
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* hw_source()
{
    return HandBlock(State().Source());
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* hw_rebuilt()
{
    return HandBlock(State().Rebuild());
}
// RMS of both orders for N = 1..320, then the largest error of both: 4 x 320 doubles.
EMSCRIPTEN_KEEPALIVE const double* hw_sweep()
{
    Page& page = Current();
    const analysis::ErrorSweep& sweep = State().Decomposition().sweep;
    page.sweep.assign(4 * analysis::HighestHarmonic, 0.0);
    for (int o = 0; o < 2; ++o)
        for (int n = 1; n <= analysis::HighestHarmonic; ++n) {
            const analysis::SweepPoint& p = sweep.Point(OrderOf(o), n);
            page.sweep[static_cast<std::size_t>(o * analysis::HighestHarmonic + n - 1)] = p.rms;
            page.sweep[static_cast<std::size_t>((2 + o) * analysis::HighestHarmonic + n - 1)] = p.maxError;
        }
    return page.sweep.data();
}

// The figures of the status line, each in its shortest exact text (the page
// rounds them for the screen): "N|320|rms|largest|muted|soloed".
EMSCRIPTEN_KEEPALIVE const char* hw_summary()
{
    const analysis::SweepPoint& p = State().Point();
    const analysis::Switches& s = State().Shaping().switches;
    std::string out;
    report::AppendInteger(out, State().N());
    out += '|';
    report::AppendInteger(out, analysis::HighestHarmonic);
    out += '|';
    report::AppendShortest(out, p.rms);
    out += '|';
    report::AppendInteger(out, p.maxError);
    out += '|';
    report::AppendInteger(out, static_cast<long long>(s.muted.count()));
    out += '|';
    report::AppendInteger(out, static_cast<long long>(s.soloed.count()));
    return Hand(std::move(out));
}

// The CSV of harmonics-cli tables for the tables shown.
EMSCRIPTEN_KEEPALIVE const char* hw_tables_csv()
{
    return Hand(report::TablesCsv(State().Tables(), State().Rate()));
}

// The sinusoids the rebuild adds up, at most `most`: their count, then for
// each its harmonic and its 640 terms.
EMSCRIPTEN_KEEPALIVE const std::int16_t* hw_components(int most)
{
    Page& page = Current();
    const auto components =
        document::RebuildComponents(State().Tables(), State().N(), State().Shaping().switches, most);
    page.components.clear();
    page.components.push_back(static_cast<std::int16_t>(components.size()));
    for (const document::Component& c : components) {
        page.components.push_back(static_cast<std::int16_t>(c.harmonic));
        page.components.insert(page.components.end(), c.terms.begin(), c.terms.end());
    }
    return page.components.data();
}

EMSCRIPTEN_KEEPALIVE const char* hw_note(double frequencyHz)
{
    return Hand(analysis::NoteName(frequencyHz));
}

}  // extern "C"
