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
#include "analysis/partials.h"
#include "analysis/term.h"
#include "analysis/wave.h"
#include "audio/overview.h"
#include "audio/sound_file.h"
#include "document/components.h"
#include "document/document.h"
#include "document/edit_rule.h"
#include "document/table_marks.h"
#include "report/export.h"
#include "report/number_text.h"
#include "web/wasm/page_sound.h"

namespace {

// Reads wait here until the worker runs them, so that requests made meanwhile
// are merged by the document, the latest winning. They read the page's frames
// (page_sound.h) as the desktop reads a file.
class PageReader : public document::Reader {
public:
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
        done(document::Read(std::move(request)));
    }

private:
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
    // Another file dropped the switches: the page's table and views follow
    // them, and the page says so.
    void ShapingReset() override
    {
        changes_ |= document::Change::Shaping;
        shapingReset_ = true;
    }
    void ReadFailed(const std::string& message) override { failure_ = message; }

    document::Changes TakeChanges() { return std::exchange(changes_, {}); }
    std::string TakeFailure() { return std::exchange(failure_, {}); }
    bool TakeShapingReset() { return std::exchange(shapingReset_, false); }

private:
    document::Changes changes_;
    bool shapingReset_ = false;
    std::string failure_;
};

struct Page {
    std::shared_ptr<web::PageSound> sound;  // being written in by the page, until opened
    PageReader reader;
    PageObserver observer;
    document::Document document{reader, observer};
    std::array<std::int16_t, analysis::SampleCount> block{};
    std::vector<double> sweep;
    std::vector<double> terms;
    std::vector<std::uint8_t> marks;
    std::vector<document::DrawPoint> points;
    std::vector<std::int16_t> components;
    std::vector<std::int16_t> envelope;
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
    auto sound = std::make_shared<web::PageSound>();
    sound->frames.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0);
    sound->info.frames = static_cast<std::int64_t>(frames);
    sound->info.channels = channels;
    Current().sound = sound;
    return sound->frames.data();
}

// The frames written in become the open file, called name, at rate.
EMSCRIPTEN_KEEPALIVE void hw_open(const char* name, int rate, const char* format)
{
    Page& page = Current();
    page.sound->name = name;
    page.sound->info.rate = rate;
    page.sound->info.format = format;
    web::SetPageSound(page.sound);
    page.document.Open(page.sound->name);
}

// Moves the stretch to the loudest of the channel asked for (audio/'s scan, as
// the desktop's); 0 when no file is open or it cannot be scanned.
EMSCRIPTEN_KEEPALIVE int hw_find_loudest()
{
    document::Document& document = Current().document;
    if (!document.State().HasFile())
        return 0;
    try {
        audio::SoundFile file(document.State().Path());
        const auto start = audio::FindLoudestStretch(file, document.RequestedChannel());
        if (!start)
            return 0;
        document.SetStart(*start);
        return 1;
    } catch (const audio::SoundError& error) {
        Current().observer.ReadFailed(error.what());
        return 0;
    }
}

// The overview's envelope of the whole file, for the channel shown (or the
// mix), in equal columns, at most `most` (audio::ComputeEnvelope, as the
// desktop's overview has it): a min, max pair a column, hw_envelope_columns()
// of them; null when no file is open.
EMSCRIPTEN_KEEPALIVE const std::int16_t* hw_envelope(int most)
{
    Page& page = Current();
    page.envelope.clear();
    const document::Session& state = page.document.State();
    if (!state.HasFile())
        return nullptr;
    try {
        audio::SoundFile file(state.Path());
        const int columns = static_cast<int>(std::min<std::int64_t>(file.Info().frames, most));
        const auto envelope = audio::ComputeEnvelope(file, state.Channel(), std::max(columns, 1));
        if (!envelope)
            return nullptr;
        for (const analysis::EnvelopeColumn& column : envelope->columns)
            page.envelope.insert(page.envelope.end(), {column.min, column.max});
        return page.envelope.data();
    } catch (const audio::SoundError& error) {
        page.observer.ReadFailed(error.what());
        return nullptr;
    }
}
EMSCRIPTEN_KEEPALIVE int hw_envelope_columns()
{
    return static_cast<int>(Current().envelope.size() / 2);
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
// Switches of harmonic h (0..320) in use: 1 muted, 2 soloed, 4 edited.
EMSCRIPTEN_KEEPALIVE int hw_switches(int harmonic)
{
    const analysis::Shaping& shaping = State().Shaping();
    const auto h = static_cast<std::size_t>(harmonic);
    return (shaping.switches.muted[h] ? 1 : 0) | (shaping.switches.soloed[h] ? 2 : 0) |
           (shaping.edits[h].has_value() ? 4 : 0);
}

// Harmonic's amplitude and phase typed in: 0 when the document refuses them.
EMSCRIPTEN_KEEPALIVE int hw_set_edit(int harmonic, double amplitude, double phaseDeg)
{
    return Current().document.SetEdit(harmonic, {amplitude, phaseDeg}) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void hw_reset_edits()
{
    Current().document.ResetEdits();
}

EMSCRIPTEN_KEEPALIVE void hw_draw_begin(int position, int value)
{
    Current().document.BeginStroke({position, value});
}
EMSCRIPTEN_KEEPALIVE void hw_draw_to(int position, int value)
{
    Current().document.ContinueStroke({position, value});
}
// count points (position, value pairs) of the stroke, drawn in one step.
EMSCRIPTEN_KEEPALIVE void hw_draw_path(const int* pairs, int count)
{
    Page& page = Current();
    page.points.clear();
    for (int i = 0; i < count; ++i)
        page.points.push_back({pairs[2 * i], pairs[2 * i + 1]});
    page.document.ContinueStroke(page.points);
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
// 1 when another file dropped switches or edits since the last call.
EMSCRIPTEN_KEEPALIVE int hw_take_shaping_reset()
{
    return Current().observer.TakeShapingReset() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double hw_max_edit_amplitude()
{
    return document::MaxEditAmplitude;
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

// Every entry 0..320 of the tables shown as the table shows it: harmonic, Hz,
// cos, sin, amplitude, phase (degrees), TermColumnCount doubles an entry.
constexpr int TermColumnCount = 6;
EMSCRIPTEN_KEEPALIVE const double* hw_terms()
{
    Page& page = Current();
    page.terms.clear();
    page.terms.reserve(static_cast<std::size_t>(analysis::HarmonicCount * TermColumnCount));
    for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
        const analysis::Term term = analysis::TermOf(State().Tables(), entry, State().Rate());
        page.terms.insert(page.terms.end(),
                          {static_cast<double>(term.harmonic), term.frequencyHz, static_cast<double>(term.cos),
                           static_cast<double>(term.sin), term.amplitude, term.phaseDeg});
    }
    return page.terms.data();
}

// Each entry's nearest note, a line each.
EMSCRIPTEN_KEEPALIVE const char* hw_notes()
{
    std::string out;
    for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
        out += analysis::NoteName(analysis::TermOf(State().Tables(), entry, State().Rate()).frequencyHz);
        out += '\n';
    }
    return Hand(std::move(out));
}

// Per entry 0..320: 1 in the rebuild (the spectrum's highlight), 2 shaded and
// 4 greyed in the table.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* hw_marks()
{
    Page& page = Current();
    const analysis::SpectrumTables& tables = State().Tables();
    const analysis::Switches& switches = State().Shaping().switches;
    page.marks.assign(analysis::HarmonicCount, 0);
    for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
        const document::TableMarks table = document::TableMarksOf(tables, State().N(), switches, entry);
        page.marks[static_cast<std::size_t>(entry)] =
            static_cast<std::uint8_t>((analysis::EntryInRebuild(tables, State().N(), switches, entry) ? 1 : 0) |
                                      (table.shaded ? 2 : 0) | (table.greyed ? 4 : 0));
    }
    return page.marks.data();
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

}  // extern "C"
