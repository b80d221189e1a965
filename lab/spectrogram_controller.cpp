/*
 * Turns the visible part of a file into snapshots of spectrogram columns, keeping computed cells
 * in a map keyed by channel and start. A change of file, channel, view or readable length goes
 * through Request, which publishes what is already known and then asks the computer for the rest.
 * Results return through Take, which stores them and either assembles a new snapshot at once or
 * lets a timer do so, limiting how often columnsChanged is emitted.
 */
#include "lab/spectrogram_controller.h"

#include <algorithm>

#include "analysis/constants.h"
#include "lab/spectrogram_grid.h"

namespace lab {

namespace {

using analysis::HighestHarmonic;
// How many columns away a kept stretch may stand in for a column's own.
constexpr std::int64_t StandInColumns = 4;

// Several columns may want the same stretch, and the computer needs each phase sorted: {1280, 0,
// 1280} becomes {0, 1280}.
std::vector<std::int64_t> SortedUnique(std::vector<std::int64_t> starts)
{
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

}  // namespace

// The clock starts here so that its elapsed time is valid from the beginning. A finished request
// matters only when it carries an error, since its cells have already come through Take.
SpectrogramController::SpectrogramController(QObject* parent) : QObject(parent)
{
    sinceSnapshot_.start();
    snapshotTimer_.setSingleShot(true);
    connect(&snapshotTimer_, &QTimer::timeout, this, &SpectrogramController::Assemble);
    connect(&computer_, &SpectrogramComputer::cellsReady, this, &SpectrogramController::Take);
    connect(&computer_, &SpectrogramComputer::finished, this, [this](std::uint64_t, const QString& message) {
        if (!message.isEmpty())
            emit failed(message);
    });
}

// The keys do not name the file, so old cells must go, and computer_.SetFile cancels the old
// request so that none of its queued batches reach the emptied map. The whole file counts as
// readable until SetReadable says less.
void SpectrogramController::SetFile(const std::filesystem::path& path, std::int64_t frames)
{
    path_ = path;
    frames_ = frames;
    readable_ = frames;
    cells_.clear();
    computer_.SetFile(path);
    Request();
}

// A store for a file that has since been replaced is ignored. Nothing is recomputed; the store
// serves requests made from now on.
void SpectrogramController::UseStore(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store)
{
    if (path == path_)
        computer_.UseStore(std::move(store));
}

void SpectrogramController::SetReadable(const std::filesystem::path& path, std::int64_t frames)
{
    // Limiting before comparing avoids needless requests: in a file of 10000 frames, going from
    // 10000 to 12000 changes nothing.
    frames = std::min(frames, frames_);
    if (path != path_ || frames == readable_)
        return;
    readable_ = frames;
    Request();
}

void SpectrogramController::SetChannel(int channel)
{
    if (channel == channel_)
        return;
    // Cells of the former channel stay in the map under their own key, so switching back can reuse
    // them.
    channel_ = channel;
    Request();
}

void SpectrogramController::SetView(std::int64_t first, std::int64_t visible, int columns)
{
    // Without the check of columns_, a first view equal to the initial values would never produce
    // a snapshot.
    if (first == first_ && visible == visible_ && columns == columnCount_ && columns_)
        return;
    first_ = first;
    visible_ = visible;
    columnCount_ = columns;
    Request();
}

// Leaves out stretches that cannot be read yet; SetReadable makes a new request when that changes.
std::vector<std::int64_t> SpectrogramController::Missing(const std::vector<std::int64_t>& starts) const
{
    std::vector<std::int64_t> missing;
    for (const std::int64_t start : SortedUnique(starts))
        if (!Has(channel_, start) && Readable(start))
            missing.push_back(start);
    return missing;
}

void SpectrogramController::Request()
{
    const std::int64_t lastStart = frames_ - analysis::SampleCount;
    if (cells_.size() > MaxKeptCells) {
        // Only what is in view stays: the rest is quick to compute again.
        const std::vector<std::int64_t> shown = ColumnStarts(first_, visible_, columnCount_, lastStart);
        std::map<std::pair<int, std::int64_t>, HarmonicCells> kept;
        for (const std::int64_t start : shown)
            if (const auto cell = cells_.find({channel_, start}); cell != cells_.end())
                kept.insert(*cell);
        cells_ = std::move(kept);
    }
    // Must come before the request: it shows kept cells at once and sets the wanted starts that
    // Take and ViewComputed check against.
    Assemble();
    std::vector<std::vector<std::int64_t>> phases;
    // What is in view first, then the pages a scroll or the sound following reaches next.
    for (const std::int64_t page : {std::int64_t{0}, visible_, -visible_}) {
        // With 10000 frames, 4000 visible and the view at 5000, the next page is pulled back from
        // 9000 to 6000 and the previous one is 1000. The inner max keeps the upper bound from
        // falling below 0 when the view is longer than the file.
        const std::int64_t first =
            std::clamp<std::int64_t>(first_ + page, 0, std::max<std::int64_t>(frames_ - visible_, 0));
        if (page != 0 && first == first_)
            continue;
        std::vector<std::int64_t> missing = Missing(ColumnStarts(first, visible_, columnCount_, lastStart));
        if (!missing.empty())
            phases.push_back(std::move(missing));
    }
    // Otherwise a request for a view already left would keep running; Compute does its own
    // cancelling.
    if (phases.empty())
        computer_.Cancel();
    else
        computer_.Compute(channel_, std::move(phases));
}

// A timer already running is left alone, so a steady flow of batches cannot keep postponing the
// snapshot.
void SpectrogramController::Take(const SpectrogramComputer::Batch& batch)
{
    // Neighbouring pages can overlap the view near the file's ends, so a start may arrive twice;
    // the later cells replace equal ones.
    for (std::size_t i = 0; i < batch.starts.size(); ++i)
        cells_.insert_or_assign({batch.channel, batch.starts[i]}, batch.cells[i]);
    if (columns_ && columns_->Complete())
        return;  // the cells of the pages around: nothing in view changes
    // Never at once (but for the last cells): batches queued while the window was busy
    // arrive together, however long ago the last snapshot was.
    if (ViewComputed())
        Assemble();
    else if (!snapshotTimer_.isActive())
        snapshotTimer_.start(static_cast<int>(std::max<qint64>(SnapshotIntervalMs - sinceSnapshot_.elapsed(), 0)));
}

// Unreadable stretches count as done, since no batch will bring them and waiting for them would
// hold back the final snapshot.
bool SpectrogramController::ViewComputed() const
{
    return columns_ && std::all_of(columns_->wanted.begin(), columns_->wanted.end(),
                                   [this](std::int64_t start) { return Has(channel_, start) || !Readable(start); });
}

// Builds a new object each time instead of changing the last one, which receivers of
// columnsChanged may still share.
void SpectrogramController::Assemble()
{
    // This snapshot covers whatever a pending timer was waiting to show, and the interval to the
    // next is measured from here.
    snapshotTimer_.stop();
    sinceSnapshot_.start();
    auto columns = std::make_shared<SpectrogramColumns>();
    columns->first = first_;
    columns->visible = visible_;
    columns->columns = columnCount_;
    const std::int64_t lastStart = frames_ - analysis::SampleCount;
    columns->wanted = ColumnStarts(first_, visible_, columnCount_, lastStart);
    const int count = static_cast<int>(columns->wanted.size());
    // The number of starts actually returned replaces the number asked for, so the count matches
    // the arrays sized from it.
    columns->columns = count;
    // One flat array, column after column: with 320 harmonics, column 2 starts at index 640.
    // Columns that find no cell keep these zeros and the -1 below.
    columns->amplitudes.assign(static_cast<std::size_t>(count) * HighestHarmonic, 0.0);
    columns->shown.assign(static_cast<std::size_t>(count), -1);
    for (int c = 0; c < count; ++c) {
        const std::int64_t wanted = columns->wanted[static_cast<std::size_t>(c)];
        if (!Readable(wanted)) {
            columns->shown[static_cast<std::size_t>(c)] = SpectrogramColumns::Unreadable;
            ++columns->unreadable;
            continue;
        }
        auto cell = cells_.find({channel_, wanted});
        if (cell == cells_.end()) {
            // Until its own stretch arrives, the nearest kept one at or before the column's end
            // stands for it, if it lies within a few columns: a zoom in shows the coarser picture at once.
            const std::int64_t from = ColumnFirstFrame(first_, visible_, count, c);
            // Zoomed in far, neighbouring columns can begin on the same frame; the width is then
            // taken as one frame, so the search range is never empty.
            const std::int64_t to = std::max(ColumnFirstFrame(first_, visible_, count, c + 1), from + 1);
            // Finds the first key at or past the column's end, then steps back one. Keys sort by
            // channel first, so that step can land in another channel and has to be checked. For a
            // column from 8000 to 8100, a start down to 7600 is accepted.
            auto standIn = cells_.lower_bound({channel_, to});
            if (standIn != cells_.begin()) {
                --standIn;
                if (standIn->first.first == channel_ && standIn->first.second >= from - StandInColumns * (to - from))
                    cell = standIn;
            }
        } else {
            ++columns->exact;
        }
        if (cell == cells_.end())
            continue;
        columns->shown[static_cast<std::size_t>(c)] = cell->first.second;
        std::copy(cell->second.begin(), cell->second.end(),
                  columns->amplitudes.begin() + static_cast<std::ptrdiff_t>(c) * HighestHarmonic);
    }
    columns_ = std::move(columns);
    emit columnsChanged(columns_);
}

}  // namespace lab
