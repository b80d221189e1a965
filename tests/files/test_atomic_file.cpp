// The atomic writer on real files in a folder of the test's own: what it
// leaves, the permissions and links it keeps, and every failure it reports.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/atomic_file.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t NameMax = 255;  // NAME_MAX of the file systems the tests run on

using Folder = fixtures::TempDir;

// A path that can't be opened reads as an empty string, the same as an empty file, so a check
// against non-empty text also shows that the file exists.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the caller's next step. An existing file is cut to nothing first, and a link is
    // followed to its target.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order; sorted, the lists can be compared with
    // ==. Hidden names are included, so a temporary left behind shows up here.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const fs::path& path)
{
    // stat follows links, so for a link this is the mode of the file it leads to. The mask keeps
    // the permission, set-id and sticky bits and drops the file type; 0 stands for a path that
    // can't be read.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The message of a WriteError from writing text to target, empty when it was written.
std::string WriteFailure(const fs::path& target, const std::string& text)
{
    // Only WriteError becomes a message. An exception of another type passes through and fails the
    // test that called.
    try {
        files::WriteAtomically(target, text);
    } catch (const files::WriteError& error) {
        return error.what();
    }
    return {};
}

// A process id that no process has: a child that has ended and been reaped.
pid_t DeadPid()
{
    // The child leaves by _exit, so it neither flushes buffers copied from the parent nor runs its
    // exit handlers. The parent must wait for it: an ended child that is not reaped still holds
    // its process id.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(TemporaryName, FitsTheFolderAndNamesItsOwner)
{
    struct Case {
        std::string name;
        std::size_t nameMax;
        std::string startsWith;
    };
    // 251 letters and the four of ".wav" make 255 bytes, exactly the longest name allowed, so
    // nothing can be added without cutting.
    const std::string longest(NameMax - 4, 'a');
    std::string cyrillic;
    // 127 characters of two bytes are 254 bytes, one under the limit.
    for (int i = 0; i < 127; ++i)
        cyrillic += "\xD1\x8F";  // я, two bytes
    const Case cases[] = {
        {"y.svg", NameMax, ".y.svg.harmonics-"},
        {longest + ".wav", NameMax, "." + std::string(200, 'a')},
        {cyrillic, NameMax, ".\xD1\x8F"},
        {"y.svg", 14, "..harmonics-"},  // too short for any of the name
    };
    for (const Case& c : cases) {
        const std::string name = files::TemporaryName(c.name, 4321, 17, c.nameMax);
        SCOPED_TRACE(name);
        // Only the hidden mark and the owner's part when the folder takes less.
        EXPECT_LE(name.size(), std::max(c.nameMax, std::string("..harmonics-4321-17.tmp").size()));
        // For the two long names the hidden dot and the 22 bytes of the owner's part leave 255 -
        // 23 = 232 bytes of the original name, which is why only the first 200 letters are asked
        // for.
        EXPECT_TRUE(name.starts_with(c.startsWith));
        EXPECT_TRUE(name.ends_with(".harmonics-4321-17.tmp"));
        EXPECT_EQ(files::TemporaryOwner(name), std::optional<pid_t>(4321));
        // Cut between characters: the kept part is whole pairs of Cyrillic bytes.
        if (c.name == cyrillic) {
            // Takes off the leading dot and the 22-byte owner's part. For a 255-byte result 232
            // bytes are kept, 116 whole characters; the lower bound of 254 allows one byte to be
            // given up rather than split a pair.
            const std::size_t kept = name.size() - 1 - std::string(".harmonics-4321-17.tmp").size();
            EXPECT_EQ(kept % 2, 0u);
            EXPECT_GE(name.size(), NameMax - 1);
        }
    }
}

TEST(TemporaryName, OnlyItsOwnFormHasAnOwner)
{
    // In the second name the mark occurs twice and the last one counts: the owner is 77, and "b"
    // is just part of the file's name.
    const std::pair<const char*, std::optional<pid_t>> cases[] = {
        {".x.wav.harmonics-123-0.tmp", 123},          {".a.harmonics-b.harmonics-77-3.tmp", 77},
        {"x.wav.harmonics-123-0.tmp", std::nullopt},                                         // not hidden
        {".x.wav.harmonics-0-1.tmp", std::nullopt},                                          // no process 0
        {".x.wav.harmonics--5-1.tmp", std::nullopt},                                         // nor a negative one
        {".x.wav.harmonics-12-.tmp", std::nullopt},                                          // no sequence
        {".x.wav.harmonics-12-3a.tmp", std::nullopt},                                        // not a number
        {".x.wav.harmonics-12-3.tmpx", std::nullopt}, {".x.flac.123456.tmp", std::nullopt},  // another program's style
        {".harmonics-12-3.tmp", std::nullopt},                                               // no name before the mark
    };
    for (const auto& [name, owner] : cases)
        EXPECT_EQ(files::TemporaryOwner(name), owner) << name;
}

TEST(AtomicFile, NewFileTakesTheUmask)
{
    Folder dir;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        // The umask belongs to the whole process. It is put back before the first ASSERT, which
        // would leave the function and let the changed mask reach later tests.
        const mode_t old = ::umask(mask);
        const fs::path target = dir / ("new" + std::to_string(mask));
        const std::string failure = WriteFailure(target, "fresh");
        ::umask(old);
        ASSERT_EQ(failure, "");
        EXPECT_EQ(Read(target), "fresh");
        // For example, 0666 without 022 is 0644, and without 077 it is 0600.
        EXPECT_EQ(ModeOf(target), 0666 & ~mask) << "umask " << mask;
    }
}

TEST(AtomicFile, ReplacementKeepsThePermissions)
{
    Folder dir;
    // 0444 has no write bit even for the owner, yet such a file must be replaced too and come out
    // read-only again.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0444}}) {
        const fs::path target = dir / ("old" + std::to_string(mode));
        // The old text is the longer one, so a tail of it would show if the new bytes were merely
        // laid over the old.
        Put(target, "before, and longer than after");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(WriteFailure(target, "after"), "");
        EXPECT_EQ(Read(target), "after");
        EXPECT_EQ(ModeOf(target), mode);
    }
    // One target for each of the four modes; a fifth name would be a leftover.
    EXPECT_EQ(Names(dir.Path()).size(), 4u) << "no temporary left";
}

TEST(AtomicFile, WritesThroughASymbolicLink)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        const char* file;                                        // where the bytes must land
    };
    const Case cases[] = {
        {"relative", {{"link.csv", "real.csv"}}, "real.csv"},
        {"into a folder", {{"link.csv", "sub/real.csv"}}, "sub/real.csv"},
        {"chain", {{"link.csv", "middle.csv"}, {"middle.csv", "sub/real.csv"}}, "sub/real.csv"},
        {"dangling", {{"link.csv", "sub/later.csv"}}, "sub/later.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since they reuse the names link.csv and sub/real.csv.
        Folder dir;
        fs::create_directory(dir / "sub");
        // The dangling case leaves its file out, so the write has to create it at the place the
        // link names. There is then no old mode to keep, and the mode check below is skipped as
        // well.
        if (std::string(c.name) != "dangling") {
            Put(dir / c.file, "old");
            ::chmod((dir / c.file).c_str(), 0600);
        }
        // The target is stored as given, and a relative one is resolved from the folder holding
        // the link, not from the working directory.
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, dir / name);
        ASSERT_EQ(WriteFailure(dir / "link.csv", "new"), "");
        EXPECT_EQ(Read(dir / c.file), "new");
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
            // The link must still hold the same text, not merely lead to the right file.
            EXPECT_EQ(fs::read_symlink(dir / name), to);
        }
        if (std::string(c.name) != "dangling") {
            EXPECT_EQ(ModeOf(dir / c.file), 0600u);
        }
    }
    // An absolute link, to a file in another folder: replaced there, nothing left here.
    Folder here;
    Folder there;
    Put(there / "real.svg", "old");
    fs::create_symlink(there / "real.svg", here / "y.svg");
    ASSERT_EQ(WriteFailure(here / "y.svg", "new"), "");
    EXPECT_EQ(Read(there / "real.svg"), "new");
    EXPECT_EQ(Names(here.Path()), std::vector<std::string>{"y.svg"});
    EXPECT_EQ(Names(there.Path()), std::vector<std::string>{"real.svg"});
}

TEST(AtomicFile, LongNameThatTheFolderTakes)
{
    Folder dir;
    // With ".wav" these are 249 and 255 bytes. Both fit as they stand, but neither leaves room for
    // the whole owner's part, so the temporary's name has to be shortened.
    for (const std::size_t length : {std::size_t{245}, NameMax - 4}) {
        const fs::path target = dir / (std::string(length, 'a') + ".wav");
        ASSERT_EQ(WriteFailure(target, "long"), "") << length;
        EXPECT_EQ(Read(target), "long");
        // With the target gone, whatever the folder still holds at the end is a leftover.
        fs::remove(target);
    }
    EXPECT_TRUE(Names(dir.Path()).empty());
}

// RLIMIT_FSIZE for the life of the object: past it, writes fail with EFBIG
// (SIGXFSZ is ignored by the writer's set-up, else it would end the test).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        files::CleanUpOnSignals();
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // limit again without special rights.
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    // A copy would put the old limit back at its own end, while the first object is still meant to
    // hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

TEST(AtomicFile, FailuresNameTheFileAndTheCauseAndLeaveTheTargetAlone)
{
    constexpr rlim_t Limit = 4096;
    struct Case {
        const char* name;
        std::string target;  // under the folder
        std::size_t bytes;
        bool limited;
        const char* cause;
    };
    // With one byte over the limit, a write can take the first 4096 bytes and fail only on the
    // last, so a short write must not pass for success.
    const Case cases[] = {
        {"past the file size limit", "old.svg", 3 * Limit, true, "file too large"},
        {"at the file size limit and one more", "old.svg", Limit + 1, true, "file too large"},
        {"a full device behind a link", "full.svg", 10, false, "no space left on device"},
        {"a missing folder", "missing/y.csv", 10, false, "no such file or directory"},
        {"a folder in the way", "taken.png", 10, false, "is a directory"},
        {"a link that loops", "loop.pdf", 10, false, "too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        Put(dir / "old.svg", "the picture from before");
        fs::create_symlink("/dev/full", dir / "full.svg");
        fs::create_directory(dir / "taken.png");
        fs::create_symlink("loop.pdf", dir / "loop.pdf");
        // Listed after the set-up and compared after the write, so both a leftover temporary and a
        // newly made "missing" folder would show.
        const std::vector<std::string> before = Names(dir.Path());
        std::string failure;
        {
            // The limit holds for the whole process, so it is set only for the cases that need it
            // and ends with this block, before the results are checked.
            std::optional<FileSizeLimit> limit;
            if (c.limited)
                limit.emplace(Limit);
            failure = WriteFailure(dir / c.target, std::string(c.bytes, 'x'));
        }
        // The path in the message is the one the caller gave, even where a link leads elsewhere:
        // full.svg, not /dev/full.
        EXPECT_EQ(failure, "cannot write " + (dir / c.target).string() + ": " + c.cause);
        EXPECT_EQ(Names(dir.Path()), before);
        EXPECT_EQ(Read(dir / "old.svg"), "the picture from before");
    }
}

TEST(AtomicFile, StreamedWriteKeepsTheFirstFailure)
{
    Folder dir;
    Put(dir / "old.wav", "before");
    {
        // Declared before the file, so it is destroyed after it: the limit still holds while the
        // failed file is given up.
        const FileSizeLimit limit(1000);
        files::AtomicFile file(dir / "old.wav");
        EXPECT_TRUE(file.Write(std::string(600, 'a').data(), 600));
        // 600 + 600 bytes pass the limit of 1000, so this write can't be completed.
        EXPECT_FALSE(file.Write(std::string(600, 'b').data(), 600));
        EXPECT_TRUE(file.Failed());
        EXPECT_FALSE(file.Write("c", 1)) << "later writes fail at once";
        EXPECT_EQ(file.Seek(0, SEEK_SET), -1);
        try {
            file.Commit();
            ADD_FAILURE() << "committed";
        } catch (const files::WriteError& error) {
            // The cause is still that of the second write, after the refused write and seek that
            // followed it.
            EXPECT_EQ(std::string(error.what()), "cannot write " + (dir / "old.wav").string() + ": file too large");
        }
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"old.wav"});
    EXPECT_EQ(Read(dir / "old.wav"), "before");
}

TEST(AtomicFile, AbandonedWithoutCommitLeavesNothing)
{
    Folder dir;
    Put(dir / "old.csv", "before");
    {
        // The block ends without Commit, so the destructor has to remove the temporary.
        files::AtomicFile file(dir / "old.csv");
        ASSERT_TRUE(file.Write("after", 5));
        EXPECT_TRUE(fs::exists(file.TemporaryPath()));
        // In the target's own folder the temporary is on the same file system, which a rename into
        // place needs.
        EXPECT_EQ(file.TemporaryPath().parent_path(), dir.Path());
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"old.csv"});
    EXPECT_EQ(Read(dir / "old.csv"), "before");
}

TEST(AtomicFile, ClearsTheStaleTemporariesOfEndedRuns)
{
    Folder dir;
    const std::string stale = ".y.svg.harmonics-" + std::to_string(DeadPid()) + "-0.tmp";
    // Process 1 runs as long as the system does.
    const std::string running = ".y.svg.harmonics-1-0.tmp";
    const std::string notOurs = ".y.svg.123.tmp";
    for (const std::string& name : {stale, running, notOurs})
        Put(dir / name, "partial");
    // The file written is not y.svg: clearing goes by the folder, not by the name being written.
    ASSERT_EQ(WriteFailure(dir / "other.csv", "x"), "");
    // In sorted order: '1' comes before 'h', and the hidden names before "other.csv".
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{notOurs, running, "other.csv"}));
}

// A child writes a temporary and waits; the signal must take the temporary
// with it and still end the child by that signal.
TEST(AtomicFile, SignalsRemoveTheTemporary)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Folder dir;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            files::AtomicFile file(dir / "long.wav");
            file.Write("some of it", 10);
            // The path is sent only after the temporary has been made and written to, so the
            // parent can't signal too early. The newline marks its end.
            const std::string made = file.TemporaryPath().string() + "\n";
            if (::write(pipeFds[1], made.data(), made.size()) < 0)
                ::_exit(2);
            // The child must never leave this branch, or it would go on to run the parent's checks
            // and the tests after them.
            for (;;)
                ::pause();
        }
        ::close(pipeFds[1]);
        std::string made;
        char c = 0;
        // Ends at the newline, or at end of file if the child dies first. The latter needs the
        // parent's own write end closed, else this read would wait forever.
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            made += c;
        ::close(pipeFds[0]);
        EXPECT_TRUE(fs::exists(made)) << made;
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that caught the signal and then exited normally would fail here, whatever its
        // exit code.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(Names(dir.Path()).empty()) << made;
    }
}

}  // namespace
