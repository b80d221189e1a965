#pragma once

#include <mutex>

#include "playback/frame_source.h"
#include "playback/pitched_tone.h"

namespace playback {

// A PitchedTone as the endless sound a loop player plays (StartFile): it never
// ends, so only a stop ends it, with the player's fade-out. The player reads it
// on its own thread while the owner hands over new tables on another, so the
// tone sits behind a mutex.
class PitchedSource : public FrameSource {
public:
    // Throws std::invalid_argument as PitchedTone does.
    PitchedSource(int rate, double fundamentalHz, const analysis::Partials& partials);

    // From the next period of the tone on.
    void SetPartials(const analysis::Partials& partials);
    // The same; throws std::invalid_argument as PitchedTone does.
    void SetFundamental(double hz);

    // The tone's next out.size() samples, whatever first is: the sound goes on
    // from where it was, so a change of source or position is no seam.
    std::size_t Read(std::int64_t first, std::span<std::int16_t> out) override;

private:
    std::mutex mutex_;
    PitchedTone tone_;
};

}  // namespace playback
