/*
 * Works out a 640-sample block's spectrum by direct summation, rebuilds samples from it and
 * measures how many entries a good rebuild takes. Analyze fills the tables in harmonic order,
 * Order may then sort them by power, and the rebuilds read each entry's harmonic from the table,
 * so they accept either order. Samples and entries count from 1, while entry 0 holds the mean and
 * never moves. The results depend on where values are rounded to float or to integer, so the order
 * of operations is part of the definition.
 */
#include "reference.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>

#include "analysis/angle_values.h"
#include "analysis/elementary.h"
#include "analysis/extended.h"

namespace reference {

using namespace analysis;

namespace {

// On an x87 the transcription computes in the hardware's long double,
// whichever arithmetic the core was built with, so that a core built on the
// software type is checked against the hardware; elsewhere it has only the
// core's own type.
#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
using Real = long double;

// The x87 format keeps its 64-bit mantissa in the low bytes and the sign and exponent right after,
// so two copies rebuild the value bit for bit. The bytes beyond them are padding and do not affect
// it.
Real FromBits(ExtendedBits bits)
{
    long double v = 0.0L;
    std::memcpy(&v, &bits.mantissa, sizeof bits.mantissa);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + sizeof bits.mantissa, &bits.signExponent,
                sizeof bits.signExponent);
    return v;
}

long long RoundReal(Real v)
{
    // Rounds by the current floating-point mode; under the default one ties go to even, so 2.5
    // gives 2 and 3.5 gives 4.
    return llrintl(v);
}
#else
using Real = Extended;

Real FromBits(ExtendedBits bits)
{
    return Extended::FromBits(bits);
}

long long RoundReal(Real v)
{
    return RoundToInt64(v);
}
#endif

const Real Factor = FromBits(FactorBits);

// cos and sin of angle(n) = (n * Factor) * Pi, from the committed values.
Real Cos(long long n)
{
    // The largest n used here is 320 * 640 = 204800, so the narrowing to int loses nothing.
    return FromBits(AngleValueOf(static_cast<int>(n)).cos);
}

Real Sin(long long n)
{
    return FromBits(AngleValueOf(static_cast<int>(n)).sin);
}

// The rebuild's angles exist for whole harmonics 0..320 only.
long long HarmonicOf(const SpectrumTables& tables, int k)
{
    const float h = tables.Harmonic[k];
    // Written as a negated conjunction so that NaN, which fails each comparison, is rejected too.
    if (!(h >= 0 && h <= 320 && h == std::trunc(h)))
        throw std::invalid_argument("not a whole harmonic 0..320");
    return static_cast<long long>(h);
}

// Nearest integer, ties to even, saturated to 32 bits like the 16-bit stores.
long long Round32(Real v)
{
    long long r = RoundReal(v);
    if (r > 2147483647LL)
        r = 2147483647LL;
    if (r < -2147483648LL)
        r = -2147483648LL;
    return r;
}

}  // namespace

void Analyze(const SampleBlock& source, SpectrumTables& tables)
{
    for (int i = 0; i <= 320; ++i) {
        tables.CosCoef[i] = 0;
        tables.SinCoef[i] = 0;
        for (int j = 1; j <= 640; ++j) {
            const int n = i * j;
            const Real w = Real(source[j]) * Factor;
            const Real p = Cos(n) * w;
            // The running sum goes back to float after each sample. Gathering it in a Real and
            // narrowing once would change the last bits of the coefficients.
            tables.CosCoef[i] = static_cast<float>(p + Real(tables.CosCoef[i]));
            const Real q = Sin(n) * w;
            tables.SinCoef[i] = static_cast<float>(q + Real(tables.SinCoef[i]));
        }
        // Harmonic 320 only alternates in sign over the 640 samples, so its cosine gathers twice
        // the weight of the others and is halved here. Entry 0 has the same excess but is stored
        // whole; the rebuilds halve it. Power is taken after this step and so sees the halved
        // values.
        if (i == 320) {
            tables.CosCoef[i] = tables.CosCoef[i] / 2;
            tables.SinCoef[i] = tables.SinCoef[i] / 2;
        }
        const Real c = Real(tables.CosCoef[i]);
        const Real s = Real(tables.SinCoef[i]);
        tables.Power[i] = static_cast<float>(c * c + s * s);
        tables.Harmonic[i] = static_cast<float>(i);
    }
}

// Bubble passes that carry the larger key toward entry 1, each pass ending
// where the previous one settled its entry.
void Order(SpectrumTables& tables)
{
    for (int m = 1; m <= 319; ++m) {
        // k stops at m, which is at least 1, so entry 0 stays in place, and k + 1 reaches 320 at
        // most. Powers 1, 3, 2 become 3, 1, 2 after one pass and 3, 2, 1 after the next.
        for (int k = 319; k >= m; --k) {
            // The strict comparison leaves equal powers unswapped, so tables fresh from Analyze
            // keep ties in ascending harmonic order.
            if (tables.Power[k] < tables.Power[k + 1]) {
                SwapCells(tables.CosCoef[k], tables.CosCoef[k + 1]);
                SwapCells(tables.SinCoef[k], tables.SinCoef[k + 1]);
                SwapCells(tables.Power[k], tables.Power[k + 1]);
                SwapCells(tables.Harmonic[k], tables.Harmonic[k + 1]);
            }
        }
    }
}

void Resynthesize(const SpectrumTables& tables, int n, SampleBlock& approx)
{
    const Real half = Real(0.5f);
    const long long mean = Round32(Real(tables.CosCoef[0]) * half);
    for (int j = 1; j <= 640; ++j) {
        std::int64_t sum = mean;
        for (int k = 1; k <= n && k <= 6400; ++k) {
            const long long product = j * HarmonicOf(tables, k);
            const Real c = Cos(product) * Real(tables.CosCoef[k]);
            const Real s = Sin(product) * Real(tables.SinCoef[k]);
            const Real v = s + c;
            // Each term is rounded before it is added: two terms of 0.4 contribute 0, where their
            // exact sum would round to 1.
            sum += Round32(v);
        }
        // Clamping waits for the full sum, since later terms may bring it back into range: 40000
        // followed by -10000 must end at 30000.
        if (sum > 32767)
            sum = 32767;
        if (sum < -32768)
            sum = -32768;
        approx[j] = static_cast<std::int16_t>(sum);
    }
}

namespace {

double NearestEven(double v)
{
    double r = std::floor(v);
    const double rest = v - r;
    if (rest > 0.5)
        r = r + 1;
    // Floor has already rounded down, so only an odd result moves up: 2.5 stays 2, 3.5 becomes 4.
    // For -2.5 the floor is -3 and fmod gives -1, hence the test against zero rather than one; the
    // result is -2.
    if (rest == 0.5 && std::fmod(r, 2.0) != 0.0)
        r = r + 1;
    return r;
}

std::int16_t Clamp16(double v)
{
    // The limits must come before the cast, because converting an out-of-range double to a 16-bit
    // integer is undefined.
    if (v > 32767)
        v = 32767;
    if (v < -32768)
        v = -32768;
    return static_cast<std::int16_t>(v);
}

// Mute wins over solo, and once any harmonic is soloed the rest fall silent. The index h is a
// harmonic, not a table entry.
bool Uses(const Switches& switches, int h)
{
    if (switches.muted[h])
        return false;
    if (switches.soloed.none())
        return true;
    return switches.soloed[h];
}

}  // namespace

SampleBlock Wave(const WaveParameters& w)
{
    SampleBlock block;
    std::mt19937 engine(static_cast<std::uint32_t>(w.seed));
    for (int j = 1; j <= 640; ++j) {
        double t = w.cycles * (j - 1);
        t = t / 640;
        t = t + w.phaseDeg / 360;
        // The position within the current cycle; floor rather than truncation keeps it right for
        // negative phases, so t = -0.25 gives u = 0.75.
        const double u = t - std::floor(t);
        const double a = w.amplitude;
        double v = 0;
        switch (w.shape) {
        case WaveShape::Sine:
            v = a * SinCosTurns(t).sin;  // sin(2 pi t), t in turns
            break;
        case WaveShape::Cosine:
            v = a * SinCosTurns(t).cos;
            break;
        case WaveShape::Square:
            // With one cycle, no phase and a duty of 0.25, the first 160 samples are high and the
            // other 480 low.
            v = u < w.duty ? a : -a;
            break;
        case WaveShape::Sawtooth:
            v = a * (2 * u - 1);
            break;
        case WaveShape::Triangle:
            // Rises from -a at u = 0 through 0 at 0.25 to a at 0.5, then falls back.
            v = a * (1 - 4 * std::fabs(u - 0.5));
            break;
        case WaveShape::Noise:
            // The engine yields 0..4294967295, which the division maps to 0..2 and the subtraction
            // to -1..1. One draw per sample makes the block repeatable for a given seed.
            v = a * (engine() / 2147483647.5 - 1);
            break;
        }
        block[j] = Clamp16(NearestEven(v));
    }
    return block;
}

// Writes the cell numbered by the harmonic and leaves the Harmonic column alone, so the tables
// must still be in harmonic order. Power is renewed from the stored floats, as in Analyze, because
// Order sorts by it.
void Edit(int harmonic, double amplitude, double phaseDeg, SpectrumTables& tables)
{
    // cos and sin of phaseDeg degrees, ours, as the definition has them.
    tables.CosCoef[harmonic] = static_cast<float>(amplitude * SinCosDegrees(phaseDeg).cos);
    tables.SinCoef[harmonic] = static_cast<float>(amplitude * SinCosDegrees(phaseDeg).sin);
    const Real c = Real(tables.CosCoef[harmonic]);
    const Real s = Real(tables.SinCoef[harmonic]);
    tables.Power[harmonic] = static_cast<float>(c * c + s * s);
}

void SwitchedResynthesize(const SpectrumTables& tables, int n, const Switches& switches, SampleBlock& approx)
{
    // A soloed harmonic may sit beyond entry n, above all in sorted tables, so solo searches all
    // 320 entries.
    if (switches.soloed.any())
        n = 320;
    const Real half = Real(0.5f);
    // The mean obeys the switches of harmonic 0, so soloing another harmonic removes it.
    const long long mean = Uses(switches, 0) ? Round32(Real(tables.CosCoef[0]) * half) : 0;
    for (int j = 1; j <= 640; ++j) {
        std::int64_t sum = mean;
        for (int k = 1; k <= n; ++k) {
            if (!Uses(switches, static_cast<int>(HarmonicOf(tables, k))))
                continue;
            const long long product = j * HarmonicOf(tables, k);
            const Real c = Cos(product) * Real(tables.CosCoef[k]);
            const Real s = Sin(product) * Real(tables.SinCoef[k]);
            const Real v = s + c;
            sum += Round32(v);
        }
        if (sum > 32767)
            sum = 32767;
        if (sum < -32768)
            sum = -32768;
        approx[j] = static_cast<std::int16_t>(sum);
    }
}

namespace {

// The RMS error of the rebuild from the mean term and entries 1..N, for every
// N = 1..320 at once: a rebuild's terms are rounded one by one, so the rebuild
// for N is the one for N - 1 plus the terms of entry N, each formed as
// Resynthesize forms it.
void RebuildErrors(const SampleBlock& source, const SpectrumTables& tables, double (&rms)[321])
{
    const Real half = Real(0.5f);
    const long long mean = Round32(Real(tables.CosCoef[0]) * half);
    std::int64_t sums[641];
    for (int j = 1; j <= 640; ++j)
        sums[j] = mean;
    for (int k = 1; k <= 320; ++k) {
        std::int64_t squares = 0;
        for (int j = 1; j <= 640; ++j) {
            const long long product = j * HarmonicOf(tables, k);
            const Real c = Cos(product) * Real(tables.CosCoef[k]);
            const Real s = Sin(product) * Real(tables.SinCoef[k]);
            const Real v = s + c;
            sums[j] += Round32(v);
            // Only the copy is clamped; sums[j] keeps the full value that the next entry builds
            // on. Clamping it in place would break the match with Resynthesize.
            std::int64_t y = sums[j];
            if (y > 32767)
                y = 32767;
            if (y < -32768)
                y = -32768;
            const std::int64_t d = source[j] - y;
            squares += d * d;
        }
        rms[k] = std::sqrt(static_cast<double>(squares) / 640);
    }
}

std::optional<int> Fewest(const double (&rms)[321], double limit)
{
    // Takes the first N within the limit, without assuming that the error keeps falling
    // afterwards. rms[0] is never filled, so the search starts at 1.
    for (int n = 1; n <= 320; ++n)
        if (rms[n] <= limit)
            return n;
    return std::nullopt;
}

}  // namespace

StretchSummary Summarize(const SampleBlock& source)
{
    StretchSummary row;
    std::int64_t squares = 0;
    for (int j = 1; j <= 640; ++j)
        squares += std::int64_t{source[j]} * source[j];
    row.rms = std::sqrt(static_cast<double>(squares) / 640);

    SpectrumTables byHarmonic;
    Analyze(source, byHarmonic);
    // Starting at 1 leaves the mean out of the contest, and the strict comparison gives ties to
    // the lower harmonic; a silent block reports harmonic 1.
    row.loudestHarmonic = 1;
    for (int h = 2; h <= 320; ++h)
        if (byHarmonic.Power[h] > byHarmonic.Power[row.loudestHarmonic])
            row.loudestHarmonic = h;
    row.loudestAmplitude = std::sqrt(static_cast<double>(byHarmonic.Power[row.loudestHarmonic]));

    SpectrumTables byAmplitude = byHarmonic;
    Order(byAmplitude);
    // Slot 0 is harmonic order and slot 1 amplitude order, and the summary's count arrays are
    // filled by the same index.
    const SpectrumTables* tables[2] = {&byHarmonic, &byAmplitude};
    for (int order = 0; order < 2; ++order) {
        double rms[321];
        RebuildErrors(source, *tables[order], rms);
        // The limits scale with the block's own level: an RMS of 1000 allows errors of 100 and 10.
        // For silence both are 0, which the inclusive test in Fewest meets at N = 1.
        row.within10Percent[order] = Fewest(rms, 0.1 * row.rms);
        row.within1Percent[order] = Fewest(rms, 0.01 * row.rms);
    }
    return row;
}

}  // namespace reference
