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

// One subcommand: its arguments are those after its name. Run returns the
// exit status; it throws UsageError, FileError or audio::SoundError, and then
// has printed nothing to standard output and left no output file.
struct Command {
    std::string name;
    std::string summary;  // one line in the tool's help
    std::string usage;    // the subcommand's --help
    int (*run)(std::span<const std::string> args);
};

// Each in a file of its own; Commands() lists them.
Command TablesCommand();
Command RebuildCommand();
Command SweepCommand();
Command PlotCommand();
Command SoundCommand();
Command PlayCommand();
Command TrackCommand();
Command SpectrogramCommand();

// Every subcommand, in the order the help lists them.
std::span<const Command> Commands();

// The help text of the selection and order options, for the usage texts.
std::string SelectionHelp();
std::string OrderHelp();

}  // namespace cli
