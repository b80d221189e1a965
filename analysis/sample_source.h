#pragma once

#include <filesystem>
#include <stdexcept>

#include "analysis/constants.h"
#include "analysis/sample_block.h"

namespace analysis {

// The file could not be opened as a regular readable file.
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file did not deliver the whole stretch of bytes.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 640 samples at fixed byte positions of file. The header is not parsed:
// the tool shows whatever lies there, so a file of another layout still loads
// and plots as noise rather than being refused. Throws EFOpenError or EReadError.
SampleBlock LoadSourceSamples(const std::filesystem::path& file = WaveFileName);

// One file word as stored in a sample: 1.25 times s, truncated toward zero,
// saturated to the 16-bit range.
std::int16_t ScaleFileWord(std::int16_t s);

}  // namespace analysis
