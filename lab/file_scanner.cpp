#include "lab/file_scanner.h"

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
    control.progress = [&promise](std::int64_t done, std::int64_t total) {
        if (total > 0)
            promise.setProgressValue(static_cast<int>(done * FileScanner::ProgressRange / total));
        return !promise.isCanceled();
    };
    return control;
}

void ScanEnvelope(QPromise<FileScanner::EnvelopeResult>& promise, const std::filesystem::path& path, int channel,
                  int columns)
{
    FileScanner::EnvelopeResult result;
    try {
        audio::SoundFile file(path);
        auto envelope = audio::ComputeEnvelope(file, channel, columns, ControlFor(promise));
        if (!envelope)
            return;
        result.columns = std::make_shared<const std::vector<audio::EnvelopeColumn>>(std::move(*envelope));
    } catch (const audio::SoundError& error) {
        result.error = QString::fromStdString(error.what());
    }
    promise.addResult(std::move(result));
}

void ScanLoudest(QPromise<FileScanner::LoudestResult>& promise, const std::filesystem::path& path, int channel)
{
    FileScanner::LoudestResult result;
    try {
        audio::SoundFile file(path);
        const auto start = audio::FindLoudestStretch(file, channel, ControlFor(promise));
        if (!start)
            return;
        result.start = *start;
    } catch (const audio::SoundError& error) {
        result.error = QString::fromStdString(error.what());
    }
    promise.addResult(std::move(result));
}

}  // namespace

FileScanner::FileScanner(QObject* parent) : QObject(parent)
{
    Watch(envelope_);
    Watch(loudest_);
    connect(&envelope_, &QFutureWatcherBase::finished, this, &FileScanner::OnEnvelopeFinished);
    connect(&loudest_, &QFutureWatcherBase::finished, this, &FileScanner::OnLoudestFinished);
}

FileScanner::~FileScanner()
{
    CancelAll();
    // The workers hold copies of what they need; waiting keeps them from outliving the program's parts.
    envelope_.waitForFinished();
    loudest_.waitForFinished();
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

void FileScanner::StartEnvelope(const std::filesystem::path& path, int channel, int columns)
{
    envelope_.cancel();
    envelope_.setFuture(QtConcurrent::run(ScanEnvelope, path, channel, columns));
}

void FileScanner::StartLoudest(const std::filesystem::path& path, int channel)
{
    loudest_.cancel();
    loudest_.setFuture(QtConcurrent::run(ScanLoudest, path, channel));
}

void FileScanner::CancelLoudest()
{
    loudest_.cancel();
}

void FileScanner::CancelAll()
{
    envelope_.cancel();
    loudest_.cancel();
}

bool FileScanner::Busy() const
{
    return envelope_.isRunning() || loudest_.isRunning();
}

template <typename Result, typename Deliver>
void FileScanner::Finish(const QFutureWatcher<Result>& watcher, Deliver deliver)
{
    // Not takeResult(): it leaves the watcher's future invalid, and waiting on it later never ends.
    const QFuture<Result> future = watcher.future();
    if (!future.isCanceled() && future.resultCount() > 0) {
        const Result result = future.result();
        if (result.error.isEmpty())
            deliver(result);
        else
            emit failed(result.error);
    }
    if (busy_ && !Busy()) {
        busy_ = false;
        emit busyChanged(false);
    }
}

void FileScanner::OnEnvelopeFinished()
{
    Finish(envelope_, [this](const EnvelopeResult& result) { emit envelopeReady(result.columns); });
}

void FileScanner::OnLoudestFinished()
{
    Finish(loudest_, [this](const LoudestResult& result) { emit loudestFound(result.start); });
}

}  // namespace lab
