#pragma once

#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>

// What the reading and the writing of sounds through libsndfile share; inside
// audio/ only.
namespace audio::detail {

struct SndfileCloser {
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// "PATH: WHY", the form of every message about a file.
inline std::string Named(const std::filesystem::path& path, const std::string& why)
{
    return path.string() + ": " + why;
}

}  // namespace audio::detail
