/*
 * Bridges two whole-file scans and the thread of the window. A Start call cancels the previous
 * scan of its kind, takes a new number from one shared counter and queues a worker on the
 * scanner's own pool; the worker opens the file itself and answers through its promise. The
 * watcher's finished signal leads to Finish, which compares the number with the latest of that
 * kind before it emits a result or an error. Workers get copies and never touch the scanner, so
 * its numbers and busy flag need no lock while its methods are called from its own thread.
 */
#include "lab/file_scanner.h"

#include <exception>

#include <QPromise>
#include <QtConcurrent>

namespace lab {

namespace {

// Progress reports to the promise, cancellation read from it.
template <typename T>
audio::ScanControl ControlFor(QPromise<T>& promise)
{
    promise.setProgressRange(0, FileScanner::ProgressRange);
    audio::ScanControl control;
    // The callback holds the promise by reference, so the control must not outlive the worker call
    // it was made in.
    control.progress = [&promise](std::int64_t done, std::int64_t total) {
        // With no known total there is nothing to divide by, yet cancellation is still answered
        // below. Multiplying first, in 64 bits, keeps the fraction: 250 of 2000 frames gives 250 *
        // 1000 / 2000 = 125, where dividing first would give 0.
        if (total > 0)
            promise.setProgressValue(static_cast<int>(done * FileScanner::ProgressRange / total));
        return !promise.isCanceled();
    };
    return control;
}

// Runs scan, turning whatever it throws into the result's error: a scan always answers.
template <typename Result, typename Scan>
void Answer(QPromise<Result>& promise, Result result, Scan scan)
{
    try {
        // Without addResult() the future ends empty, and Finish hands nothing on.
        if (!scan(result))
            return;  // stopped: nothing to say
    } catch (const std::exception& error) {
        // Fields filled before the throw stay in the result; Finish looks at error first, so they
        // are not delivered.
        result.error = QString::fromLocal8Bit(error.what());
    } catch (...) {
        result.error = FileScanner::tr("%1: the scan failed").arg(QString::fromStdString(result.request.path.string()));
    }
    promise.addResult(std::move(result));
}

void ScanEnvelope(QPromise<FileScanner::EnvelopeResult>& promise, FileScanner::Request request, int columns,
                  std::shared_ptr<const audio::SampleStore> store, std::int64_t memoryLimit)
{
    FileScanner::EnvelopeResult result;
    // Filled in before the scan runs, so that a result holding only an error still carries the
    // number Finish compares.
    result.request = std::move(request);
    Answer(promise, std::move(result), [&](FileScanner::EnvelopeResult& out) {
        audio::SoundFile file(out.request.path);
        audio::ScanControl control = ControlFor(promise);
        std::shared_ptr<audio::SampleStore> kept;
        // A given store replaces the file and nothing new is kept. Only a file without exact
        // seeking gets a store to fill; for the others both pointers stay null, and so does
        // out.store.
        if (store)
            file.UseStore(store);
        else if (!file.SeeksExactly())
            kept = std::make_shared<audio::SampleStore>(file.Info().channels, memoryLimit);
        control.keep = kept.get();
        auto envelope = audio::ComputeEnvelope(file, out.request.channel, columns, control);
        if (!envelope)
            return false;
        out.columns = std::make_shared<const std::vector<analysis::EnvelopeColumn>>(std::move(envelope->columns));
        out.readFrames = envelope->readFrames;
        out.unreadable = QString::fromLocal8Bit(envelope->failure.c_str());
        out.store = kept ? std::shared_ptr<const audio::SampleStore>(std::move(kept)) : store;
        return true;
    });
}

void ScanLoudest(QPromise<FileScanner::LoudestResult>& promise, FileScanner::Request request,
                 std::shared_ptr<const audio::SampleStore> store)
{
    FileScanner::LoudestResult result;
    result.request = std::move(request);
    Answer(promise, std::move(result), [&](FileScanner::LoudestResult& out) {
        audio::SoundFile file(out.request.path);
        if (store)
            file.UseStore(store);
        const auto start = audio::FindLoudestStretch(file, out.request.channel, ControlFor(promise));
        if (!start)
            return false;
        out.start = *start;
        return true;
    });
}

}  // namespace

FileScanner::FileScanner(QObject* parent) : QObject(parent)
{
    // All connections are made before the first setFuture(), so that even a scan that ends at once
    // is heard.
    Watch(envelope_);
    Watch(loudest_);
    connect(&envelope_, &QFutureWatcherBase::finished, this, [this] {
        Finish(Kind::Envelope, envelope_, latestEnvelope_,
               [this](const EnvelopeResult& result) { emit envelopeReady(result); });
    });
    connect(&loudest_, &QFutureWatcherBase::finished, this, [this] {
        Finish(Kind::Loudest, loudest_, latestLoudest_,
               [this](const LoudestResult& result) { emit loudestFound(result); });
    });
}

FileScanner::~FileScanner()
{
    // Cancelling first keeps the waits short: a scan stops at its next progress call. The pool's
    // wait also covers superseded scans, whose futures the watchers no longer hold.
    CancelAll();
    // The workers hold copies of what they need; waiting keeps them, cancelled
    // ones too, from outliving the program's parts.
    envelope_.waitForFinished();
    loudest_.waitForFinished();
    pool_.waitForDone();
}

void FileScanner::Watch(QFutureWatcherBase& watcher)
{
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, &FileScanner::progress);
    connect(&watcher, &QFutureWatcherBase::started, this, [this] {
        if (!busy_) {
            busy_ = true;
            emit busyChanged(true);
        }
    });
}

void FileScanner::StartEnvelope(const std::filesystem::path& path, int channel, int columns,
                                std::shared_ptr<const audio::SampleStore> store)
{
    envelope_.cancel();  // only to stop it early: its result is dropped by its number anyway
    // Incremented before use, so the first number is 1 and 0 matches no request.
    latestEnvelope_ = ++lastId_;
    envelope_.setFuture(QtConcurrent::run(&pool_, ScanEnvelope, Request{latestEnvelope_, path, channel}, columns,
                                          std::move(store), storeMemoryLimit_));
}

void FileScanner::StartLoudest(const std::filesystem::path& path, int channel,
                               std::shared_ptr<const audio::SampleStore> store)
{
    loudest_.cancel();
    latestLoudest_ = ++lastId_;
    loudest_.setFuture(
        QtConcurrent::run(&pool_, ScanLoudest, Request{latestLoudest_, path, channel}, std::move(store)));
}

void FileScanner::CancelLoudest()
{
    // Clearing the number also drops a result that is already there but whose finished signal has
    // yet to arrive.
    latestLoudest_ = 0;
    loudest_.cancel();
}

void FileScanner::CancelAll()
{
    latestEnvelope_ = 0;
    CancelLoudest();
    envelope_.cancel();
}

bool FileScanner::Busy() const
{
    return envelope_.isRunning() || loudest_.isRunning();
}

template <typename Result, typename Deliver>
void FileScanner::Finish(Kind kind, const QFutureWatcher<Result>& watcher, std::uint64_t latest, Deliver deliver)
{
    // Not takeResult(): it leaves the watcher's future invalid, and waiting on it later never ends.
    const QFuture<Result> future = watcher.future();
    if (!future.isCanceled() && future.resultCount() > 0) {
        const Result result = future.result();
        if (result.request.id == latest) {
            if (result.error.isEmpty())
                deliver(result);
            else
                emit failed(result.error);
        }
    }
    // Checked after delivery, and over both kinds: the flag stays up while the other scan runs, or
    // when a receiver has just started a new one.
    if (busy_ && !Busy()) {
        busy_ = false;
        emit busyChanged(false);
    }
    emit settled(kind);
}

}  // namespace lab
