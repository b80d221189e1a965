#pragma once

// Whether this build runs under AddressSanitizer (GCC and Clang say so), which
// computes some ten times more slowly: the heavy tests check the same things
// on less data there, since the optimized build runs them at full size and
// the sanitizers look for memory errors and undefined behaviour, which a
// smaller amount of the same work reaches as well.
namespace fixtures {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif
#else
inline constexpr bool SanitizedBuild = false;
#endif

// full in an optimized build, sanitized in a sanitized one
template <typename T>
constexpr T SizedForBuild(T full, T sanitized)
{
    return SanitizedBuild ? sanitized : full;
}

}  // namespace fixtures
