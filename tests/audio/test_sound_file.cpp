/*
 * Writes small sound files into a temporary folder and checks that reading them back gives the
 * exact 16-bit samples expected, for one channel, for the mix of channels and for whole runs of
 * frames. Most tests share one path: make deterministic values, write them through the fixtures,
 * read them with SoundFile or ReadSelection, and compare with a block cut independently from the
 * same values. Lossy formats are compared with a full forward decode instead, since the values
 * written do not survive encoding. Failure tests check both that an error is raised and that its
 * text names the file and the cause. The last part covers the store of decoded frames, alone and
 * as the source of a SoundFile's blocks.
 */
#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "audio/overview.h"
#include "audio/sample_store.h"
#include "audio/sound_file.h"
#include "tests/support/fixtures.h"

namespace {

using analysis::SampleBlock;
using analysis::SampleCount;
using audio::MixChannel;
using audio::SoundError;
using audio::SoundFile;
using fixtures::TempDir;

// The common rate of the short test files, whose sample values do not depend on it; tests that
// need another rate set their own.
constexpr int Rate = 22050;
constexpr std::int64_t FileFrames = 2000;
constexpr std::int64_t Start = 600;  // the stretch holds both ends of the range

// Builds the expected block straight from the interleaved values, without the reader under test.
// Block positions, channels and the index differ in base: positions and channels count from 1,
// frames from 0. For start 600, two channels and channel 2, position 1 takes value (600 + 0) * 2 +
// 1 = 1201. Nothing is checked here, so start must be at least 0 and start + SampleCount must not
// exceed the frames held.
SampleBlock BlockFrom(const std::vector<std::int16_t>& interleaved, int channels, int channel, std::int64_t start)
{
    SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j)
        block[j] = interleaved[static_cast<std::size_t>((start + j - 1) * channels + channel - 1)];
    return block;
}

// The message names the file first, then says why: empty when action fails
// with such a message, else what it did instead.
std::string NamedError(const std::function<void()>& action, const std::filesystem::path& file, const std::string& why)
{
    try {
        // Only SoundError counts as the expected failure; an exception of another type leaves this
        // function and fails the test by itself.
        action();
    } catch (const SoundError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that does not scan the whole message.
        if (message.rfind(file.string(), 0) != 0)
            return "the message does not start with the file's name: " + message;
        if (message.find(why) == std::string::npos)
            return "the message does not say \"" + why + "\": " + message;
        return {};
    }
    return "no error for " + file.string();
}

// One row of the integer format tests. The extension and the libsndfile format code must agree,
// since the file is written with the code and reopened by its path.
struct FormatCase {
    const char* name;
    const char* extension;
    int format;
    const char* formatName;  // part of what libsndfile calls it
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in its
    // output; without it the struct would appear as raw bytes.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class EveryIntegerFormat : public ::testing::TestWithParam<FormatCase> {};

// Writes the same 16-bit values in each container and expects identical blocks back, so the 24-bit
// file has to come down to the 16-bit values that were written.
TEST_P(EveryIntegerFormat, GivesTheSameBlock)
{
    const FormatCase& c = GetParam();
    TempDir dir;
    const auto path = dir / (std::string("sound") + c.extension);
    const auto values = fixtures::MixedValues(FileFrames, 42);
    fixtures::WriteShorts(path, c.format, 1, Rate, values);

    SoundFile file(path);
    EXPECT_EQ(file.Info().frames, FileFrames);
    EXPECT_EQ(file.Info().channels, 1);
    EXPECT_EQ(file.Info().rate, Rate);
    EXPECT_NE(file.Info().format.find(c.formatName), std::string::npos) << file.Info().format;
    EXPECT_EQ(file.ReadBlock(Start, 1), BlockFrom(values, 1, 1, Start));
    // The last block that fits: it starts at 2000 - 640 = 1360 and ends on frame 1999, so an
    // off-by-one in the range check would show here.
    EXPECT_EQ(file.ReadBlock(FileFrames - SampleCount, 1), BlockFrom(values, 1, 1, FileFrames - SampleCount));

    // The one-call route must agree with the SoundFile route. In a mono file the mix is channel 1
    // itself, and start 0 covers the first frame.
    audio::SoundInfo info;
    EXPECT_EQ(audio::ReadSelection(path, {.start = 0, .channel = MixChannel}, &info), BlockFrom(values, 1, 1, 0));
    EXPECT_EQ(info.frames, FileFrames);
    EXPECT_EQ(info.format, file.Info().format);
}

// The lambda turns each row's name into the test's suffix; GoogleTest accepts only letters, digits
// and underscores there, and the names must differ within a suite.
INSTANTIATE_TEST_SUITE_P(Formats, EveryIntegerFormat,
                         ::testing::Values(FormatCase{"Wav16", ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                                      "Signed 16 bit PCM"},
                                           FormatCase{"Flac16", ".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "FLAC"},
                                           FormatCase{"Aiff16", ".aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "AIFF"},
                                           FormatCase{"Wav24TimesTwoFiftySix", ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24,
                                                      "Signed 24 bit PCM"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Compressed streams: a block must be what reading the whole file from its
// start gives at those frames, whatever order the blocks are asked in. The MP3
// decoder behind libsndfile rounds the odd sample one unit differently
// depending on how the reads are cut, so there each value may be 1 off; a block
// from the wrong place would be off by thousands.
struct CompressedCase {
    const char* name;
    const char* extension;
    int format;
    const char* formatName;
    // Largest difference allowed for one sample between two decodes of the same file; 0 demands
    // equality.
    int tolerance;
    friend void PrintTo(const CompressedCase& c, std::ostream* os) { *os << c.name; }
};

class CompressedFormat : public ::testing::TestWithParam<CompressedCase> {};

// Decodes the file once from the start, then asks a second SoundFile for 40 blocks at random
// places and compares each with the matching part of that decode.
TEST_P(CompressedFormat, BlockIsTheDecodedStretch)
{
    const CompressedCase& c = GetParam();
    TempDir dir;
    const auto path = dir / (std::string("sound") + c.extension);
    constexpr int CompressedRate = 48000;  // one that Opus takes
    constexpr int Frames = CompressedRate * 3;
    std::vector<std::int16_t> values(Frames);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> noise(-2000, 2000);
    // A steady sine with noise added in every second run of 3000 frames, so stretches from
    // different places differ. The peak is 9000 + 2000 = 11000, well inside 16 bits, so the cast
    // cannot overflow.
    for (int f = 0; f < Frames; ++f)
        values[static_cast<std::size_t>(f)] =
            static_cast<std::int16_t>(9000 * std::sin(f * 0.031) + (f / 3000 % 2 ? noise(rng) : 0));
    fixtures::WriteShorts(path, c.format, 1, CompressedRate, values);

    SoundFile whole(path);
    EXPECT_NE(whole.Info().format.find(c.formatName), std::string::npos) << whole.Info().format;
    // Sized by the length the file reports rather than by Frames, because the comparison is with
    // what the decoder delivers and not with what was encoded.
    std::vector<std::int16_t> decoded(static_cast<std::size_t>(whole.Info().frames));
    ASSERT_EQ(whole.ReadFrames(0, decoded), whole.Info().frames);

    // A separate object, so that its reads do not begin from the decoder position the full decode
    // left behind.
    SoundFile file(path);
    // Both limits are included; the highest start puts the block's last sample on the file's last
    // frame. The generator has a fixed seed, so a failing start comes up again on the next run.
    std::uniform_int_distribution<std::int64_t> start(0, file.Info().frames - SampleCount);
    for (int t = 0; t < 40; ++t) {
        const std::int64_t s = start(rng);
        const SampleBlock block = file.ReadBlock(s, 1);
        const SampleBlock expected = BlockFrom(decoded, 1, 1, s);
        for (int j = 1; j <= SampleCount; ++j)
            ASSERT_LE(std::abs(block[j] - expected[j]), c.tolerance) << "from frame " << s << ", position " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CompressedFormat,
    ::testing::Values(CompressedCase{"Vorbis", ".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Vorbis", 0},
                      CompressedCase{"Opus", ".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, "Opus", 0},
                      CompressedCase{"Mp3", ".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "MPEG", 1}),
    [](const auto& row) { return std::string(row.param.name); });

// Float and double files hold normalized samples: v * 2^15, rounded to
// nearest, ties to even, and saturated at the 16-bit limits.
struct FloatCase {
    const char* name;
    int format;
};

class FloatFile : public ::testing::TestWithParam<FloatCase> {};

// Fills a file by cycling through hand-picked values around the rounding and saturation points,
// then compares the block with the same rule computed in double precision.
TEST_P(FloatFile, ScalesNormalizedSamplesRoundsAndSaturates)
{
    // One 16-bit step in normalized form. It is a power of two, so multiples such as 1.5f * Unit
    // are exact and the ties really are ties.
    constexpr float Unit = 1.0f / 32768.0f;
    // After scaling, 0.5, 1.5 and 2.5 steps must give 0, 2 and 2. Just below full scale, 1 - 0.6
    // steps is 32767.4 and rounds to 32767, while 1 - 0.4 steps is 32767.6, rounds to 32768 and
    // has to saturate. 1e9 scales to about 3.3e13, beyond a 32-bit integer, so a reader that
    // converts before it limits the value is caught.
    const std::vector<float> special = {0.0f,
                                        0.5f * Unit,
                                        1.5f * Unit,
                                        2.5f * Unit,
                                        -0.5f * Unit,
                                        -1.5f * Unit,
                                        0.49f * Unit,
                                        0.25f,
                                        -0.75f,
                                        1.0f - Unit,
                                        1.0f - 0.4f * Unit,
                                        1.0f - 0.6f * Unit,
                                        1.0f,
                                        1.5f,
                                        -1.0f,
                                        -1.0f - 0.6f * Unit,
                                        -1.5f,
                                        1e9f,
                                        -1e9f};
    std::vector<float> samples(FileFrames);
    // The 19 values repeat, so the 640 frames read from Start on hold each of them at least 33
    // times.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = special[i % special.size()];
    TempDir dir;
    const auto path = dir / "float.wav";
    fixtures::WriteFloats(path, GetParam().format, 1, Rate, samples);

    SampleBlock expected;
    for (int j = 1; j <= SampleCount; ++j) {
        // nearbyint follows the current rounding mode, which by default is to nearest with ties to
        // even. Scaling by 32768 in double is exact, so this is the only rounding step.
        const double v =
            std::nearbyint(static_cast<double>(samples[static_cast<std::size_t>(Start + j - 1)]) * 32768.0);
        // The limit must come before the cast: converting a double outside the 16-bit range to
        // int16_t is undefined.
        expected[j] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    EXPECT_EQ(SoundFile(path).ReadBlock(Start, 1), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, FloatFile,
                         ::testing::Values(FloatCase{"Float", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                                           FloatCase{"Double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE}),
                         [](const auto& row) { return std::string(row.param.name); });

// A float file made from 16-bit PCM (each value / 2^15) reads back as that PCM,
// channel by channel and mixed.
TEST(FloatFile, MadeFromSixteenBitPcmGivesItBack)
{
    const std::vector<std::int16_t> pcm = fixtures::MixedValues(static_cast<std::size_t>(FileFrames) * 2, 7);
    std::vector<float> normalized(pcm.size());
    // Exact in both directions: a 16-bit value fits a float's 24-bit significand, and dividing by
    // a power of two changes only the exponent.
    std::transform(pcm.begin(), pcm.end(), normalized.begin(),
                   [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
    TempDir dir;
    fixtures::WriteFloats(dir / "float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, Rate, normalized);
    fixtures::WriteShorts(dir / "pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, Rate, pcm);

    SoundFile floats(dir / "float.wav");
    SoundFile shorts(dir / "pcm.wav");
    // The two files are compared with each other, so this shows that both sample types take the
    // same path to a mix; whether the mix itself is right is tested in ChannelChoice.
    for (const int channel : {1, 2, MixChannel})
        EXPECT_EQ(floats.ReadBlock(Start, channel), shorts.ReadBlock(Start, channel)) << "channel " << channel;
}

// Interleaved channels 1..channels; the expected mix is the plain
// floating-point mean rounded to nearest, ties to even.
struct MixCase {
    const char* name;
    int channels;
    friend void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }
};

class ChannelChoice : public ::testing::TestWithParam<MixCase> {};

// Overwrites ten frames inside the stretch with tie and extreme values, then checks every single
// channel and the mix against a mean computed here.
TEST_P(ChannelChoice, TakesEachChannelAndRoundsTheMix)
{
    const int channels = GetParam().channels;
    auto values = fixtures::MixedValues(static_cast<std::size_t>(FileFrames * channels), 7);
    // Frames whose mean lies exactly halfway, and the extremes.
    const std::vector<std::vector<std::int16_t>> ties = {{1, 0, 0, 0},
                                                         {3, 0, 0, 0},
                                                         {-1, 0, 0, 0},
                                                         {-3, 0, 0, 0},
                                                         {2, 0, 0, 0},
                                                         {-2, 0, 0, 0},
                                                         {6, 0, 0, 0},
                                                         {-32768, 32767, 0, 0},
                                                         {32767, 32767, 32767, 32767},
                                                         {-32768, -32768, -32768, -32768}};
    // Row t goes to frame Start + 5 + t, which is block position 6 + t because positions count
    // from 1. The hand check at the end relies on this offset.
    for (std::size_t t = 0; t < ties.size(); ++t)
        for (int c = 0; c < channels; ++c)
            values[static_cast<std::size_t>((Start + 5 + static_cast<std::int64_t>(t)) * channels + c)] =
                ties[t][static_cast<std::size_t>(c)];
    TempDir dir;
    const auto path = dir / "many.wav";
    fixtures::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, Rate, values);

    SoundFile file(path);
    for (int c = 1; c <= channels; ++c)
        EXPECT_EQ(file.ReadBlock(Start, c), BlockFrom(values, channels, c, Start)) << "channel " << c;

    SampleBlock mix;
    // The sum is held in a double, where it is exact: four samples of 32767 make 131068, far
    // outside 16 bits, yet their mean is 32767 again. A mean of 16-bit samples stays within their
    // range, so the cast needs no limit.
    for (int j = 1; j <= SampleCount; ++j) {
        double sum = 0;
        for (int c = 1; c <= channels; ++c)
            sum += values[static_cast<std::size_t>((Start + j - 1) * channels + c - 1)];
        mix[j] = static_cast<std::int16_t>(std::nearbyint(sum / channels));
    }
    const SampleBlock got = file.ReadBlock(Start, MixChannel);
    EXPECT_EQ(got, mix);
    if (channels == 2) {  // the ties by hand: 0.5 -> 0, 1.5 -> 2, -0.5 -> 0, -1.5 -> -2, 1 -> 1, -1 -> -1, 3 -> 3
        // The last three come from the extreme rows: (-32768 + 32767) / 2 = -0.5 gives 0, and two
        // equal full-scale samples keep their value.
        const int expectedTies[] = {0, 2, 0, -2, 1, -1, 3, 0, 32767, -32768};
        for (std::size_t t = 0; t < std::size(expectedTies); ++t)
            EXPECT_EQ(got[6 + static_cast<int>(t)], expectedTies[t]) << "tie " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelChoice,
                         ::testing::Values(MixCase{"Mono", 1}, MixCase{"Stereo", 2}, MixCase{"Three", 3},
                                           MixCase{"Four", 4}),
                         [](const auto& row) { return std::string(row.param.name); });

// One way for a selection to fail: how to prepare the input, what to ask for, and the text the
// error must hold. Selection members that a row leaves out keep their defaults.
struct ErrorCase {
    const char* name;
    std::function<void(const std::filesystem::path& dir)> make;  // the file "input.wav" in dir
    audio::Selection selection;
    std::string why;  // {file} stands for the file's name
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class BadInput : public ::testing::TestWithParam<ErrorCase> {};

// Runs one row: prepares the input, puts the real path into the expected text, and lets NamedError
// judge the message.
TEST_P(BadInput, NamesTheFileAndTheCause)
{
    const ErrorCase& c = GetParam();
    TempDir dir;
    const auto path = dir / "input.wav";
    c.make(dir.Path());
    const std::string placeholder = "{file}";
    std::string why = c.why;
    // The temporary path is known only at run time, so the rows carry a placeholder. Only its
    // first occurrence is replaced. With the path filled in, the search also pins down what
    // follows the name directly, such as the colon.
    if (const auto at = why.find(placeholder); at != std::string::npos)
        why.replace(at, placeholder.size(), path.string());
    const std::string problem = NamedError([&] { audio::ReadSelection(path, c.selection); }, path, why);
    EXPECT_TRUE(problem.empty()) << problem;
}

// 2000 interleaved values make 1000 stereo frames, numbered 0 to 999. Several tests rebuild the
// expected content with MixedValues(2000, 3), so the count and seed here must change together with
// theirs.
void StereoThousand(const std::filesystem::path& dir)
{
    fixtures::WriteShorts(dir / "input.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, Rate, fixtures::MixedValues(2000, 3));
}

// The ranges in the messages are start to start + 639: 500 gives 1139, and 361 gives 1000, just
// one past the last frame, 999. For INT64_MAX the end, 9223372036854776446, no longer fits a
// signed 64-bit integer, so the message must still come out right where plain signed addition
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        ErrorCase{"Missing", [](const auto&) {}, {}, "{file}: cannot open: No such file or directory"},
        ErrorCase{"TextFile",
                  [](const auto& d) { fixtures::WriteText(d / "input.wav", "not a sound, only words\n"); },
                  {},
                  "{file}: Format not recognised."},
        ErrorCase{"EmptyFile",
                  [](const auto& d) { fixtures::WriteText(d / "input.wav", ""); },
                  {},
                  "{file}: Format not recognised."},
        ErrorCase{"Folder",
                  [](const auto& d) { std::filesystem::create_directory(d / "input.wav"); },
                  {},
                  "{file}: not a regular file"},
        ErrorCase{
            "PastTheEnd", StereoThousand, {.start = 500}, "{file} holds 1000 frames; frames 500..1139 are needed"},
        ErrorCase{
            "JustPastTheEnd", StereoThousand, {.start = 361}, "{file} holds 1000 frames; frames 361..1000 are needed"},
        ErrorCase{
            "BeforeTheStart", StereoThousand, {.start = -1}, "{file} holds 1000 frames; frames -1..638 are needed"},
        ErrorCase{"FarPastTheEnd",
                  StereoThousand,
                  {.start = INT64_MAX},
                  "{file} holds 1000 frames; frames 9223372036854775807..9223372036854776446 are needed"},
        // The header still counts 1000 frames; the data of the last 500 is cut off.
        ErrorCase{"TruncatedWav",
                  [](const auto& d) {
                      StereoThousand(d);
                      // Two channels of two bytes each, so 500 * 4 = 2000 bytes go from the end.
                      // Frames 100..739 would lie within the 1000 frames of the header but not
                      // within the 500 left, which shows which count the check goes by.
                      constexpr int BytesPerStereoFrame = 4;
                      std::filesystem::resize_file(
                          d / "input.wav", std::filesystem::file_size(d / "input.wav") - 500 * BytesPerStereoFrame);
                  },
                  {.start = 100},
                  "{file} holds 500 frames; frames 100..739 are needed"},
        ErrorCase{"NoSuchChannel", StereoThousand, {.channel = 3}, "{file} has 2 channels; there is no channel 3"},
        ErrorCase{"NegativeChannel", StereoThousand, {.channel = -1}, "{file} has 2 channels; there is no channel -1"},
        ErrorCase{"ClassicMissing", [](const auto&) {}, {.classic = true}, "{file}: cannot be opened"},
        ErrorCase{"ClassicTooShort", StereoThousand, {.classic = true}, "{file}: too short for the classic stretch"}),
    [](const auto& row) { return std::string(row.param.name); });

// A FIFO with no writer is refused at once, for the window's reads as for the
// command line's. Should the open wait for a writer after all, the test opens
// the other end itself, so that a fault fails here instead of hanging.
TEST(BadInput, FifoIsRefusedWithoutWaiting)
{
    TempDir dir;
    const auto path = dir / "fifo.wav";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    // The async policy forces a real thread. A deferred task would run only inside get(), where
    // wait_for could not time it out.
    auto read = std::async(std::launch::async, [&]() -> std::string {
        try {
            SoundFile file(path);
            return "opened";
        } catch (const SoundError& e) {
            return e.what();
        }
    });
    constexpr auto Patience = std::chrono::seconds(10);  // far beyond an open and an fstat under load
    if (read.wait_for(Patience) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits for a writer";
        // With O_NONBLOCK this open cannot hang: it fails at once if no reader is there, and
        // otherwise it releases the blocked one. The release is needed because both get() and the
        // future's destructor wait for the thread to finish.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    EXPECT_EQ(read.get(), path.string() + ": not a regular file");
}

// The counterpart of the JustPastTheEnd row: 360 + 640 = 1000, so the block ends exactly on the
// last frame.
TEST(BadInput, TheLastStretchIsStillFine)
{
    TempDir dir;
    StereoThousand(dir.Path());
    const auto values = fixtures::MixedValues(2000, 3);
    EXPECT_EQ(audio::ReadSelection(dir / "input.wav", {.start = 360, .channel = 2}), BlockFrom(values, 2, 2, 360));
}

// The classic selection is the classic reader's, 1.25 gain and all, whatever
// the header says; the file's facts are libsndfile's, the rate the caller's.
TEST(ClassicSelection, IsTheClassicReadersBlock)
{
    TempDir dir;
    const auto path = dir / "long.wav";
    const auto values = fixtures::MixedValues(2 * 20000, 9);
    fixtures::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, values);

    audio::SoundInfo info;
    // The header says 48000 and the caller 8000; the different numbers show which of them ends up
    // in info.rate.
    const SampleBlock block = audio::ReadSelection(path, {.classic = true, .classicRate = 8000}, &info);
    EXPECT_EQ(block, analysis::LoadSourceSamples(path));
    EXPECT_EQ(info.rate, 8000);
    EXPECT_EQ(info.frames, 20000);
    EXPECT_EQ(info.channels, 2);

    const auto raw = dir / "raw.bin";
    fixtures::WriteText(raw, std::string(20000, '\x11'));
    // info still holds the WAV's facts from the call before, so the 0 channels below prove that
    // they are overwritten. No classicRate is given here, and the rate reported is then 44100.
    EXPECT_EQ(audio::ReadSelection(raw, {.classic = true}, &info), analysis::LoadSourceSamples(raw));
    EXPECT_EQ(info.rate, 44100);
    EXPECT_EQ(info.channels, 0) << "libsndfile does not know the file";
}

// The buffer's size sets how many frames are asked for: 600 values are 300 stereo frames. Near the
// end the count shrinks, 100 from frame 900, and exactly at the end it is 0; a start beyond the
// end is an error instead.
TEST(ReadFrames, HandsOutInterleavedFramesUpToTheEnd)
{
    TempDir dir;
    StereoThousand(dir.Path());
    const auto values = fixtures::MixedValues(2000, 3);
    SoundFile file(dir / "input.wav");
    std::vector<std::int16_t> out(2 * 300);
    EXPECT_EQ(file.ReadFrames(100, out), 300);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), values.begin() + 200));
    EXPECT_EQ(file.ReadFrames(900, out), 100);
    // Only the 200 values of the 100 frames delivered are compared; nothing is expected of the
    // rest of the buffer.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 200, values.begin() + 1800));
    EXPECT_EQ(file.ReadFrames(1000, out), 0);
    EXPECT_THROW(file.ReadFrames(1001, out), SoundError);
    // A block after reads elsewhere is still the block.
    EXPECT_EQ(file.ReadBlock(0, 1), BlockFrom(values, 2, 1, 0));
}

// Not a number carries no value: it reads as silence, not as a full-scale
// spike; infinities saturate like any value beyond full scale.
TEST_P(FloatFile, NotANumberReadsAsSilenceAndInfinitiesSaturate)
{
    const std::vector<float> special = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(), 0.25f};
    const std::int16_t want[] = {0, 32767, -32768, 8192};
    std::vector<float> samples(FileFrames);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = special[i % special.size()];
    TempDir dir;
    const auto path = dir / "special.wav";
    fixtures::WriteFloats(path, GetParam().format, 1, Rate, samples);
    const SampleBlock block = SoundFile(path).ReadBlock(Start, 1);
    // The pattern repeats from the file's first frame, so the index has to be the file frame,
    // Start + j - 1, and not the position in the block.
    for (int j = 1; j <= SampleCount; ++j)
        ASSERT_EQ(block[j], want[static_cast<std::size_t>(Start + j - 1) % special.size()]) << "position " << j;
}

// A FLAC cut short: a read past the cut fails, naming the file, and the
// decoder that failed is not kept: every readable part reads right after it.
TEST(TruncatedFlac, ReadsWhatIsLeftAfterAFailedRead)
{
    TempDir dir;
    const auto path = dir / "cut.flac";
    constexpr int Frames = 44100 * 2;
    const std::vector<std::int16_t> values = fixtures::MixedValues(Frames, 11);
    fixtures::WriteShorts(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, values);
    // Noise hardly compresses: about two bytes a frame, so half the file holds about half the frames.
    const auto cutAt = std::filesystem::file_size(path) / 2;
    std::filesystem::resize_file(path, cutAt);

    SoundFile file(path);
    ASSERT_EQ(file.Info().frames, Frames);  // the header still says the whole length
    constexpr std::int64_t early = 1000;
    // Two blocks before the end the header promises: 88200 - 1280 = 86920. The range is valid by
    // the header, so the error has to come from the decoding, and it lies far behind the cut at
    // about half the file.
    constexpr std::int64_t pastTheCut = Frames - 2 * SampleCount;
    // Each round fails first and reads good parts afterwards; the second round repeats this on an
    // object that has already recovered once.
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(file.ReadBlock(pastTheCut, 1), SoundError) << "round " << round;
        EXPECT_EQ(file.ReadBlock(early, 1), BlockFrom(values, 1, 1, early)) << "round " << round;
        EXPECT_EQ(file.ReadBlock(0, 1), BlockFrom(values, 1, 1, 0)) << "round " << round;
    }
    std::vector<std::int16_t> frames(SampleCount);
    // ReadFrames must throw here as well: a short count is its answer at the end of the file, not
    // where data is missing. The file is mono, so a buffer of SampleCount values asks for as many
    // frames.
    EXPECT_THROW(file.ReadFrames(pastTheCut, frames), SoundError);
    ASSERT_EQ(file.ReadFrames(early, frames), SampleCount);
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), values.begin() + early));
}

// The decoded frames a scan keeps: in memory or spilled to a temporary file,
// they read back as appended.
class SampleStoreLimit : public ::testing::TestWithParam<std::int64_t> {};

// The parameter is the store's memory limit in bytes. The data takes 20000 * 2 * 2 = 80000 bytes:
// the largest limit holds it all, 0 holds none, and 50000 is passed during the fifth append, when
// 48000 bytes become 60000.
TEST_P(SampleStoreLimit, ReadsBackWhatWasAppended)
{
    constexpr int Channels = 2;
    const std::vector<std::int16_t> values = fixtures::MixedValues(20000 * Channels, 4);
    audio::SampleStore store(Channels, GetParam());
    // Steps through values, not frames, in whole frames; the seventh and last append is a shorter
    // one of 2000 frames.
    for (std::size_t at = 0; at < values.size(); at += 3000 * Channels) {
        const std::size_t count = std::min<std::size_t>(3000 * Channels, values.size() - at);
        store.Append(std::span<const std::int16_t>(values.data() + at, count));
    }
    EXPECT_EQ(store.Frames(), 20000);
    EXPECT_EQ(store.InMemory(), GetParam() >= static_cast<std::int64_t>(values.size() * sizeof(std::int16_t)));
    std::vector<std::int16_t> out(700 * Channels);
    // Start 5999 crosses the border between two appends at frame 6000, and 20000 - 700 ends on the
    // last frame.
    for (const std::int64_t start : {0, 1, 5999, 12345, 20000 - 700}) {
        ASSERT_TRUE(store.Read(start, 700, out.data())) << start;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), values.begin() + start * Channels)) << start;
    }
    // 19301 + 700 = 20001 is one frame too many, and a negative start is refused too; both are
    // reported by the return value, not by an exception.
    EXPECT_FALSE(store.Read(20000 - 699, 700, out.data()));
    EXPECT_FALSE(store.Read(-1, 1, out.data()));
}

INSTANTIATE_TEST_SUITE_P(Limits, SampleStoreLimit,
                         ::testing::Values(std::int64_t{1} << 30, std::int64_t{0}, std::int64_t{50000}),
                         [](const auto& row) { return "Bytes" + std::to_string(row.param); });

// Once the overview scan has kept a compressed file's frames, every block is
// exactly that forward decode's, in any order, with no decoder tolerance.
TEST_P(CompressedFormat, BlockFromTheScansStoreIsExact)
{
    const CompressedCase& c = GetParam();
    TempDir dir;
    const auto path = dir / (std::string("sound") + c.extension);
    constexpr int CompressedRate = 48000;
    constexpr int Frames = CompressedRate * 3;
    std::vector<std::int16_t> values(Frames * 2);
    // Two sines of different pitch and height, so that swapped channels would not go unnoticed.
    for (int f = 0; f < Frames; ++f) {
        values[static_cast<std::size_t>(2 * f)] = static_cast<std::int16_t>(9000 * std::sin(f * 0.031));
        values[static_cast<std::size_t>(2 * f + 1)] = static_cast<std::int16_t>(7000 * std::sin(f * 0.0047));
    }
    fixtures::WriteShorts(path, c.format, 2, CompressedRate, values);

    SoundFile scanned(path);
    EXPECT_FALSE(scanned.SeeksExactly());
    auto store = std::make_shared<audio::SampleStore>(2);
    audio::ScanControl control;
    // The scan gets a plain pointer and does not share ownership; the shared_ptr above has to
    // outlive the scan and is passed on to the reader afterwards.
    control.keep = store.get();
    ASSERT_TRUE(audio::ComputeEnvelope(scanned, 1, 100, control).has_value());
    // The store must hold every frame the file reports before it can stand in for the decoder.
    ASSERT_EQ(store->Frames(), scanned.Info().frames);

    std::vector<std::int16_t> decoded(static_cast<std::size_t>(scanned.Info().frames) * 2);
    ASSERT_EQ(SoundFile(path).ReadFrames(0, decoded), scanned.Info().frames);
    std::vector<std::int16_t> kept(decoded.size());
    ASSERT_TRUE(store->Read(0, scanned.Info().frames, kept.data()));
    // The scan is a forward decode in its own chunks: the MP3 decoder's odd unit aside, the same frames.
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_LE(std::abs(kept[i] - decoded[i]), c.tolerance) << "value " << i;

    // From here on the stored frames are the reference and equality is exact; the tolerance
    // applied only between the scan and the separate decode.
    SoundFile file(path);
    file.UseStore(store);
    std::mt19937 rng(9);
    std::uniform_int_distribution<std::int64_t> start(0, file.Info().frames - SampleCount);
    for (int t = 0; t < 40; ++t) {
        const std::int64_t s = start(rng);
        ASSERT_EQ(file.ReadBlock(s, 1), BlockFrom(kept, 2, 1, s)) << s;
        ASSERT_EQ(file.ReadBlock(s, 2), BlockFrom(kept, 2, 2, s)) << s;
        // The mix: (left + right) / 2, halves to even.
        const SampleBlock mix = file.ReadBlock(s, MixChannel);
        for (int j = 1; j <= SampleCount; ++j) {
            const auto frame = static_cast<std::size_t>(s + j - 1) * 2;
            const int sum = kept[frame] + kept[frame + 1];
            // The mean in integers only. Division truncates towards zero, so negative sums are
            // turned round to get the floor: -3 gives -((3 + 1) / 2) = -2. An odd sum is a tie and
            // goes to the even neighbour: 3 has floor 1, which is odd, so 2; -1 has floor -1, so
            // 0; -3 stays at -2.
            const int floorHalf = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
            const int want = (sum & 1) != 0 && (floorHalf & 1) != 0 ? floorHalf + 1 : floorHalf;
            ASSERT_EQ(mix[j], want) << s << ", position " << j;
        }
    }
}

// The store has one channel and the file two, so its frames could not be matched to the file's;
// the mismatch is reported when the store is attached, before any read.
TEST(SampleStore, OfAnotherShapeIsRefused)
{
    TempDir dir;
    StereoThousand(dir.Path());
    SoundFile file(dir / "input.wav");
    EXPECT_THROW(file.UseStore(std::make_shared<audio::SampleStore>(1)), SoundError);
}

// After the move only the new object is used: it must know the path and still read from the file.
TEST(SoundFileMove, KeepsTheOpenFile)
{
    TempDir dir;
    StereoThousand(dir.Path());
    SoundFile first(dir / "input.wav");
    SoundFile second = std::move(first);
    EXPECT_EQ(second.Path(), dir / "input.wav");
    EXPECT_EQ(second.ReadBlock(10, 2), BlockFrom(fixtures::MixedValues(2000, 3), 2, 2, 10));
}

}  // namespace
