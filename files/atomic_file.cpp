#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

namespace files {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TemporaryMark = ".harmonics-";
constexpr std::string_view TemporaryEnd = ".tmp";
constexpr std::size_t FallbackNameMax = 255;  // NAME_MAX where the folder does not say
constexpr int MaxLinks = 40;                  // as the kernel's own limit on a path's links
constexpr int NameTries = 16;
constexpr mode_t PermissionBits = 0777;  // set-id bits are not carried over to a new file
constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporaries alive in this process, where a signal handler can find them:
// a fixed table, since the handler may neither allocate nor lock.
enum SlotState : int { SlotFree, SlotFilling, SlotActive };
struct Slot {
    std::atomic<int> state{SlotFree};
    char path[PATH_MAX];
};
constexpr int SlotCount = 64;
std::array<Slot, SlotCount> registry;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' state");

std::atomic<unsigned> nextSequence{0};

// Takes a free slot for path; -1 when none is free or path does not fit (the
// file is then written all the same, only not cleared by a signal).
int Register(const fs::path& path) noexcept
{
    std::error_code ignored;
    const fs::path absolute = fs::absolute(path, ignored);
    const std::string& text = absolute.native();
    if (text.empty() || text.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = SlotFree;
        if (registry[i].state.compare_exchange_strong(expected, SlotFilling, std::memory_order_acquire)) {
            std::memcpy(registry[i].path, text.c_str(), text.size() + 1);
            registry[i].state.store(SlotActive, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void Unregister(int slot) noexcept
{
    if (slot >= 0)
        registry[slot].state.store(SlotFree, std::memory_order_release);
}

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (Slot& slot : registry) {
        if (slot.state.load(std::memory_order_acquire) == SlotActive)
            ::unlink(slot.path);
    }
    // The default action, now that nothing is left behind: the process ends
    // as the signal says, once this handler returns and unblocks it.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

bool IsDefault(int signal)
{
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
           current.sa_handler == SIG_DFL;
}

std::size_t NameMaxOf(const fs::path& dir)
{
    const long max = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : FallbackNameMax;
}

// The file that target names, its symbolic links followed (to where a dangling
// one points).
fs::path ResolveLinks(const fs::path& target, int& error)
{
    fs::path path = target;
    for (int depth = 0; depth < MaxLinks; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::error_code failure;
        const fs::path link = fs::read_symlink(path, failure);
        if (failure) {
            error = failure.value();
            return {};
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    error = ELOOP;
    return {};
}

void SyncFolder(const fs::path& dir) noexcept
{
    // The file's own data is on the disk already; a folder that cannot be
    // synced (some file systems refuse) does not make the write fail.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string CauseOf(int error)
{
    std::string text = std::error_code(error, std::generic_category()).message();
    // "No space left on device" reads on after a colon as "no space left on device";
    // an abbreviation such as "I/O" keeps its capitals.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string CannotWrite(const fs::path& path, int error)
{
    return "cannot write " + path.string() + ": " + CauseOf(error);
}

std::string TemporaryName(std::string_view name, pid_t pid, unsigned sequence, std::size_t nameMax)
{
    const std::string suffix =
        std::string(TemporaryMark) + std::to_string(pid) + "-" + std::to_string(sequence) + std::string(TemporaryEnd);
    const std::size_t room = nameMax > suffix.size() + 1 ? nameMax - suffix.size() - 1 : 0;
    std::size_t keep = std::min(name.size(), room);
    // Never half a character: back up over UTF-8 continuation bytes.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    // Appended, not "." + ...: GCC 12 for aarch64 at -O3 warns falsely of overlapping copies there.
    std::string temporary(1, '.');
    temporary.append(name.substr(0, keep));
    temporary += suffix;
    return temporary;
}

std::optional<pid_t> TemporaryOwner(std::string_view name)
{
    if (!name.starts_with('.') || !name.ends_with(TemporaryEnd))
        return std::nullopt;
    const std::size_t mark = name.rfind(TemporaryMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    // PID-SEQ between the mark and the end, both plain decimal numbers.
    const std::string_view tail =
        name.substr(mark + TemporaryMark.size(), name.size() - mark - TemporaryMark.size() - TemporaryEnd.size());
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == tail.size())
        return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + dash, pid);
    if (error != std::errc() || end != tail.data() + dash || pid <= 0)
        return std::nullopt;
    for (const char c : tail.substr(dash + 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return pid;
}

int ClearStaleTemporaries(const fs::path& dir) noexcept
{
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return 0;
    int cleared = 0;
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(folder)) {
        const std::optional<pid_t> owner = TemporaryOwner(entry->d_name);
        // kill(pid, 0) fails with ESRCH only when no such process exists; one of
        // another user's answers EPERM and counts as running.
        if (!owner || *owner == self || ::kill(*owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != user)
            continue;
        if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0)
            ++cleared;
    }
    ::closedir(folder);
    return cleared;
}

void CleanUpOnSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int signal : CleanedSignals)
            sigaddset(&action.sa_mask, signal);
        action.sa_flags = SA_RESTART;
        // A signal that is ignored or handled already is left to whoever chose so.
        for (const int signal : CleanedSignals) {
            if (IsDefault(signal))
                ::sigaction(signal, &action, nullptr);
        }
        if (IsDefault(SIGXFSZ))
            ::signal(SIGXFSZ, SIG_IGN);
    });
}

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target))
{
    CleanUpOnSignals();
    int error = 0;
    resolved_ = ResolveLinks(target_, error);
    if (error != 0)
        throw WriteError(CannotWrite(target_, error));

    struct stat old {};
    const bool exists = ::stat(resolved_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw WriteError(CannotWrite(target_, EISDIR));
    if (exists && !S_ISREG(old.st_mode)) {
        // A device or a pipe cannot be replaced; it takes the bytes as they come.
        fd_ = ::open(resolved_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            throw WriteError(CannotWrite(target_, errno));
        return;
    }

    const fs::path dir = resolved_.parent_path();
    ClearStaleTemporaries(dir);
    const std::size_t nameMax = NameMaxOf(dir);
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        const fs::path candidate =
            dir / TemporaryName(resolved_.filename().native(), ::getpid(), nextSequence++, nameMax);
        // In the registry before it exists, so that no moment leaves it unlisted.
        slot_ = Register(candidate);
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = candidate;
            break;
        }
        error = errno;
        Unregister(std::exchange(slot_, -1));
        if (error != EEXIST)
            break;
    }
    if (fd_ < 0)
        throw WriteError(CannotWrite(target_, error));
    if (exists) {
        // The replacement belongs to whom the old file did, where this process
        // may say so, and carries its permissions.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the new file is this user's.
        }
        if (::fchmod(fd_, old.st_mode & PermissionBits) != 0) {
            const int failure = errno;
            Abandon();
            throw WriteError(CannotWrite(target_, failure));
        }
    }
}

AtomicFile::~AtomicFile()
{
    Abandon();
}

void AtomicFile::Abandon() noexcept
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
    Unregister(std::exchange(slot_, -1));
}

void AtomicFile::Fail(int error) noexcept
{
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
}

bool AtomicFile::Write(const void* data, std::size_t size) noexcept
{
    if (error_ != 0 || fd_ < 0)
        return false;
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, from, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Fail(written < 0 ? errno : EIO);
            return false;
        }
        from += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::int64_t AtomicFile::Seek(std::int64_t offset, int whence) noexcept
{
    if (error_ != 0 || fd_ < 0)
        return -1;
    const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (position < 0)
        Fail(errno);
    return position;
}

std::int64_t AtomicFile::Read(void* data, std::size_t size) noexcept
{
    if (error_ != 0 || fd_ < 0)
        return -1;
    ssize_t got = 0;
    do
        got = ::read(fd_, data, size);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        Fail(errno);
    return got;
}

std::int64_t AtomicFile::Size() noexcept
{
    struct stat status {};
    if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
        Fail(fd_ < 0 ? EBADF : errno);
        return -1;
    }
    return status.st_size;
}

void AtomicFile::Commit()
{
    if (committed_)
        return;
    if (error_ == 0 && !temporary_.empty() && ::fsync(fd_) != 0)
        Fail(errno);
    // close reports what a network file system held back until now.
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0)
        Fail(errno);
    if (error_ == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), resolved_.c_str()) != 0)
        Fail(errno);
    if (error_ != 0) {
        Abandon();
        throw WriteError(CannotWrite(target_, error_));
    }
    committed_ = true;
    Unregister(std::exchange(slot_, -1));
    if (!temporary_.empty())
        SyncFolder(resolved_.parent_path());
}

void WriteAtomically(const fs::path& target, std::string_view bytes)
{
    AtomicFile file(target);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

}  // namespace files
