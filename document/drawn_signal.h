#pragma once

#include <vector>

#include "analysis/sample_block.h"

namespace document {

// A point of a stroke: a sample position (clamped to 1..640 when drawn) and the
// value the pointer asks for there, any integer (clamped to 16 bits when drawn).
struct DrawPoint {
    int position = 1;
    int value = 0;
    friend bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

// Sets every position from `from` to `to` on the line between them:
//   v_j = round(v_a + (v_b - v_a) (j - j_a) / (j_b - j_a)) in double, ties away from zero,
// clamped to -32768..32767; one position when both points share it (to's value).
void DrawSegment(analysis::SampleBlock& block, DrawPoint from, DrawPoint to);

// The drawn signal and its undo and redo steps, one step per stroke or clear.
// Toolkit-free: the document owns one.
class DrawnSignal {
public:
    const analysis::SampleBlock& Samples() const { return samples_; }
    // Anything drawn, cleared or taken so far.
    bool Started() const { return started_; }
    // Starts the drawing from samples with no step to undo (Drawn chosen before any stroke).
    void Take(const analysis::SampleBlock& samples);

    // A stroke starts from `start` (whatever the signal shown is) and sets the
    // sample under its first point; Undo goes back to what the signal was before.
    void BeginStroke(const analysis::SampleBlock& start, DrawPoint point);
    // The line from the stroke's last point to this one. False outside a stroke.
    bool ContinueStroke(DrawPoint point);
    void EndStroke() { stroking_ = false; }
    bool Stroking() const { return stroking_; }

    // Every sample zero, from whatever `start` is: one step of undo.
    void Clear(const analysis::SampleBlock& start);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

private:
    analysis::SampleBlock samples_;
    std::vector<analysis::SampleBlock> undo_;  // the signal before each step
    std::vector<analysis::SampleBlock> redo_;
    DrawPoint last_;
    bool stroking_ = false;
    bool started_ = false;
};

}  // namespace document
