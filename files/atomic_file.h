#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Every file the programs write goes through here: complete or not at all.
namespace files {

// A file that could not be written; what() is one line, "cannot write PATH: CAUSE".
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// errno's text as the middle of a sentence: "no space left on device".
std::string CauseOf(int error);

// "cannot write PATH: CAUSE" for errno error.
std::string CannotWrite(const std::filesystem::path& path, int error);

// A file being written in place of target. Its bytes go to a temporary beside
// the file target names (through a symbolic link, the file it points to) and
// take its place on Commit(); until then, and on any failure, target is as it
// was and the temporary is removed (also when SIGINT, SIGTERM or SIGHUP end the
// process). The new file keeps the permissions of the one it replaces, or is
// made with 0666 less the umask. A target that is a device or a pipe is written
// directly, as it cannot be replaced.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);  // throws WriteError
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The primitives below never throw, so that a C library may call them; the
    // first failure is kept, later calls fail at once, and Commit() reports it.

    // All of data at the current position.
    bool Write(const void* data, std::size_t size) noexcept;
    // As lseek and read: for writers that go back to finish a header.
    std::int64_t Seek(std::int64_t offset, int whence) noexcept;
    std::int64_t Read(void* data, std::size_t size) noexcept;
    std::int64_t Size() noexcept;

    bool Failed() const { return error_ != 0; }
    // Marks the file as failed for a cause found outside (errno style).
    void Fail(int error) noexcept;

    // Flushes the data to the disk and puts the file in target's place; throws
    // WriteError naming target with the first failure's cause.
    void Commit();

    const std::filesystem::path& Target() const { return target_; }
    // Empty when target is written directly.
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

private:
    void Abandon() noexcept;

    std::filesystem::path target_;    // as the caller named it, for messages
    std::filesystem::path resolved_;  // the file that is replaced
    std::filesystem::path temporary_;
    int fd_ = -1;
    int slot_ = -1;  // in the registry the signal handler clears
    int error_ = 0;
    bool committed_ = false;
};

// bytes as the whole of target, through an AtomicFile. Throws WriteError.
void WriteAtomically(const std::filesystem::path& target, std::string_view bytes);

// Installs the handlers that remove the temporaries when SIGINT, SIGTERM or
// SIGHUP end the process (where the signal's action is still the default), and
// ignores SIGXFSZ where it would kill, so that passing the file size limit is a
// failed write reported like a full disk. Idempotent; every AtomicFile calls it,
// and a program may call it first thing to be covered from the start.
void CleanUpOnSignals();

// The temporary's name for a file called name in a folder whose names hold at
// most nameMax bytes: ".NAME.harmonics-PID-SEQ.tmp", NAME cut (at a UTF-8
// character's start) where the whole would be too long.
std::string TemporaryName(std::string_view name, pid_t pid, unsigned sequence, std::size_t nameMax);

// The process that made a temporary of that form, or nothing for other names.
std::optional<pid_t> TemporaryOwner(std::string_view name);

// Removes the temporaries in dir that processes of this user, no longer
// running, left behind. Returns how many went.
int ClearStaleTemporaries(const std::filesystem::path& dir) noexcept;

}  // namespace files
