// Neither a command nor a decomposition once built may touch the heap: every
// operator new in this binary is counted, and what runs after the first time
// must count none.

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

TEST(Command, AllocatesNothingOnceStarted)
{
    SampleBlock source;
    for (int j = 1; j <= SampleCount; ++j)
        source[j] = static_cast<std::int16_t>((j * 7919) % 20001 - 10000);
    SpectrumTables tables;
    SampleBlock approx;
    AnalyzeHarmonics(source, tables);  // the first command may build what is shared

    const long before = allocations.load();
    for (int n : {1, 160, 320}) {
        AnalyzeHarmonics(source, tables);
        OrderByAmplitude(tables);
        Resynthesize(tables, n, approx);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(approx, SampleBlock{});
}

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
