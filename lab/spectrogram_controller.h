#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "analysis/constants.h"
#include "audio/sample_store.h"
#include "lab/spectrogram_computer.h"

namespace lab {

// What a spectrogram view shows: one column per pixel of the frames
// first..first+visible-1, each the cells of one stretch.
struct SpectrogramColumns {
    std::int64_t first = 0;
    std::int64_t visible = 0;
    int columns = 0;
    std::vector<double> amplitudes;  // harmonic h of column c at c * 320 + h - 1
    // The stretch whose cells column c shows: its own (wanted[c]), another one
    // inside the column until its own is computed, -1 for none yet, or
    // Unreadable when its stretch reaches frames the file could not give.
    static constexpr std::int64_t Unreadable = -2;
    std::vector<std::int64_t> shown;
    std::vector<std::int64_t> wanted;
    int exact = 0;       // columns that show their own stretch
    int unreadable = 0;  // the last columns, whose stretches cannot be read

    bool Complete() const { return exact + unreadable == columns; }
};

// The spectrogram's cells of the open file, kept by (channel, start) so that
// a stretch is computed once however the view is zoomed and scrolled; asks the
// computer for what the view lacks, the visible columns first, then the pages
// on either side, and hands the view a new snapshot as cells arrive: at once
// for a new view and for the cells that complete it, otherwise a while after
// the cells came and at most once per SnapshotIntervalMs, since each snapshot
// costs the view a repaint of every column and the cells may arrive faster.
class SpectrogramController : public QObject {
    Q_OBJECT

public:
    // Cells kept before those out of view are dropped (2.5 KiB each).
    static constexpr std::size_t MaxKeptCells = 1 << 14;
    // Often enough to watch the view fill in, seldom enough to leave the window answering.
    static constexpr int SnapshotIntervalMs = 40;

    explicit SpectrogramController(QObject* parent = nullptr);

    // A new file of `frames` frames: nothing kept, nothing shown.
    void SetFile(const std::filesystem::path& path, std::int64_t frames);
    void UseStore(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store);
    // Only frames 0..frames - 1 of path could be read: no stretch reaching
    // further is asked for, and its columns are shown as unreadable.
    void SetReadable(const std::filesystem::path& path, std::int64_t frames);
    void SetChannel(int channel);
    // The frames and pixel columns the view shows.
    void SetView(std::int64_t first, std::int64_t visible, int columns);

    const std::shared_ptr<const SpectrogramColumns>& Columns() const { return columns_; }
    SpectrogramComputer& Computer() { return computer_; }
    std::size_t KeptCells() const { return cells_.size(); }
    bool Has(int channel, std::int64_t start) const { return cells_.contains({channel, start}); }

signals:
    void columnsChanged(std::shared_ptr<const lab::SpectrogramColumns> columns);
    // The cells could not be computed; message says why.
    void failed(const QString& message);

private:
    void Request();
    void Assemble();
    void Take(const SpectrogramComputer::Batch& batch);
    std::vector<std::int64_t> Missing(const std::vector<std::int64_t>& starts) const;
    // Whether every column in view has its own stretch's cells kept (or cannot have them).
    bool ViewComputed() const;
    bool Readable(std::int64_t start) const { return start + analysis::SampleCount <= readable_; }

    SpectrogramComputer computer_;
    std::filesystem::path path_;
    std::int64_t frames_ = 0;
    std::int64_t readable_ = 0;
    int channel_ = 1;
    std::int64_t first_ = 0;
    std::int64_t visible_ = 0;
    int columnCount_ = 0;
    std::map<std::pair<int, std::int64_t>, HarmonicCells> cells_;
    std::shared_ptr<const SpectrogramColumns> columns_;
    QElapsedTimer sinceSnapshot_;
    QTimer snapshotTimer_;  // the next snapshot of cells that arrived since the last
};

}  // namespace lab
