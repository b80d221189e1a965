// Once built, a decomposition must not touch the heap: every operator new in
// this binary is counted.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "analysis/analysis.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace analysis;

TEST(Decompose, AllocatesNothingOnceBuilt)
{
    SampleBlock source;
    for (int j = 1; j <= SampleCount; ++j)
        source[j] = static_cast<std::int16_t>((j * 7919) % 20001 - 10000);
    auto d = std::make_unique<Decomposition>();
    Decompose(source, *d);  // the first one may build what is shared

    const long before = allocations.load();
    Decompose(source, *d);
    d->sweep.Compute(d->source, d->byHarmonic, d->byAmplitude);
    SampleBlock out;
    d->sweep.Rebuilt(Order::ByAmplitude, 17, out);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(out, SampleBlock{});
}

}  // namespace
