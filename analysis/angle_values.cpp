/*
 * Finds the committed cosine and sine of a product through its rank among the distinct products,
 * the ranks being worked out once on first use.
 */
#include "analysis/angle_values.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace analysis {
namespace {

constexpr std::int32_t NotAProduct = -1;

// For every n in 0..LargestAngleProduct its rank among the products, or NotAProduct.
std::vector<std::int32_t> ProductRanks()
{
    std::vector<std::int32_t> rank(LargestAngleProduct + 1, NotAProduct);
    // This pass only marks which numbers occur, so 1 * 6 and 2 * 3 share one entry; the next pass
    // numbers the marked ones in ascending order.
    for (int h = 0; h <= HighestHarmonic; ++h)
        for (int j = 1; j <= SampleCount; ++j)
            rank[static_cast<std::size_t>(h * j)] = 0;
    std::int32_t next = 0;
    for (std::int32_t& r : rank)
        if (r != NotAProduct)
            r = next++;
    // A different count would leave the ranks out of step with the data arrays.
    if (next != AngleProductCount)
        throw std::logic_error("the angle products are not the ones the data was made for");
    return rank;
}

const std::vector<std::int32_t>& Ranks()
{
    static const std::vector<std::int32_t> ranks = ProductRanks();
    return ranks;
}

}  // namespace

bool IsAngleProduct(int n)
{
    return n >= 0 && n <= LargestAngleProduct && Ranks()[static_cast<std::size_t>(n)] != NotAProduct;
}

AngleValue AngleValueOf(int n)
{
    if (!IsAngleProduct(n))
        throw std::out_of_range(std::to_string(n) + " is not a harmonic times a position");
    // Each product has two entries, cosine first: rank 5 reads 10 and 11.
    const auto at = 2 * static_cast<std::size_t>(Ranks()[static_cast<std::size_t>(n)]);
    return {{detail::AngleSignExponents[at], detail::AngleMantissas[at]},
            {detail::AngleSignExponents[at + 1], detail::AngleMantissas[at + 1]}};
}

}  // namespace analysis
