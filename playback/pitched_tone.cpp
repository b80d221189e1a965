/*
 * Synthesises a periodic tone from a table of partials, sample by sample. The setters sort the
 * partials into a pending table cut at the Nyquist limit, and Next swaps it in where a period
 * begins, together with the pending fundamental. One accumulator carries the phase across periods
 * and swaps, which keeps the sound continuous.
 */
#include "playback/pitched_tone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "analysis/constants.h"

namespace playback {

namespace {

constexpr double Nyquist(int rate)
{
    return rate / 2.0;
}

// Nearest, clipped to the 16-bit range by sign, as the rebuild saturates.
std::int16_t Clip16(double v)
{
    constexpr double Lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double Highest = std::numeric_limits<std::int16_t>::max();
    // NaN would pass both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v <= Lowest)
        return std::numeric_limits<std::int16_t>::min();
    if (v >= Highest)
        return std::numeric_limits<std::int16_t>::max();
    // Ties go to even in the default rounding mode: 2.5 gives 2.
    return static_cast<std::int16_t>(std::nearbyint(v));
}

// floor also lifts negative phases into range: -0.25 becomes 0.75, as a negative harmonic needs.
double Wrapped(double cycles)
{
    return cycles - std::floor(cycles);
}

}  // namespace

double RecordingFundamental(int rate)
{
    return static_cast<double>(rate) / analysis::SampleCount;
}

// At a rate of 440 Hz, 220 Hz is not below the limit of 220, so a wave gets 440 / 640 = 0.6875 Hz.
double DefaultFundamental(bool recording, int rate)
{
    if (!recording && FundamentalProblem(WaveFundamentalHz, rate).empty())
        return WaveFundamentalHz;
    return RecordingFundamental(rate);
}

std::string FundamentalProblem(double hz, int rate)
{
    if (rate <= 0)
        return "the rate " + std::to_string(rate) + " Hz is not a sound rate";
    if (!std::isfinite(hz) || hz <= 0.0)
        return "the fundamental must be above 0 Hz";
    if (hz >= Nyquist(rate)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", Nyquist(rate));
        return "the fundamental must be below " + std::string(limit) + " Hz, half the rate of " + std::to_string(rate) +
               " Hz";
    }
    return {};
}

PitchedTone::PitchedTone(int rate, double fundamentalHz, const analysis::Partials& partials)
    : rate_(rate), fundamental_(fundamentalHz), nextFundamental_(fundamentalHz)
{
    // Checked before SetPartials, whose Prepare divides by the rate.
    if (const std::string problem = FundamentalProblem(fundamentalHz, rate); !problem.empty())
        throw std::invalid_argument(problem);
    SetPartials(partials);
}

PitchedTone::Table PitchedTone::Prepare(const analysis::Partials& partials, double fundamental) const
{
    Table table;
    table.mean = partials.mean;
    const double nyquist = Nyquist(rate_);
    for (const analysis::Partial& p : partials.terms) {
        const double h = p.harmonic;
        // At 44100 Hz and a fundamental of 220 Hz, harmonic 100 (22000 Hz) stays and 101 (22220
        // Hz) goes.
        if (!std::isfinite(h) || std::fabs(h) * fundamental >= nyquist)
            continue;  // would alias
        if (h == 0.0) {
            table.mean += p.cosCoef;
        } else if (h == std::trunc(h) && h > 0.0) {
            const auto index = static_cast<std::size_t>(h) - 1;
            // Harmonics may come in any order: gaps are filled with zeros, and terms of the same
            // harmonic add up.
            if (table.cosCoef.size() <= index) {
                table.cosCoef.resize(index + 1, 0.0);
                table.sinCoef.resize(index + 1, 0.0);
            }
            table.cosCoef[index] += p.cosCoef;
            table.sinCoef[index] += p.sinCoef;
        } else {
            // The phase stays 0 here; Next sets it when the table takes over.
            table.loose.push_back({h, h * fundamental / rate_, 0.0, p.cosCoef, p.sinCoef});
        }
    }
    return table;
}

void PitchedTone::SetPartials(const analysis::Partials& partials)
{
    // Kept whole, not cut, so that a later, lower fundamental can bring back harmonics dropped
    // now.
    partials_ = partials;
    // Prepared at the fundamental to come, not the one sounding, so a pitch change still waiting
    // is kept.
    pending_ = Prepare(partials_, nextFundamental_);
    hasPending_ = true;
}

void PitchedTone::SetFundamental(double hz)
{
    if (const std::string problem = FundamentalProblem(hz, rate_); !problem.empty())
        throw std::invalid_argument(problem);
    nextFundamental_ = hz;
    pending_ = Prepare(partials_, nextFundamental_);
    hasPending_ = true;
}

std::int16_t PitchedTone::Next()
{
    accumulator_ += fundamental_;
    // An accumulator equal to the rate is still the old period's last sample (phi = 1). With rate
    // 640 and fundamental 1, sample 640 ends the period and sample 641 wraps to 1 and begins the
    // next.
    const bool periodBegins = delivered_ == 0 || accumulator_ > rate_;
    if (accumulator_ > rate_)
        accumulator_ -= rate_;
    const double phi = accumulator_ / rate_;
    if (periodBegins && hasPending_) {
        table_ = std::move(pending_);
        hasPending_ = false;
        // phi is the same at any pitch: only its step changes, from the next sample.
        fundamental_ = nextFundamental_;
        for (Loose& l : table_.loose)
            l.phase = Wrapped(l.harmonic * phi);
    }
    ++delivered_;

    const double theta = 2.0 * std::numbers::pi * phi;
    const double c1 = std::cos(theta);
    const double s1 = std::sin(theta);
    double re = c1;  // cos(h theta), sin(h theta) for h = 1, 2, ...
    double im = s1;
    double sum = table_.mean;
    const std::size_t count = table_.cosCoef.size();
    // Each round turns (re, im) by theta, so round i sees harmonic i + 1; nextRe is held apart
    // because im still needs the old re.
    for (std::size_t i = 0; i < count; ++i) {
        sum += table_.cosCoef[i] * re + table_.sinCoef[i] * im;
        const double nextRe = re * c1 - im * s1;
        im = re * s1 + im * c1;
        re = nextRe;
    }
    for (Loose& l : table_.loose) {
        const double angle = 2.0 * std::numbers::pi * l.phase;
        sum += l.cosCoef * std::cos(angle) + l.sinCoef * std::sin(angle);
        l.phase = Wrapped(l.phase + l.step);
    }
    return Clip16(sum);
}

void PitchedTone::Fill(std::span<std::int16_t> out)
{
    for (std::int16_t& s : out)
        s = Next();
}

}  // namespace playback
