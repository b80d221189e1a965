#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "analysis/constants.h"
#include "analysis/sample_block.h"
#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"

namespace analysis {

// The two ways entries 1..320 are taken: as analysed, or after OrderByAmplitude.
enum class Order { ByHarmonic, ByAmplitude };
inline constexpr std::array<Order, 2> BothOrders{Order::ByHarmonic, Order::ByAmplitude};

// The order's one name, as options, files and messages spell it.
constexpr std::string_view OrderKey(Order order)
{
    return order == Order::ByAmplitude ? "amplitude" : "harmonic";
}

constexpr std::optional<Order> OrderOfKey(std::string_view key)
{
    for (const Order order : BothOrders)
        if (OrderKey(order) == key)
            return order;
    return std::nullopt;
}

// How the rebuild from the mean term and entries 1..N compares with its source.
struct SweepPoint {
    double rms = 0.0;       // sqrt(double(sum_j (source_j - rebuilt_j)^2) / 640), the sum exact in 64 bits
    int maxError = 0;       // max_j |source_j - rebuilt_j|
    float harmonic = 0.0f;  // Harmonic[N] of that order: the sinusoid step N added
};

// The rebuild for every N = 1..320 in both orders, and its error. Every term
// of a rebuild is an integer rounded on its own, so the rebuilds for all N are
// running sums of the same terms: one pass gives them all, each equal bit for
// bit to Resynthesize(tables, N). Keeps the rebuilt blocks so that any of them
// can be handed out later in O(640).
class ErrorSweep {
public:
    ErrorSweep();
    ~ErrorSweep();
    ErrorSweep(const ErrorSweep&) = delete;
    ErrorSweep& operator=(const ErrorSweep&) = delete;

    // byAmplitude is byHarmonic after OrderByAmplitude. Entries the switches
    // leave out add nothing (the mean term too); with any solo every N
    // rebuilds from all soloed entries, so N plays no part. Equal bit for bit to
    // Resynthesize of the tables with the left-out entries emptied. Throws
    // std::invalid_argument, as Resynthesize does, for an entry 1..320 whose
    // harmonic is not a whole number 0..320.
    void Compute(const SampleBlock& source, const SpectrumTables& byHarmonic, const SpectrumTables& byAmplitude,
                 const Switches& switches = {});

    const SweepPoint& Point(Order order, int n) const;  // n in 1..HighestHarmonic
    void Rebuilt(Order order, int n, SampleBlock& out) const;

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace analysis
