/*
 * Checks the sound files WriteLoop makes from one block of 640 samples: their contents, and what
 * is left in the folder when a write is refused or breaks off. Successful writes are read back
 * through libsndfile or SoundFile and compared sample by sample. Refused and failed writes must
 * throw SoundError with a message naming the target. The folder is listed afterwards, so that a
 * leftover temporary shows up. A last test takes the choice between RIFF and RF64 from sizes
 * alone.
 */
#include <sndfile.h>

#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_file.h"
#include "tests/support/fixtures.h"

namespace {

using analysis::SampleBlock;
using analysis::SampleCount;
using audio::SoundError;
using fixtures::TempDir;

// Values climb by 97 from -30903 at j = 1 to 31080 at j = 640: inside 16 bits and no two alike, so
// a loop that starts or wraps at the wrong sample cannot match.
SampleBlock Ramp()
{
    SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(j * 97 - 31000);
    return block;
}

// MixedValues counts from 0 and a SampleBlock from 1, hence the j - 1.
SampleBlock Noise()
{
    const std::vector<std::int16_t> values = fixtures::MixedValues(SampleCount, 7);
    SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j)
        block[j] = values[static_cast<std::size_t>(j - 1)];
    return block;
}

struct WriteCase {
    const char* name;
    const char* file;
    int rate;
    double seconds;
    int majorFormat;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class LoopFile : public ::testing::TestWithParam<WriteCase> {};

// Read back with libsndfile itself: out(i) = block[(i mod 640) + 1].
TEST_P(LoopFile, HoldsTheBlockRepeatedAtTheRate)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    const auto path = dir / c.file;
    const SampleBlock block = Ramp();
    audio::WriteLoop(path, block, c.rate, c.seconds);

    SF_INFO info{};
    // The custom deleter closes the file even when an ASSERT below returns early. sf_strerror with
    // a null handle gives the error of the last failed open.
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, c.majorFormat | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, c.rate);
    // Half a second at 44100 Hz is 22050 frames, many repeats of the block; 0.01 s is 441, less
    // than one, so that file ends inside the block.
    EXPECT_EQ(info.frames, std::llround(c.seconds * c.rate));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    ASSERT_EQ(sf_readf_short(file.get(), samples.data(), info.frames), info.frames);
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], block[static_cast<int>(i % SampleCount) + 1]) << "frame " << i;
    EXPECT_EQ(fixtures::Names(dir.Path()), std::vector<std::string>{c.file}) << "nothing else beside it";
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopFile,
                         ::testing::Values(WriteCase{"Wav", "loop.wav", 44100, 0.5, SF_FORMAT_WAV},
                                           WriteCase{"Flac", "loop.flac", 8000, 2.0, SF_FORMAT_FLAC},
                                           WriteCase{"UpperCaseName", "LOOP.WAV", 22050, 0.1, SF_FORMAT_WAV},
                                           WriteCase{"PartOfALoop", "part.wav", 44100, 0.01, SF_FORMAT_WAV}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LoopFile, ReplacesAnOlderFileWhole)
{
    TempDir dir;
    const auto path = dir / "loop.wav";
    // The old file is a million bytes and the new sound 0.08 s at 8000 Hz, exactly 640 frames, so
    // an overwrite in place without shortening would leave old bytes behind the sound.
    fixtures::WriteText(path, std::string(1000000, 'x'));
    audio::WriteLoop(path, Ramp(), 8000, 0.08);
    audio::SoundFile file(path);
    EXPECT_EQ(file.Info().frames, 640);
    EXPECT_EQ(file.ReadBlock(0, 1), Ramp());
    EXPECT_EQ(fixtures::Names(dir.Path()), std::vector<std::string>{"loop.wav"});
}

struct FailCase {
    const char* name;
    const char* file;  // under the test's folder
    int rate;
    double seconds;
    const char* why;
    friend void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
};

class LoopFileRefused : public ::testing::TestWithParam<FailCase> {};

// A refused write names the target and leaves the folder as it was.
TEST_P(LoopFileRefused, LeavesNothingBehind)
{
    const FailCase& c = GetParam();
    TempDir dir;
    fixtures::WriteText(dir / "keep.txt", "x");
    const auto path = dir / c.file;
    try {
        audio::WriteLoop(path, Ramp(), c.rate, c.seconds);
        // ADD_FAILURE records the failure and goes on, so the folder is checked in that case too.
        ADD_FAILURE() << "written";
    } catch (const SoundError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path.string() + ": "), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
    EXPECT_EQ(fixtures::Names(dir.Path()), std::vector<std::string>{"keep.txt"});
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopFileRefused,
                         ::testing::Values(FailCase{"UnknownExtension", "loop.mp3", 44100, 1.0, "use .wav or .flac"},
                                           FailCase{"NoExtension", "loop", 44100, 1.0, "use .wav or .flac"},
                                           FailCase{"MissingFolder", "nowhere/loop.wav", 44100, 1.0,
                                                    "no such file or directory"},
                                           FailCase{"ZeroRate", "loop.wav", 0, 1.0, "is not a sound rate"},
                                           FailCase{"NegativeSeconds", "loop.wav", 44100, -1.0, "cannot write"},
                                           FailCase{"NotANumber", "loop.wav", 44100, std::nan(""), "cannot write"},
                                           // FLAC holds at most 655350 Hz: libsndfile refuses the file once it is made.
                                           FailCase{"RateFlacCannotHold", "loop.flac", 1000000, 0.001, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

// A write past the file size limit, as on a full disk: the cause named, the
// older file kept, nothing else left. SIGXFSZ is ignored by the writer's set-up.
TEST(LoopFile, FailedWriteKeepsTheOlderFile)
{
    constexpr rlim_t Limit = 8192;
    for (const char* name : {"loop.wav", "loop.flac"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto path = dir / name;
        fixtures::WriteText(path, "the sound from before");
        std::string message;
        {
            // The default action of SIGXFSZ would end the test process at the first write past the
            // limit, so the signal set-up has to be in place before the limit falls.
            audio::WriteLoop(dir / "warm-up.wav", Ramp(), 8000, 0.01);  // installs the writer's signal set-up
            std::filesystem::remove(dir / "warm-up.wav");
            rlimit saved{};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            // Only the soft limit drops. The hard limit stays as saved, which lets an unprivileged
            // process raise the soft one again afterwards.
            rlimit limit = saved;
            limit.rlim_cur = Limit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The exception is caught here so that the old limit is back before the expectations
            // run. The WAV alone would take 441000 frames of 2 bytes, 882000 bytes against 8192.
            try {
                // Noise-like samples over 10 s: far more than the limit in either format.
                audio::WriteLoop(path, Noise(), 44100, 10.0);
            } catch (const SoundError& e) {
                message = e.what();
            }
            ::setrlimit(RLIMIT_FSIZE, &saved);
        }
        EXPECT_EQ(message, "cannot write " + path.string() + ": file too large");
        EXPECT_EQ(fixtures::Names(dir.Path()), std::vector<std::string>{name});
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the sound from before");
    }
}

// The container follows from the data's size alone, so the 4 GiB edge is
// checked without writing 4 GiB.
TEST(WavContainer, Rf64OnlyWhereRiffSizesOverflow)
{
    using audio::WavContainer;
    // The largest data size that still gets plain RIFF. With 2 bytes a frame, Edge / 2 frames stay
    // at or below it, even if Edge is odd, and one frame more goes past it.
    constexpr std::int64_t Edge = static_cast<std::int64_t>(audio::RiffSizeLimit - audio::WavHeaderAllowance);
    struct Case {
        // Sizes need 64 bits: 3600 s at 600000 Hz is 2160000000 frames, or 4320000000 bytes, past
        // the 4294967295 that 32 bits hold.
        std::int64_t frames;
        int bytesPerFrame;
        WavContainer expected;
    };
    const Case cases[] = {
        {0, 2, WavContainer::Riff},
        {44100 * 2, 2, WavContainer::Riff},
        {Edge / 2, 2, WavContainer::Riff},
        {Edge / 2 + 1, 2, WavContainer::Rf64},
        {Edge, 1, WavContainer::Riff},
        {Edge + 1, 1, WavContainer::Rf64},
        // The case: 3600 s at 600 kHz, 16-bit mono, 4.32 GB of data.
        {3600LL * 600000, 2, WavContainer::Rf64},
        {1LL << 40, 2, WavContainer::Rf64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(audio::WavContainerFor(c.frames, c.bytesPerFrame), c.expected)
            << c.frames << " x " << c.bytesPerFrame;
}

}  // namespace
