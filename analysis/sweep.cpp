#include "analysis/sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "analysis/angle_table.h"
#include "analysis/rebuild_term.h"

namespace analysis {
namespace {

using detail::CheckHarmonic;
using detail::MeanTerm;
using detail::Saturate16;

constexpr int SweepLength = HighestHarmonic;  // N = 1..320
constexpr int NoEntry = -1;

// The 640 rounded terms of one entry, position j at index j - 1.
using Terms = std::array<std::int32_t, SampleCount>;
// One rebuilt block, position j at index j - 1: plain storage the sums walk
// can write with vector stores.
using Samples = std::array<std::int16_t, SampleCount>;

// Stores each term where its entry's terms go.
constexpr auto StoreTerm = [](Terms* out, int x, std::int32_t term) { (*out)[x] = term; };
using TermWalk = detail::PairedTermWalk<Terms*, decltype(StoreTerm)>;

// The terms of one entry, position j at index j - 1, as Resynthesize forms
// them from the table (two entries per walk).
void FillTerms(TermWalk& walk, float harmonic, float cosCoef, float sinCoef, Terms& out)
{
    if (cosCoef == 0.0f && sinCoef == 0.0f) {  // every term is exactly 0
        out.fill(0);
        return;
    }
    walk.Add(static_cast<int>(harmonic), cosCoef, sinCoef, &out);
}

std::uint32_t BitsOf(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool SameEntry(const SpectrumTables& a, int k, const SpectrumTables& b, int e)
{
    return BitsOf(a.Harmonic[k]) == BitsOf(b.Harmonic[e]) && BitsOf(a.CosCoef[k]) == BitsOf(b.CosCoef[e]) &&
           BitsOf(a.SinCoef[k]) == BitsOf(b.SinCoef[e]);
}

int OrderIndex(Order order)
{
    return order == Order::ByAmplitude ? 1 : 0;
}

void CheckN(int n)
{
    if (n < 1 || n > SweepLength)
        throw std::out_of_range("sweep step " + std::to_string(n) + " is outside 1.." + std::to_string(SweepLength));
}

}  // namespace

struct ErrorSweep::Store {
    // Terms of the by-harmonic entries 1..320 (index 0 unused), and of those
    // by-amplitude entries that are not a by-harmonic entry moved whole.
    std::array<Terms, HarmonicCount> harmonicTerms;
    std::array<Terms, HarmonicCount> ownTerms;
    std::array<const Terms*, HarmonicCount> entryTerms;  // the by-amplitude entries' terms
    std::array<int, HarmonicCount> entryOfHarmonic;      // first by-harmonic entry of each whole harmonic

    std::array<std::array<Samples, SweepLength>, 2> rebuilt;  // [order][N - 1]
    std::array<std::array<SweepPoint, SweepLength>, 2> points;
    bool everyEntry = false;  // a solo: every N rebuilds as N = 320 does
};

ErrorSweep::ErrorSweep() : store_(std::make_unique<Store>()) {}
ErrorSweep::~ErrorSweep() = default;

namespace {

// Every term is at most |C| + |S| + 1/2 in size (|cos|, |sin| <= 1, each
// product rounded to extended), so below this bound on the sum of all of them
// no running sum can leave 32 bits, in any order. The bound is summed in
// double with + 1 per entry: its own roundings (relative 1e-13 at most) are far
// inside the 1/2 per entry and the factor 2 to spare.
constexpr double Int32SafeBound = 1u << 30;

bool SumsFitInt32(const SpectrumTables& tables)
{
    double bound = std::fabs(static_cast<double>(tables.CosCoef[0]));
    for (int k = 1; k <= SweepLength; ++k)
        bound +=
            std::fabs(static_cast<double>(tables.CosCoef[k])) + std::fabs(static_cast<double>(tables.SinCoef[k])) + 1;
    return bound < Int32SafeBound;  // false for a NaN as well
}

struct StepError {
    std::uint64_t squares = 0;
    std::uint32_t largest = 0;
};

// One step N of the walk: sums += terms of entry N, the block they give, and its error.
template <typename Sum>
[[gnu::always_inline]] inline StepError Step(const std::int32_t* __restrict terms, Sum* __restrict sum,
                                             const std::int32_t* __restrict x, std::int16_t* __restrict block)
{
    StepError e;
    for (int i = 0; i < SampleCount; ++i) {
        sum[i] += terms[i];
        const std::int16_t y = Saturate16(sum[i]);
        block[i] = y;
        const std::int32_t d = x[i] - y;
        const auto size = static_cast<std::uint32_t>(d < 0 ? -d : d);  // at most 65535
        e.largest = std::max(e.largest, size);
        e.squares += size * size;  // below 2^32, so 32-bit products, which vectorize
    }
    return e;
}

// The hot loop of the sweep: on x86-64, with AVX2 where the processor has it,
// it takes eight positions at a time instead of four (integers only, so the
// same result). Other targets and compilers without function clones take one
// version.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define HARMONICS_STEP_CLONES [[gnu::target_clones("avx2", "default")]]
#endif
#endif
#if !defined(HARMONICS_STEP_CLONES)
#define HARMONICS_STEP_CLONES
#endif
HARMONICS_STEP_CLONES StepError Step32(const std::int32_t* terms, std::int32_t* sum, const std::int32_t* x,
                                       std::int16_t* block)
{
    return Step(terms, sum, x, block);
}

StepError Step64(const std::int32_t* terms, std::int64_t* sum, const std::int32_t* x, std::int16_t* block)
{
    return Step(terms, sum, x, block);
}

// The rebuild for N = 1..320 as running sums:
// y_N(j) = sat16(round(C[0] / 2) + sum_{k=1..N} term_k(j)),
// with rms_N = sqrt(double(sum_j (x_j - y_N(j))^2) / 640) and max_N = max_j |x_j - y_N(j)|.
// Sum is 32 bits wide where SumsFitInt32 allows it, so that the walk vectorizes.
template <typename Sum, typename TermsOf>
void RunningSums(const SampleBlock& source, const SpectrumTables& tables, std::int32_t mean, TermsOf termsOf,
                 std::array<Samples, SweepLength>& rebuilt, std::array<SweepPoint, SweepLength>& points)
{
    std::array<Sum, SampleCount> sums;
    sums.fill(mean);
    std::array<std::int32_t, SampleCount> x;
    for (int j = 1; j <= SampleCount; ++j)
        x[j - 1] = source[j];

    for (int n = 1; n <= SweepLength; ++n) {
        StepError e;
        if constexpr (std::is_same_v<Sum, std::int32_t>)
            e = Step32(termsOf(n).data(), sums.data(), x.data(), rebuilt[n - 1].data());
        else
            e = Step64(termsOf(n).data(), sums.data(), x.data(), rebuilt[n - 1].data());
        points[n - 1] = {std::sqrt(static_cast<double>(e.squares) / SampleCount), static_cast<int>(e.largest),
                         tables.Harmonic[n]};
    }
}

template <typename TermsOf>
void RunningSums(const SampleBlock& source, const SpectrumTables& tables, std::int32_t mean, TermsOf termsOf,
                 std::array<Samples, SweepLength>& rebuilt, std::array<SweepPoint, SweepLength>& points)
{
    // The bound over every entry holds for any subset of them.
    if (SumsFitInt32(tables))
        RunningSums<std::int32_t>(source, tables, mean, termsOf, rebuilt, points);
    else
        RunningSums<std::int64_t>(source, tables, mean, termsOf, rebuilt, points);
}

// With a solo, N plays no part: every step has the error of the last, which
// has added every soloed entry; the harmonic each step adds stays its own.
void EveryStepAsLast(std::array<SweepPoint, SweepLength>& points)
{
    const SweepPoint last = points[SweepLength - 1];
    for (SweepPoint& p : points) {
        p.rms = last.rms;
        p.maxError = last.maxError;
    }
}

}  // namespace

void ErrorSweep::Compute(const SampleBlock& source, const SpectrumTables& byHarmonic, const SpectrumTables& byAmplitude,
                         const Switches& switches)
{
    for (int k = 1; k <= SweepLength; ++k) {
        CheckHarmonic(byHarmonic.Harmonic[k], k);
        CheckHarmonic(byAmplitude.Harmonic[k], k);
    }
    const AngleTable& angles = SharedAngleTable();
    Store& s = *store_;

    // A left-out entry is one emptied: C = S = 0 gives a term of exactly 0.
    TermWalk filler(angles, StoreTerm);
    const auto fill = [&](const SpectrumTables& t, int k, Terms& out) {
        if (EntryUsed(switches, t.Harmonic[k]))
            FillTerms(filler, t.Harmonic[k], t.CosCoef[k], t.SinCoef[k], out);
        else
            out.fill(0);
    };
    s.entryOfHarmonic.fill(NoEntry);
    for (int k = 1; k <= SweepLength; ++k) {
        const float h = byHarmonic.Harmonic[k];
        fill(byHarmonic, k, s.harmonicTerms[k]);
        if (s.entryOfHarmonic[static_cast<int>(h)] == NoEntry)
            s.entryOfHarmonic[static_cast<int>(h)] = k;
    }

    // Ordering moves whole entries, so each by-amplitude entry is normally a
    // by-harmonic one whose terms are already there; any other is formed anew.
    for (int k = 1; k <= SweepLength; ++k) {
        const float h = byAmplitude.Harmonic[k];
        const int e = s.entryOfHarmonic[static_cast<int>(h)];
        if (e != NoEntry && SameEntry(byAmplitude, k, byHarmonic, e)) {
            s.entryTerms[k] = &s.harmonicTerms[e];
        } else {
            fill(byAmplitude, k, s.ownTerms[k]);
            s.entryTerms[k] = &s.ownTerms[k];
        }
    }
    filler.Finish();

    const int harmonicOrder = OrderIndex(Order::ByHarmonic);
    const int amplitudeOrder = OrderIndex(Order::ByAmplitude);
    // Entry 0 is the mean term in either order, whatever a hand-filled table calls it.
    const auto meanOf = [&](const SpectrumTables& t) { return switches.Uses(0) ? MeanTerm(t.CosCoef[0]) : 0; };
    RunningSums(
        source, byHarmonic, meanOf(byHarmonic), [&s](int n) -> const Terms& { return s.harmonicTerms[n]; },
        s.rebuilt[harmonicOrder], s.points[harmonicOrder]);
    RunningSums(
        source, byAmplitude, meanOf(byAmplitude), [&s](int n) -> const Terms& { return *s.entryTerms[n]; },
        s.rebuilt[amplitudeOrder], s.points[amplitudeOrder]);
    s.everyEntry = switches.soloed.any();
    if (s.everyEntry) {
        EveryStepAsLast(s.points[harmonicOrder]);
        EveryStepAsLast(s.points[amplitudeOrder]);
    }
}

const SweepPoint& ErrorSweep::Point(Order order, int n) const
{
    CheckN(n);
    return store_->points[OrderIndex(order)][n - 1];
}

void ErrorSweep::Rebuilt(Order order, int n, SampleBlock& out) const
{
    CheckN(n);
    const Samples& block = store_->rebuilt[OrderIndex(order)][store_->everyEntry ? SweepLength - 1 : n - 1];
    for (int j = 1; j <= SampleCount; ++j)
        out[j] = block[j - 1];
}

}  // namespace analysis
