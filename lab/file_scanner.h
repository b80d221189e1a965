#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include "audio/overview.h"

namespace lab {

// Runs the scans that read a whole file (its overview envelope, the loudest
// stretch) on worker threads, each with its own handle on the file, so that
// the window keeps answering. Starting a scan cancels the one of the same
// kind under way; a cancelled scan reports nothing.
class FileScanner : public QObject {
    Q_OBJECT

public:
    static constexpr int ProgressRange = 1000;

    struct EnvelopeResult {
        // Shared, not copied, on its way out of the future: megabytes for a long file.
        std::shared_ptr<const std::vector<audio::EnvelopeColumn>> columns;
        QString error;
    };
    struct LoudestResult {
        std::int64_t start = 0;
        QString error;
    };

    explicit FileScanner(QObject* parent = nullptr);
    ~FileScanner() override;

    void StartEnvelope(const std::filesystem::path& path, int channel, int columns);
    void StartLoudest(const std::filesystem::path& path, int channel);
    void CancelLoudest();
    void CancelAll();
    bool Busy() const;

signals:
    void busyChanged(bool busy);
    void progress(int done);  // 0..ProgressRange of the latest scan started
    void envelopeReady(std::shared_ptr<const std::vector<audio::EnvelopeColumn>> columns);
    void loudestFound(std::int64_t start);
    void failed(const QString& message);

private:
    void Watch(QFutureWatcherBase& watcher);
    // Hands a finished scan's result on, unless it was cancelled.
    template <typename Result, typename Deliver>
    void Finish(const QFutureWatcher<Result>& watcher, Deliver deliver);
    void OnEnvelopeFinished();
    void OnLoudestFinished();

    QFutureWatcher<EnvelopeResult> envelope_;
    QFutureWatcher<LoudestResult> loudest_;
    bool busy_ = false;
};

}  // namespace lab
