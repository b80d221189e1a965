#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "analysis/sweep.h"
#include "audio/sample_store.h"
#include "audio/sound_file.h"
#include "lab/drawn_signal.h"
#include "lab/session.h"

namespace lab {

// Owns the session and announces every change of it. Opening a file and
// moving the stretch or changing its channel read and decompose on a worker
// thread; requests made while one is computed are merged, the latest winning
// (a drag's intermediate positions are dropped), and each result, carrying
// the request it answers, is applied on the thread of the controller. N and
// the order only pick from the sweep and change at once; a wave, a stroke of
// drawing, a switch or an edit is decomposed at once too (a few milliseconds).
// A stretch read makes the file the source again.
class SessionController : public QObject {
    Q_OBJECT

public:
    // How far a change reaches: later ones include the earlier ones' work.
    // Shaping: switches or edits; Signal: other samples (a wave, a stroke, another source).
    enum class Change { N, Order, Shaping, Signal, Stretch, Channel, File };
    Q_ENUM(Change)
    // What a harmonic key or a table row asks for.
    enum class Switch { Mute, Solo };

    explicit SessionController(QObject* parent = nullptr);
    // Waits for the request being computed, which holds the file's handle.
    ~SessionController() override;

    // What is shown: changes only on this object's thread, after which changed() is emitted.
    const Session& State() const { return session_; }

    // Opens path and reads its first stretch of channel 1; the file shown
    // stays until it has, and stays too (openFailed) when it cannot be used.
    // The file opened starts without switches or edits (shapingReset() when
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
    void EndStroke();
    void ClearDrawing();
    void UndoDrawing();
    void RedoDrawing();
    const DrawnSignal& Drawing() const { return drawing_; }

    // The stretch last asked for, shown or not yet.
    std::int64_t RequestedStart() const;
    int RequestedChannel() const;
    // A request is being computed or waits.
    bool Busy() const { return running_.has_value() || pendingOpen_ || pendingStretch_; }

    // The whole file at path decoded, as a scan kept it: later reads of that file come from it.
    void UseStore(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store);
    const std::shared_ptr<const audio::SampleStore>& Store() const { return store_; }

signals:
    // After the state has changed.
    void changed(lab::SessionController::Change change);
    void openFailed(const QString& path, const QString& message);
    // Another file was opened while harmonics were switched or edited: none are now.
    void shapingReset();
    // The stretch asked for could not be read; what is shown stays.
    void readFailed(const QString& message);
    // Every request made has been answered.
    void idle();

public:
    struct Request {
        std::uint64_t id = 0;
        std::uint64_t generation = 0;  // the open file's, for a stretch
        bool open = false;
        std::filesystem::path path;
        std::int64_t start = 0;
        int channel = 1;
        analysis::Shaping shaping;               // the session's when asked
        std::shared_ptr<audio::SoundFile> file;  // for a stretch: the open file's handle
        std::shared_ptr<const audio::SampleStore> store;
    };
    struct Result {
        Request request;
        std::shared_ptr<audio::SoundFile> file;  // for an open
        std::shared_ptr<Stretch> stretch;        // null on failure
        QString error;
    };

private:
    void LaunchNext();
    void OnFinished();
    void Apply(const Result& result);
    // The stretch under the session's shaping: itself when it is already.
    std::shared_ptr<const Stretch> Shaped(const std::shared_ptr<const Stretch>& stretch) const;
    void ShowFileStretch(std::shared_ptr<const Stretch> stretch);
    void ShowSamples(SourceKind kind, const analysis::SampleBlock& samples, int rate);
    void Reshape(const analysis::Shaping& shaping);

    Session session_;
    DrawnSignal drawing_;
    int drawingRate_ = DefaultSignalRate;
    std::shared_ptr<audio::SoundFile> file_;  // touched by one worker job at a time
    std::shared_ptr<const audio::SampleStore> store_;
    std::uint64_t generation_ = 0;  // counts the files opened
    std::uint64_t lastId_ = 0;
    std::uint64_t latestOpenId_ = 0;
    std::uint64_t latestStretchId_ = 0;
    std::uint64_t shownId_ = 0;
    std::optional<Request> pendingOpen_;
    std::optional<Request> pendingStretch_;
    std::optional<Request> running_;
    std::int64_t requestedStart_ = 0;
    int requestedChannel_ = 1;
    QThreadPool pool_;  // one thread: a file handle is read by one job at a time
    QFutureWatcher<Result> watcher_;
};

}  // namespace lab
