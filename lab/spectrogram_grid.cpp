/*
 * Chooses for every pixel column the frame its stretch starts at: the column's bounds come from
 * ColumnFirstFrame, the most aligned frame between them from MostAlignedFrame, and ColumnStarts
 * caps the result at lastStart.
 */
#include "lab/spectrogram_grid.h"

#include <algorithm>
#include <bit>

namespace lab {

// first + floor(c visible / columns), without overflow for hour-long files.
std::int64_t ColumnFirstFrame(std::int64_t first, std::int64_t visible, int columns, int column)
{
    return first + static_cast<std::int64_t>(static_cast<__int128>(column) * visible / columns);
}

// The least multiple of the highest power of two 2^k that has one in from..last.
std::int64_t MostAlignedFrame(std::int64_t from, std::int64_t last)
{
    if (from <= 0 || from >= last)
        return std::max<std::int64_t>(from, 0);
    // The first multiple that fits wins, so the search goes from large steps to small. For from 5
    // and last 11, k starts at 3 and step 8 gives 8, which is returned.
    for (int k = std::bit_width(static_cast<std::uint64_t>(last)) - 1; k > 0; --k) {
        const std::int64_t step = std::int64_t{1} << k;
        const std::int64_t multiple = (from + step - 1) / step * step;
        if (multiple <= last)
            return multiple;
    }
    return from;
}

std::vector<std::int64_t> ColumnStarts(std::int64_t first, std::int64_t visible, int columns, std::int64_t lastStart)
{
    std::vector<std::int64_t> starts;
    if (columns <= 0 || visible <= 0 || lastStart < 0)
        return starts;
    starts.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const std::int64_t from = ColumnFirstFrame(first, visible, columns, c);
        // With more columns than frames, neighbours can begin at the same frame; from + 1 keeps at
        // least one frame in the range.
        const std::int64_t to = std::max(ColumnFirstFrame(first, visible, columns, c + 1), from + 1);
        starts.push_back(std::min(MostAlignedFrame(from, to - 1), lastStart));
    }
    return starts;
}

}  // namespace lab
