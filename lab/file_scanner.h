#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "audio/overview.h"
#include "audio/sample_store.h"

namespace lab {

// Runs the scans that read a whole file (its overview envelope, the loudest
// stretch) on worker threads, each with its own handle on the file, so that
// the window keeps answering. Every scan is a numbered request and its result
// carries it: only the answer to the latest request of its kind is handed on,
// and any failure of a scan, whatever it throws, is reported by failed(); an
// envelope of a file that fails part-way is handed on with what was read.
// The envelope scan of a file that cannot be sought exactly (Ogg/Vorbis, Opus,
// MPEG) also keeps its decoded frames, so that later reads are exact and quick.
class FileScanner : public QObject {
    Q_OBJECT

public:
    static constexpr int ProgressRange = 1000;

    enum class Kind { Envelope, Loudest };
    Q_ENUM(Kind)

    struct Request {
        std::uint64_t id = 0;
        std::filesystem::path path;
        int channel = 1;
    };
    struct EnvelopeResult {
        Request request;
        // Shared, not copied, on its way out of the future: megabytes for a long file.
        std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> columns;
        // Frames read from the start: fewer than the file's when a read failed
        // part-way, and then `unreadable` says why (the columns hold what was read).
        std::int64_t readFrames = 0;
        QString unreadable;
        // The whole file decoded, when kept (or given); else null.
        std::shared_ptr<const audio::SampleStore> store;
        QString error;
    };
    struct LoudestResult {
        Request request;
        std::int64_t start = 0;
        QString error;
    };

    explicit FileScanner(QObject* parent = nullptr);
    ~FileScanner() override;

    // store, when given, is read instead of the file (and handed back with the envelope).
    void StartEnvelope(const std::filesystem::path& path, int channel, int columns,
                       std::shared_ptr<const audio::SampleStore> store = nullptr);
    void StartLoudest(const std::filesystem::path& path, int channel,
                      std::shared_ptr<const audio::SampleStore> store = nullptr);
    // The scans under way are dropped: what they find is handed on to no one.
    void CancelLoudest();
    void CancelAll();
    bool Busy() const;

    // The memory a kept store may take before it spills to a temporary file.
    void SetStoreMemoryLimit(std::int64_t bytes) { storeMemoryLimit_ = bytes; }

signals:
    void busyChanged(bool busy);
    void progress(int done);  // 0..ProgressRange of the latest scan started
    void envelopeReady(const lab::FileScanner::EnvelopeResult& result);
    void loudestFound(const lab::FileScanner::LoudestResult& result);
    void failed(const QString& message);
    // A scan has ended and its result (or its failure) has been handed on or dropped.
    void settled(lab::FileScanner::Kind kind);

private:
    void Watch(QFutureWatcherBase& watcher);
    // Hands a finished scan's result on when it answers the latest request.
    template <typename Result, typename Deliver>
    void Finish(Kind kind, const QFutureWatcher<Result>& watcher, std::uint64_t latest, Deliver deliver);

    // The scans' own threads: a cancelled scan still running is waited for with the rest.
    QThreadPool pool_;
    QFutureWatcher<EnvelopeResult> envelope_;
    QFutureWatcher<LoudestResult> loudest_;
    std::uint64_t lastId_ = 0;
    std::uint64_t latestEnvelope_ = 0;
    std::uint64_t latestLoudest_ = 0;
    std::int64_t storeMemoryLimit_ = audio::SampleStore::DefaultMemoryLimit;
    bool busy_ = false;
};

}  // namespace lab
