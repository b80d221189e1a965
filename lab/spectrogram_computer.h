#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>
#include <QThreadPool>

#include "analysis/constants.h"
#include "audio/sample_store.h"

namespace lab {

// The amplitude sqrt(double(Power[h])) of harmonics h = 1..320 of one stretch, at [h - 1].
using HarmonicCells = std::array<double, analysis::HighestHarmonic>;

// Computes the harmonic amplitudes of stretches of one file off the GUI
// thread: a request is a list of starts (in phases, the most wanted first) of
// one channel, each phase read forward in one pass and analysed on all
// cores by audio's stretch runner. Results come back in batches, queued to
// this object's thread; each carries the request it answers, and only the
// latest request's are handed on. A newer request also stops an older one at
// its next stretch.
class SpectrogramComputer : public QObject {
    Q_OBJECT

public:
    // Stretches per batch: small enough that the view fills in as it goes.
    static constexpr int BatchStretches = 32;

    struct Batch {
        std::uint64_t request = 0;
        int channel = 1;
        std::vector<std::int64_t> starts;
        std::vector<HarmonicCells> cells;  // of starts[i]
    };

    explicit SpectrogramComputer(QObject* parent = nullptr);
    // Stops the request under way and waits for it.
    ~SpectrogramComputer() override;

    // Requests from now on read path (through store when given); drops what is under way.
    void SetFile(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store = nullptr);
    void UseStore(std::shared_ptr<const audio::SampleStore> store) { store_ = std::move(store); }
    // Threads for each run of stretches (default: one per core).
    void SetThreads(int threads) { threads_ = threads; }

    // Starts a request for the stretches at the given starts (each phase sorted,
    // every start at most the file's last) of channel. Returns the request's id.
    std::uint64_t Compute(int channel, std::vector<std::vector<std::int64_t>> phases);
    // Drops whatever is asked or under way.
    void Cancel();
    std::uint64_t Latest() const { return latest_; }

signals:
    // Cells of the latest request.
    void cellsReady(const lab::SpectrogramComputer::Batch& batch);
    // The latest request is done, all its batches handed on (or it failed: message says why).
    void finished(std::uint64_t request, const QString& message);

private:
    struct Handle;
    void Deliver(Batch batch);
    void Finish(std::uint64_t request, const QString& message);

    std::shared_ptr<Handle> handle_;  // the open file, used by one job at a time
    std::shared_ptr<const audio::SampleStore> store_;
    std::shared_ptr<std::atomic<std::uint64_t>> latestShared_;
    std::uint64_t latest_ = 0;
    int threads_ = 0;
    QThreadPool pool_;  // one job at a time: a newer one waits for the older to stop
};

}  // namespace lab

Q_DECLARE_METATYPE(lab::SpectrogramComputer::Batch)
