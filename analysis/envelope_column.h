#pragma once

#include <cstdint>

namespace analysis {

// The smallest and largest value of one stretch of frames: one column of a
// whole file's min/max envelope.
struct EnvelopeColumn {
    std::int16_t min = 0;
    std::int16_t max = 0;

    friend bool operator==(const EnvelopeColumn&, const EnvelopeColumn&) = default;
};

// The envelope's geometry: of C columns over F frames, column c covers frames
// floor(c F / C) .. floor((c + 1) F / C) - 1 (or, when F < C, the one frame floor(c F / C)).

// floor(c F / C), without overflow for any 64-bit c and F.
inline std::int64_t EnvelopeColumnStart(std::int64_t c, std::int64_t frames, std::int64_t columns)
{
    return static_cast<std::int64_t>(static_cast<unsigned __int128>(c) * static_cast<unsigned __int128>(frames) /
                                     static_cast<unsigned __int128>(columns));
}

// The column that holds frame f when F >= C: the largest c with floor(c F / C) <= f,
// i.e. ceil((f + 1) C / F) - 1.
inline std::int64_t EnvelopeColumnOfFrame(std::int64_t f, std::int64_t frames, std::int64_t columns)
{
    return static_cast<std::int64_t>((static_cast<unsigned __int128>(f + 1) * static_cast<unsigned __int128>(columns) +
                                      static_cast<unsigned __int128>(frames) - 1) /
                                     static_cast<unsigned __int128>(frames)) -
           1;
}

}  // namespace analysis
