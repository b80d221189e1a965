#pragma once

// The long sound the benchmarks read: an hour of the shared fixtures' stereo
// sound, written into the shared temporary folder.

#include <cstdint>

#include "tests/support/fixtures.h"

namespace bench_support {

using fixtures::LongSoundRate;
using fixtures::TempDir;
using fixtures::WriteStereo;
using fixtures::WriteStereoWav;

inline constexpr std::int64_t HourFrames = std::int64_t{LongSoundRate} * 3600;

}  // namespace bench_support
