#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFileError = 1;  // a file that cannot be used or written
inline constexpr int ExitUsage = 2;      // a command line that makes no sense

// A command line that makes no sense; what() says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written; what() names it and says why.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a subcommand on the arguments after its name and returns the exit
// status; it throws UsageError, FileError or audio::SoundError, and then has
// printed nothing to standard output and left no output file.
using RunFunction = int (*)(std::span<const std::string> args);

// One subcommand. Its run is null where this build of the tool lacks what it
// needs: the commands that draw or play need Qt, and a build without Qt
// (-DHARMONICS_BUILD_WINDOW=OFF) still lists them, to say so when asked.
struct Command {
    std::string name;
    std::string summary;  // one line in the tool's help
    std::string usage;    // the subcommand's --help
    RunFunction run;
};

// What a build without Qt says of a command it lacks.
inline constexpr std::string_view WithoutQtText =
    "it has no Qt, which drawing pictures and playing sound need (configured with -DHARMONICS_BUILD_WINDOW=OFF)";

// Each in a file of its own; Commands() lists them.
Command TablesCommand();
Command RebuildCommand();
Command SweepCommand();
Command PlotCommand();
Command SoundCommand();
Command PlayCommand();
Command TrackCommand();
Command SpectrogramCommand();

// The runs of the commands that draw or play: each in its *_run.cpp where the
// tool is built with Qt, null in without_qt.cpp where it is not.
extern const RunFunction PlotRun;
extern const RunFunction PlayRun;
extern const RunFunction SpectrogramRun;

// Every subcommand, in the order the help lists them.
std::span<const Command> Commands();

// The help text of the selection and order options, for the usage texts.
std::string SelectionHelp();
std::string OrderHelp();

}  // namespace cli
