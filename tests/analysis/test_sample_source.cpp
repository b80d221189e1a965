/*
 * Checks LoadSourceSamples, which reads 640 words at a fixed stride from a wave file and scales
 * each with ScaleFileWord. The fixture writes made-up files into a temporary folder, with PutWord
 * placing single sample words at the offsets SampleByte gives. The tests then settle which bytes
 * matter, how long a file must be, and which failures count as opening (EFOpenError) or reading
 * (EReadError), including the exact message.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "tests/support/fixtures.h"

namespace {

using analysis::EFOpenError;
using analysis::EReadError;
using analysis::LoadSourceSamples;
using analysis::SampleBlock;

using analysis::FirstSampleByte;
using analysis::SampleStride;

// The shortest length that loads: one byte less is a read error, even though the last sample ends
// earlier.
constexpr std::size_t MinimumFileSize = analysis::WaveMinimumSize;
// Where the word of sample j starts in the file.
constexpr std::size_t SampleByte(int j)
{
    // Samples count from 1, so sample 1 sits at FirstSampleByte itself and sample 640 lies 639
    // strides further on.
    return static_cast<std::size_t>(FirstSampleByte + SampleStride * (j - 1));
}
constexpr std::size_t LastSampleByte = SampleByte(analysis::SampleCount);

// A private folder for one test's files, removed afterwards.
class LoaderTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::vector<unsigned char>& bytes, const std::string& name = "1.wav")
    {
        const auto path = folder_ / name;
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the path is returned. Opening truncates, so a test can write the same name
        // repeatedly without remains of a longer file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static void PutWord(std::vector<unsigned char>& bytes, std::size_t at, std::int16_t word)
    {
        // Low byte first: 0x1234 is stored as 34 12. Going through uint16_t keeps the shift of a
        // negative word well defined. The caller must leave room for two bytes at this offset.
        bytes[at] = static_cast<unsigned char>(static_cast<std::uint16_t>(word) & 0xFF);
        bytes[at + 1] = static_cast<unsigned char>(static_cast<std::uint16_t>(word) >> 8);
    }

    // Empty when loading path fails with an Error that says text, else what it did instead.
    template <class Error>
    static std::string ErrorOtherThan(const std::filesystem::path& path, const std::string& text)
    {
        // Only Error and types derived from it are caught; another exception leaves the helper and
        // fails the test by itself.
        try {
            LoadSourceSamples(path);
        } catch (const Error& e) {
            return e.what() == text ? std::string() : "says \"" + std::string(e.what()) + "\"";
        }
        return "no error for " + path.string();
    }

    // Must stay declared before folder_, which is initialized from it.
    const fixtures::TempDir dir_;
    const std::filesystem::path& folder_ = dir_.Path();
};

TEST(FileWordScaling, TruncatesTowardZeroAndSaturates)
{
    struct Case {
        std::int16_t word;
        std::int16_t stored;
    };
    // The results follow word * 1.25 cut toward zero: -5 gives -6.25 and so -6, 3 gives 3.75 and
    // so 3. At the limits, 26214 gives 32767.5, cut to 32767, while 26215 gives 32768.75 and is
    // clamped; -26215 gives -32768.75, cut to -32768, and -26216 is the first to need clamping
    // below.
    const Case cases[] = {
        {-32768, -32768}, {-26216, -32768}, {-26215, -32768}, {-26214, -32767}, {-5, -6},
        {-4, -5},         {-3, -3},         {-1, -1},         {0, 0},           {1, 1},
        {3, 3},           {4, 5},           {26214, 32767},   {26215, 32767},   {32767, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::ScaleFileWord(c.word), c.stored) << "file word " << c.word;
}

TEST_F(LoaderTest, TakesEverySecondWordFromByte4504)
{
    std::vector<unsigned char> bytes(MinimumFileSize, 0);
    for (std::size_t at = 0; at < bytes.size(); ++at)  // noise everywhere that must not matter
        bytes[at] = static_cast<unsigned char>(at * 37 + 11);
    // Each sample gets its own value, from -12760 to 12800, which scaling by 1.25 neither cuts nor
    // clamps, so a wrong stride or offset shows.
    for (int j = 1; j <= 640; ++j)
        PutWord(bytes, SampleByte(j), static_cast<std::int16_t>(j * 40 - 12800));
    // Unequal bytes reveal the byte order: 0x1234 is 4660, and 4660 * 1.25 = 5825, whereas swapped
    // bytes would give 16662.
    PutWord(bytes, SampleByte(1), 0x1234);

    const SampleBlock samples = LoadSourceSamples(Write(bytes));
    EXPECT_EQ(samples[1], 5825);
    for (int j = 2; j <= 640; ++j)
        ASSERT_EQ(samples[j], analysis::ScaleFileWord(static_cast<std::int16_t>(j * 40 - 12800))) << j;
}

TEST_F(LoaderTest, BytesOutsideTheSampleWordsChangeNothing)
{
    const std::vector<unsigned char> zeros(MinimumFileSize, 0);
    const SampleBlock base = LoadSourceSamples(Write(zeros));
    EXPECT_EQ(base, SampleBlock{});

    // Before the stretch, its first word, the words between samples, after the
    // last sample, and the stretch's last byte.
    const std::size_t ignored[] = {0,
                                   FirstSampleByte - 3,
                                   FirstSampleByte - 2,
                                   FirstSampleByte - 1,
                                   SampleByte(2) - 2,
                                   SampleByte(2) - 1,
                                   LastSampleByte + 2,
                                   9000,
                                   MinimumFileSize - 1};
    // One byte at a time is changed in an otherwise zero file, so a failure names the offset that
    // was read.
    for (std::size_t at : ignored) {
        std::vector<unsigned char> bytes = zeros;
        bytes[at] = 0x7F;
        EXPECT_EQ(LoadSourceSamples(Write(bytes)), base) << "byte " << at;
    }
    std::vector<unsigned char> last = zeros;
    // The counterpart: a word at LastSampleByte does arrive, as sample 640, with -4 scaled to -5.
    PutWord(last, LastSampleByte, -4);
    EXPECT_EQ(LoadSourceSamples(Write(last))[640], -5);
}

TEST_F(LoaderTest, LongerFileGivesTheSameSamplesAsItsHead)
{
    std::vector<unsigned char> bytes(MinimumFileSize);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<unsigned char>(at * 7);
    const SampleBlock head = LoadSourceSamples(Write(bytes));
    bytes.resize(100000, 0xEE);
    EXPECT_EQ(LoadSourceSamples(Write(bytes)), head);
}

TEST_F(LoaderTest, ShortFilesFailAtTheRead)
{
    // At LastSampleByte + 2 bytes every sample is present, yet the load must fail: the whole
    // stretch is required, not just the words used. The files open normally, so the error is the
    // read error.
    for (std::size_t size : {std::size_t{0}, std::size_t{4000}, std::size_t{analysis::WaveDataOffset},
                             LastSampleByte + 2, MinimumFileSize - 1}) {
        std::vector<unsigned char> bytes(size, 0x55);
        EXPECT_EQ(ErrorOtherThan<EReadError>(Write(bytes), "Stream read error"), "");
    }
}

TEST_F(LoaderTest, WhatCannotBeOpenedNamesTheFileAsGiven)
{
    EXPECT_EQ(ErrorOtherThan<EFOpenError>("1.wav-that-is-not-here", "Cannot open file 1.wav-that-is-not-here"), "");
    EXPECT_EQ(ErrorOtherThan<EFOpenError>(folder_ / "1.wav", "Cannot open file " + (folder_ / "1.wav").string()), "");

    // A directory can be opened read-only on Linux, so a successful open alone must not be taken
    // as enough.
    std::filesystem::create_directory(folder_ / "dir.wav");
    EXPECT_EQ(ErrorOtherThan<EFOpenError>(folder_ / "dir.wav", "Cannot open file " + (folder_ / "dir.wav").string()),
              "");

    std::filesystem::create_symlink(folder_ / "gone", folder_ / "dangling.wav");
    EXPECT_EQ(ErrorOtherThan<EFOpenError>(folder_ / "dangling.wav",
                                          "Cannot open file " + (folder_ / "dangling.wav").string()),
              "");

    // A FIFO without a writer would block a plain open forever.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.wav").c_str(), 0600), 0);
    EXPECT_EQ(ErrorOtherThan<EFOpenError>(folder_ / "fifo.wav", "Cannot open file " + (folder_ / "fifo.wav").string()),
              "");

    // The device opens and would deliver as many zero bytes as asked for, so it has to be turned
    // down for not being a regular file.
    EXPECT_EQ(ErrorOtherThan<EFOpenError>("/dev/zero", "Cannot open file /dev/zero"), "");
}

TEST_F(LoaderTest, DefaultNameIsResolvedInTheWorkingDirectory)
{
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    std::filesystem::current_path(folder_);
    EXPECT_EQ(ErrorOtherThan<EFOpenError>(analysis::WaveFileName, "Cannot open file 1.wav"), "");
    std::vector<unsigned char> bytes(MinimumFileSize, 0);
    PutWord(bytes, SampleByte(1), -1);
    Write(bytes);
    // The file holds -1 in sample 1 and zeros elsewhere, so this value shows that the file just
    // written was loaded; -1.25 is cut to -1.
    EXPECT_EQ(LoadSourceSamples()[1], -1);
    std::filesystem::current_path(previous);
}

TEST_F(LoaderTest, UnreadableFileCannotBeOpened)
{
    // Permission bits do not stop root, so the open below would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const auto path = Write(std::vector<unsigned char>(MinimumFileSize, 1));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_EQ(ErrorOtherThan<EFOpenError>(path, "Cannot open file " + path.string()), "");
}

}  // namespace
