/*
 * Draws strokes into a block of samples and keeps whole-block copies for undo and redo.
 * BeginStroke and Clear save the block they are given and drop the redo steps; ContinueStroke then
 * joins each point to the one before and saves nothing, so one Undo takes back a whole stroke.
 */
#include "document/drawn_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace document {

namespace {

int ClampedPosition(int position)
{
    return std::clamp(position, 1, analysis::SampleCount);
}

std::int16_t Clamped16(double value)
{
    constexpr double low = std::numeric_limits<std::int16_t>::min();
    constexpr double high = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(std::round(value), low, high));
}

}  // namespace

// v_j = v_a + (v_b - v_a) (j - j_a) / (j_b - j_a), rounded, clamped to 16 bits.
void DrawSegment(analysis::SampleBlock& block, DrawPoint from, DrawPoint to)
{
    // Only the position is clamped here, the value is kept: a point at 700 sets its value at 640.
    const int a = ClampedPosition(from.position);
    const int b = ClampedPosition(to.position);
    if (a == b) {
        block[b] = Clamped16(to.value);
        return;
    }
    const double va = from.value;
    const double vb = to.value;
    const int step = a < b ? 1 : -1;
    // The end is tested after the write, so b is set too, whichever way the line runs. From (10,
    // 0) to (14, 100), j = 11 gets 25.
    for (int j = a;; j += step) {
        block[j] = Clamped16(va + (vb - va) * (j - a) / (b - a));
        if (j == b)
            break;
    }
}

void DrawnSignal::Take(const analysis::SampleBlock& samples)
{
    samples_ = samples;
    started_ = true;
}

void DrawnSignal::BeginStroke(const analysis::SampleBlock& start, DrawPoint point)
{
    started_ = true;
    undo_.push_back(start);
    redo_.clear();
    samples_ = start;
    DrawSegment(samples_, point, point);
    last_ = point;
    stroking_ = true;
}

bool DrawnSignal::ContinueStroke(DrawPoint point)
{
    if (!stroking_)
        return false;
    DrawSegment(samples_, last_, point);
    last_ = point;
    return true;
}

void DrawnSignal::Clear(const analysis::SampleBlock& start)
{
    stroking_ = false;
    started_ = true;
    undo_.push_back(start);
    redo_.clear();
    samples_ = analysis::SampleBlock{};
}

bool DrawnSignal::Undo()
{
    if (undo_.empty())
        return false;
    // Ends an open stroke, or its next point would draw into the restored samples with no step to
    // undo it.
    stroking_ = false;
    redo_.push_back(samples_);
    samples_ = undo_.back();
    undo_.pop_back();
    return true;
}

bool DrawnSignal::Redo()
{
    if (redo_.empty())
        return false;
    stroking_ = false;
    undo_.push_back(samples_);
    samples_ = redo_.back();
    redo_.pop_back();
    return true;
}

}  // namespace document
