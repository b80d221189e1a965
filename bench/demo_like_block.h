#pragma once

// A block shaped like the demo sound: two partials and a little noise.

#include <cmath>
#include <cstdint>
#include <random>

#include "analysis/sample_block.h"

namespace bench_support {

inline analysis::SampleBlock DemoLikeBlock()
{
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> noise(-300, 300);
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(8000 * std::sin(j * 0.0589) + 3000 * std::sin(j * 0.177) + noise(rng));
    return block;
}

}  // namespace bench_support
