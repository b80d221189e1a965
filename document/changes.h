#pragma once

namespace document {

// One thing a change of the document touched.
enum class Change : unsigned {
    N = 1U << 0,             // N: the rebuild picks other entries of the same sweep
    Order = 1U << 1,         // the order the tables are shown in
    Shaping = 1U << 2,       // switches or edits: other tables of the same samples
    Samples = 1U << 3,       // other samples: a wave, a stroke, another source or stretch
    Stretch = 1U << 4,       // the file's stretch, shown or asked for
    Channel = 1U << 5,       // the file's channel
    File = 1U << 6,          // another file
    HarmonicView = 1U << 7,  // the harmonics a spectrum is to show
};

// What one notification says has changed: a set, each member named.
class Changes {
public:
    constexpr Changes() = default;
    constexpr Changes(Change change) : bits_(static_cast<unsigned>(change)) {}  // NOLINT: a one-member set

    constexpr bool Has(Change change) const { return (bits_ & static_cast<unsigned>(change)) != 0; }
    constexpr bool HasAny(Changes changes) const { return (bits_ & changes.bits_) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // The tables shown are others: the order, the shaping or the samples changed.
    constexpr bool NewTables() const { return HasAny(Changes(Change::Order) | Change::Shaping | Change::Samples); }

    constexpr Changes operator|(Changes other) const { return Changes(bits_ | other.bits_); }
    constexpr Changes& operator|=(Changes other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    friend constexpr bool operator==(Changes, Changes) = default;

private:
    constexpr explicit Changes(unsigned bits) : bits_(bits) {}

    unsigned bits_ = 0;
};

constexpr Changes operator|(Change a, Change b)
{
    return Changes(a) | b;
}

}  // namespace document
