#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/shaping.h"
#include "analysis/sweep.h"
#include "analysis/wave.h"
#include "audio/sample_store.h"
#include "audio/sound_file.h"
#include "document/changes.h"
#include "document/drawn_signal.h"
#include "document/observer.h"
#include "document/reader.h"
#include "document/session.h"

namespace document {

// One exploration and every rule that changes it. Opening a file and moving
// the stretch or changing its channel are read by the front end's Reader;
// requests made while one is read are merged, the latest winning (a drag's
// intermediate positions are dropped), and each result, carrying the request
// it answers, is applied on the document's thread. N and the order only pick
// from the sweep and change at once; a wave, a stroke of drawing, a switch or
// an edit is decomposed at once too (a few milliseconds). A stretch read makes
// the file the source again. Each change ends in one Observer::Changed.
class Document {
public:
    // What a harmonic key or a table row asks for.
    enum class Switch { Mute, Solo };
    // A lesson's starting points: a wave of one cycle (the amplitude of
    // DefaultWave) rebuilt from N = 1, or (BuildItUp) what is shown, a square
    // when nothing is, rebuilt from N = 1; every one shows FirstSixteen.
    enum class Preset { Sine, Square, Triangle, Sawtooth, BuildItUp };

    // Both outlive the document.
    Document(Reader& reader, Observer& observer);

    // What is shown: changes only on the document's thread, after which the observer hears of it.
    const Session& State() const { return session_; }

    // Opens path and reads its first stretch of channel 1; the file shown
    // stays until it has, and stays too (OpenFailed) when it cannot be used.
    // The file opened starts without switches or edits (ShapingReset when
    // there were any); moving within a file keeps them.
    void Open(const std::filesystem::path& path);
    // start is clamped to the file; a channel the file lacks is ignored.
    void SetStretch(std::int64_t start, int channel);
    void SetStart(std::int64_t start) { SetStretch(start, RequestedChannel()); }
    void SetChannel(int channel) { SetStretch(RequestedStart(), channel); }
    // From the latest request, so that quick key presses add up.
    void MoveStretchBy(std::int64_t frames) { SetStart(RequestedStart() + frames); }
    void SetN(int n);
    void SetOrder(analysis::Order order);
    // N to the next (previous) harmonic the samples have (Session::NextHarmonicN):
    // false, nothing changed, when there is none.
    bool AddHarmonic();
    bool RemoveHarmonic();
    // Clamped as Session::SetHarmonicView; before anything is shown it is kept without a notification.
    void SetHarmonicView(HarmonicSpan range);
    void ApplyPreset(Preset preset);

    // File shows the file's latest stretch (ignored while no file is open),
    // Wave the wave, Drawn the drawing (at first whatever was shown).
    void SetSourceKind(SourceKind kind);
    // Shows this wave at the rate in use (the file's, else DefaultSignalRate);
    // one outside the ranges (analysis::CheckWave) is refused: false.
    bool SetWave(const analysis::WaveParameters& wave);

    // Flips the switch of harmonics 0..320 together: on for all when any is
    // off, else off for all. Other numbers are ignored.
    void SwitchHarmonics(const std::vector<int>& harmonics, Switch which);
    // Sets harmonic's amplitude and phase; one EditUsable refuses is refused: false.
    bool SetEdit(int harmonic, const analysis::Edit& edit);
    // Back to the analysed amplitudes and phases; the switches stay.
    void ResetEdits();

    // Drawing on the samples shown: a stroke is one step of undo.
    void BeginStroke(DrawPoint point);
    void ContinueStroke(DrawPoint point);
    // The points a front end gathered while the last step was decomposed, in
    // order: drawn as one by one, decomposed once.
    void ContinueStroke(const std::vector<DrawPoint>& points);
    void EndStroke();
    void ClearDrawing();
    void UndoDrawing();
    void RedoDrawing();
    const DrawnSignal& Drawing() const { return drawing_; }

    // The stretch last asked for, shown or not yet.
    std::int64_t RequestedStart() const;
    int RequestedChannel() const;
    // A request is being read or waits.
    bool Busy() const { return running_ || pendingOpen_ || pendingStretch_; }
    // Drops the requests waiting: the one being read is still answered.
    void CancelWaiting();

    // The whole file at path decoded, as a scan kept it: later reads of that file come from it.
    void UseStore(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store);
    const std::shared_ptr<const audio::SampleStore>& Store() const { return store_; }

private:
    void LaunchNext();
    void Apply(const ReadResult& result);
    // The stretch under the session's shaping: itself when it is already.
    std::shared_ptr<const Stretch> Shaped(const std::shared_ptr<const Stretch>& stretch) const;
    void ShowFileStretch(std::shared_ptr<const Stretch> stretch);
    // also: what else changed with the samples, in the same notification.
    void ShowSamples(SourceKind kind, const analysis::SampleBlock& samples, int rate, Changes also = {});
    void Reshape(const analysis::Shaping& shaping);

    Reader& reader_;
    Observer& observer_;
    Session session_;
    DrawnSignal drawing_;
    int drawingRate_ = DefaultSignalRate;
    std::shared_ptr<audio::SoundFile> file_;  // touched by one read at a time
    std::shared_ptr<const audio::SampleStore> store_;
    std::uint64_t generation_ = 0;  // counts the files opened
    std::uint64_t lastId_ = 0;
    std::uint64_t latestOpenId_ = 0;
    std::uint64_t latestStretchId_ = 0;
    std::uint64_t shownId_ = 0;
    std::optional<ReadRequest> pendingOpen_;
    std::optional<ReadRequest> pendingStretch_;
    bool running_ = false;
    std::int64_t requestedStart_ = 0;
    int requestedChannel_ = 1;
};

}  // namespace document
