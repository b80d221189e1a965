#pragma once

#include <cstdint>
#include <vector>

namespace lab {

// Which stretches a spectrogram of the frames first..first+visible-1 in
// `columns` pixel columns shows: one per column, the one starting at the
// column's most aligned frame (the one divisible by the highest power of two).
// A column's choice stays the choice of any narrower column around it, so
// after a zoom in every stretch computed before is shown again, and a scroll
// picks mostly the same stretches.

// The first frame of pixel column c: first + floor(c visible / columns).
std::int64_t ColumnFirstFrame(std::int64_t first, std::int64_t visible, int columns, int column);

// The frame of from..last divisible by the highest power of two (from <= last).
std::int64_t MostAlignedFrame(std::int64_t from, std::int64_t last);

// For each column, the start of its stretch, clamped to lastStart; empty when
// no stretch fits the file (lastStart < 0). Never decreasing.
std::vector<std::int64_t> ColumnStarts(std::int64_t first, std::int64_t visible, int columns, std::int64_t lastStart);

}  // namespace lab
