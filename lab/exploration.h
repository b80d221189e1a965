#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "analysis/envelope_column.h"
#include "document/changes.h"

namespace lab {

class FileScanner;
class SessionController;
class SpectrogramController;

// The lab's services, with no widget: the document (through its Qt adapter),
// the scanner of whole files and the spectrogram's cells, and what passes
// between them. A scan's decoded file feeds the document's and the cells'
// later reads, the loudest stretch found moves the stretch, another file or
// channel starts the overview's scan and drops what no longer answers; where
// that scan finds the file unreadable, the cells are not asked for. The
// window only shows what they hold and hands them the user's requests.
class Exploration : public QObject {
    Q_OBJECT

public:
    // The overview's envelope: this many columns at most (fine enough that a
    // zoomed view shows a stretch several pixels wide even in an hour-long file, 4 MiB at most).
    static constexpr int EnvelopeColumns = 1 << 20;

    explicit Exploration(QObject* parent = nullptr);

    SessionController& Session() const { return *session_; }
    FileScanner& Scanner() const { return *scanner_; }
    SpectrogramController& SpectrogramCells() const { return *cells_; }

    // A channel other than the one asked for drops the search for the old one's loudest stretch.
    void SetChannel(int channel);
    // Looks for the loudest stretch of the file and channel asked for; the stretch moves there when found.
    void FindLoudestStretch();
    // Drops every scan under way (the window is closing).
    void CancelScans();

signals:
    // The envelope of the open file and channel has arrived: of frames
    // 0..readable - 1, all of the file unless a read failed part-way.
    void envelopeReady(std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> columns, std::int64_t readable);
    // A scan or the spectrogram failed: a line for the status bar.
    void failed(const QString& message);

private:
    void Follow(document::Changes changes);
    void StartEnvelope();

    SessionController* session_ = nullptr;  // children
    FileScanner* scanner_ = nullptr;
    SpectrogramController* cells_ = nullptr;
};

// The status line for a file read only in part: the reader's reason, then that
// what follows is marked unreadable.
QString UnreadableMessage(const QString& reason);

}  // namespace lab
