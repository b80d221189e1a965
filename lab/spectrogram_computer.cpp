/*
 * Runs each request as a job on a one-thread pool, which opens the file when needed, analyses the
 * phases in order and posts batches back to the object's thread. Every request and every Cancel
 * takes a new number. The worker compares its number with the shared atomic to stop early, while
 * Deliver and Finish compare it with latest_ to drop what was already queued. Jobs hold the file
 * handle and the atomic by shared pointer, so SetFile can replace the handle while an older job is
 * still using it.
 */
#include "lab/spectrogram_computer.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "analysis/harmonic_analysis.h"
#include "analysis/stretch_summary.h"
#include "audio/sound_file.h"
#include "audio/stretch_pipeline.h"
#include "audio/stretch_reader.h"
#include "audio/track.h"

namespace lab {

// The path is set before any job sees the handle. Opening is left to the worker, so a slow or
// failing open stays off the calling thread and an error arrives through finished().
struct SpectrogramComputer::Handle {
    std::mutex mutex;
    std::filesystem::path path;
    std::optional<audio::SoundFile> file;  // opened by the first job that needs it
};

namespace {

// Thrown into the runner to stop a request that a newer one replaced.
struct Replaced {};

// How much nicer than the window's thread the background work runs.
constexpr int BackgroundNiceness = 5;
// The weakest priority Linux accepts: a window at 0 gives 5, one at 17 gives 19 and not 22.
constexpr int MaxNiceness = 19;

// Lowers the calling thread's priority below the window's, so that the window
// answers at once while every core computes; the threads it starts inherit it
// (Linux keeps a nice value per thread).
void YieldToTheWindow()
{
#if defined(__linux__)
    // Starting from the window's value, not the calling thread's own, keeps the result the same
    // when the pool reuses its thread; otherwise a second job would go from 5 to 10.
    const int window = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));  // the main thread's
    setpriority(PRIO_PROCESS, 0, std::min(window + BackgroundNiceness, MaxNiceness));
#endif
}

// Everything a run needs, copied when it is requested, so later calls to SetThreads, UseStore or
// SetFile do not disturb it.
struct Job {
    std::uint64_t request = 0;
    int channel = 1;
    std::vector<std::vector<std::int64_t>> phases;
    int threads = 1;
    std::shared_ptr<const audio::SampleStore> store;
};

}  // namespace

SpectrogramComputer::SpectrogramComputer(QObject* parent)
    : QObject(parent),
      handle_(std::make_shared<Handle>()),
      latestShared_(std::make_shared<std::atomic<std::uint64_t>>(0))
{
    pool_.setMaxThreadCount(1);
}

// The job posts through this, so it must have ended before the object goes; cancelling first keeps
// the wait short.
SpectrogramComputer::~SpectrogramComputer()
{
    Cancel();
    pool_.waitForDone();
}

void SpectrogramComputer::SetFile(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store)
{
    Cancel();
    // A new handle: a job still winding down keeps the old one.
    handle_ = std::make_shared<Handle>();
    handle_->path = path;
    // Taken even when null, so the previous file's store is never used for the new one.
    store_ = std::move(store);
}

void SpectrogramComputer::Cancel()
{
    // The first number given out is 1, so 0 never names a request. A cancelled request gets no
    // finished(), so nobody should wait for one.
    latest_ = ++*latestShared_;
}

std::uint64_t SpectrogramComputer::Compute(int channel, std::vector<std::vector<std::int64_t>> phases)
{
    Cancel();
    Job job;
    job.request = latest_;
    job.channel = channel;
    job.phases = std::move(phases);
    job.threads = threads_ > 0 ? threads_ : audio::DefaultThreadCount();
    job.store = store_;
    pool_.start([this, job = std::move(job), handle = handle_, latest = latestShared_] {
        const auto current = [&] { return latest->load() == job.request; };
        if (!current())
            return;  // replaced before it began
        YieldToTheWindow();
        QString message;
        try {
            // Held for the whole run, because the readers below use the file throughout.
            std::lock_guard lock(handle->mutex);
            if (!handle->file)
                handle->file.emplace(handle->path);
            if (job.store && !handle->file->HasStore())
                handle->file->UseStore(job.store);
            // Each call makes a worker with its own SpectrumTables, reused from block to block.
            // Copies of one worker would share its tables.
            const auto makeWorker = [] {
                return [tables = std::make_shared<analysis::SpectrumTables>()](const analysis::SampleBlock& block) {
                    analysis::AnalyzeHarmonics(block, *tables);
                    HarmonicCells cells;
                    analysis::HarmonicAmplitudes(*tables, cells);
                    return cells;
                };
            };
            Batch batch;
            batch.request = job.request;
            batch.channel = job.channel;
            const auto flush = [&] {
                if (batch.starts.empty())
                    return;
                // Leaves an empty batch with the same request and channel ready for the next
                // stretches.
                Batch out = std::exchange(batch, Batch{job.request, job.channel, {}, {}});
                QMetaObject::invokeMethod(
                    this, [this, out = std::move(out)]() mutable { Deliver(std::move(out)); }, Qt::QueuedConnection);
            };
            for (const std::vector<std::int64_t>& phase : job.phases) {
                audio::StretchReader reader(*handle->file, phase, job.channel);
                // The callback fills batch without a lock, so it relies on the runner calling it
                // one at a time.
                audio::RunStretches<HarmonicCells>(reader, job.threads, makeWorker,
                                                   [&](std::int64_t index, const HarmonicCells& cells) {
                                                       if (!current())
                                                           throw Replaced{};
                                                       batch.starts.push_back(reader.StartOf(index));
                                                       batch.cells.push_back(cells);
                                                       if (batch.starts.size() >= BatchStretches)
                                                           flush();
                                                   });
                // Sends the remainder before the next phase starts: 70 stretches go out as 32, 32
                // and 6.
                flush();
            }
        } catch (const Replaced&) {
            return;
        } catch (const std::exception& error) {
            message = QString::fromLocal8Bit(error.what());
        } catch (...) {
            message = tr("unexpected failure");
        }
        // Posted from the same thread as the batches, hence delivered after them. An empty message
        // means success.
        QMetaObject::invokeMethod(
            this, [this, request = job.request, message] { Finish(request, message); }, Qt::QueuedConnection);
    });
    return latest_;
}

// A batch may already be queued when a newer request is made: one from request 7 arriving after 8
// was issued is dropped here.
void SpectrogramComputer::Deliver(Batch batch)
{
    if (batch.request == latest_)
        emit cellsReady(batch);
}

void SpectrogramComputer::Finish(std::uint64_t request, const QString& message)
{
    if (request == latest_)
        emit finished(request, message);
}

}  // namespace lab
