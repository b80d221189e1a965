#include "analysis/sweep.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "analysis/angle_table.h"
#include "analysis/rebuild_term.h"

namespace analysis {
namespace {

using detail::ComputedTerm;
using detail::InTable;
using detail::MeanTerm;
using detail::Saturate16;
using detail::Term;

constexpr int SweepLength = HighestHarmonic;  // N = 1..320
constexpr int NoEntry = -1;

// The 640 rounded terms of one entry, position j at index j - 1.
using Terms = std::array<std::int32_t, SampleCount>;

// The terms of one entry, as Resynthesize forms them: from the table for a
// whole harmonic 0..320, on the spot for anything else.
void FillTerms(const AngleTable& angles, float harmonic, float cosCoef, float sinCoef, Terms& out)
{
    if (!InTable(harmonic)) {
        for (int j = 1; j <= SampleCount; ++j)
            out[j - 1] = ComputedTerm(j, harmonic, cosCoef, sinCoef);
        return;
    }
    if (cosCoef == 0.0f && sinCoef == 0.0f) {  // every term is exactly 0
        out.fill(0);
        return;
    }
    const auto row = angles.Row(static_cast<int>(harmonic));
    const long double c = cosCoef;
    const long double s = sinCoef;
    for (int x = 0; x < SampleCount; ++x)
        out[x] = Term(row[x].cos.Value(), row[x].sin.Value(), c, s);
}

bool SameEntry(const SpectrumTables& a, int k, const SpectrumTables& b, int e)
{
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.Harmonic[k]) == bits(b.Harmonic[e]) && bits(a.CosCoef[k]) == bits(b.CosCoef[e]) &&
           bits(a.SinCoef[k]) == bits(b.SinCoef[e]);
}

int OrderIndex(Order order) { return order == Order::ByAmplitude ? 1 : 0; }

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

    std::array<std::array<SampleBlock, SweepLength>, 2> rebuilt;  // [order][N - 1]
    std::array<std::array<SweepPoint, SweepLength>, 2> points;
};

ErrorSweep::ErrorSweep() : store_(std::make_unique<Store>()) {}
ErrorSweep::~ErrorSweep() = default;

namespace {

// The rebuild for N = 1..320 as running sums:
// y_N(j) = sat16(round(C[0] / 2) + sum_{k=1..N} term_k(j)),
// with rms_N = sqrt(double(sum_j (x_j - y_N(j))^2) / 640) and max_N = max_j |x_j - y_N(j)|.
template <typename TermsOf>
void RunningSums(const SampleBlock& source, const SpectrumTables& tables, TermsOf termsOf,
                 std::array<SampleBlock, SweepLength>& rebuilt, std::array<SweepPoint, SweepLength>& points)
{
    std::array<std::int64_t, SampleCount> sums;
    sums.fill(MeanTerm(tables.CosCoef[0]));
    std::array<std::int32_t, SampleCount> x;
    for (int j = 1; j <= SampleCount; ++j)
        x[j - 1] = source[j];

    for (int n = 1; n <= SweepLength; ++n) {
        const Terms& terms = termsOf(n);
        SampleBlock& block = rebuilt[n - 1];
        std::int64_t squares = 0;
        std::int32_t largest = 0;
        for (int i = 0; i < SampleCount; ++i) {
            sums[i] += terms[i];
            const std::int16_t y = Saturate16(sums[i]);
            block[i + 1] = y;
            const std::int32_t d = x[i] - y;
            squares += static_cast<std::int64_t>(d) * d;
            largest = std::max(largest, std::abs(d));
        }
        points[n - 1] = {std::sqrt(static_cast<double>(squares) / SampleCount), largest, tables.Harmonic[n]};
    }
}

}  // namespace

void ErrorSweep::Compute(const SampleBlock& source, const SpectrumTables& byHarmonic, const SpectrumTables& byAmplitude)
{
    const AngleTable& angles = SharedAngleTable();
    Store& s = *store_;

    s.entryOfHarmonic.fill(NoEntry);
    for (int k = 1; k <= SweepLength; ++k) {
        const float h = byHarmonic.Harmonic[k];
        FillTerms(angles, h, byHarmonic.CosCoef[k], byHarmonic.SinCoef[k], s.harmonicTerms[k]);
        if (InTable(h) && s.entryOfHarmonic[static_cast<int>(h)] == NoEntry)
            s.entryOfHarmonic[static_cast<int>(h)] = k;
    }

    // Ordering moves whole entries, so each by-amplitude entry is normally a
    // by-harmonic one whose terms are already there; any other is formed anew.
    for (int k = 1; k <= SweepLength; ++k) {
        const float h = byAmplitude.Harmonic[k];
        const int e = InTable(h) ? s.entryOfHarmonic[static_cast<int>(h)] : NoEntry;
        if (e != NoEntry && SameEntry(byAmplitude, k, byHarmonic, e)) {
            s.entryTerms[k] = &s.harmonicTerms[e];
        } else {
            FillTerms(angles, h, byAmplitude.CosCoef[k], byAmplitude.SinCoef[k], s.ownTerms[k]);
            s.entryTerms[k] = &s.ownTerms[k];
        }
    }

    const int harmonicOrder = OrderIndex(Order::ByHarmonic);
    const int amplitudeOrder = OrderIndex(Order::ByAmplitude);
    RunningSums(source, byHarmonic, [&s](int n) -> const Terms& { return s.harmonicTerms[n]; },
                s.rebuilt[harmonicOrder], s.points[harmonicOrder]);
    RunningSums(source, byAmplitude, [&s](int n) -> const Terms& { return *s.entryTerms[n]; },
                s.rebuilt[amplitudeOrder], s.points[amplitudeOrder]);
}

const SweepPoint& ErrorSweep::Point(Order order, int n) const
{
    CheckN(n);
    return store_->points[OrderIndex(order)][n - 1];
}

void ErrorSweep::Rebuilt(Order order, int n, SampleBlock& out) const
{
    CheckN(n);
    out = store_->rebuilt[OrderIndex(order)][n - 1];
}

}  // namespace analysis
