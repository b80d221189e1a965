// harmonics-cli: the tables, rebuilds, error sweep, pictures and sounds of any
// sound file's 640-sample stretch or of a built-in wave, from the command line.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "audio/sound_file.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "files/atomic_file.h"

namespace {

void PrintToolHelp(std::FILE* to)
{
    std::fprintf(to,
                 "Usage: harmonics-cli COMMAND FILE [options]\n"
                 "       harmonics-cli COMMAND --wave NAME [options]\n"
                 "\n"
                 "Takes 640 samples of a sound file, or of a built-in wave, apart into the mean term\n"
                 "and harmonics 1..320 and rebuilds them from N sinusoids, exactly as the harmonics\n"
                 "window does; harmonics can be muted or soloed.\n"
                 "\n"
                 "Commands:\n");
    bool lacking = false;
    for (const cli::Command& command : cli::Commands()) {
        std::fprintf(to, "  %-11s %s%s\n", command.name.c_str(), command.summary.c_str(),
                     command.run ? "" : " (not in this build)");
        lacking = lacking || !command.run;
    }
    if (lacking)
        std::fprintf(to, "\nNot in this build: %s.\n", std::string(cli::WithoutQtText).c_str());
    std::fprintf(to, "\n'harmonics-cli COMMAND --help' tells more about each.\n");
}

const cli::Command* Find(const std::string& name)
{
    for (const cli::Command& command : cli::Commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The first line of a usage text: short enough to show beside an error.
std::string Synopsis(const cli::Command& command)
{
    return command.usage.substr(0, command.usage.find("\n\n") + 1);
}

int Run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        PrintToolHelp(stderr);
        return cli::ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintToolHelp(stdout);
        return cli::ExitSuccess;
    }
    if (args[0] == "--version") {
        std::printf("harmonics-cli %s\n", HARMONICS_VERSION);
        return cli::ExitSuccess;
    }
    const cli::Command* command = Find(args[0]);
    if (!command) {
        std::fprintf(stderr, "harmonics-cli: there is no command \"%s\"\n\n", args[0].c_str());
        PrintToolHelp(stderr);
        return cli::ExitUsage;
    }
    const std::span<const std::string> rest(args.begin() + 1, args.end());
    if (cli::AsksForHelp(rest)) {
        std::fputs(command->usage.c_str(), stdout);
        if (!command->run)
            std::printf("\nNot in this build: %s.\n", std::string(cli::WithoutQtText).c_str());
        return cli::ExitSuccess;
    }
    if (!command->run) {
        std::fprintf(stderr, "harmonics-cli: %s is not in this build: %s.\n", command->name.c_str(),
                     std::string(cli::WithoutQtText).c_str());
        return cli::ExitUsage;
    }
    try {
        return command->run(rest);
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "harmonics-cli %s: %s\n%sTry 'harmonics-cli %s --help'.\n", command->name.c_str(),
                     error.what(), Synopsis(*command).c_str(), command->name.c_str());
        return cli::ExitUsage;
    } catch (const audio::SoundError& error) {
        std::fprintf(stderr, "harmonics-cli: %s\n", error.what());
        return cli::ExitFileError;
    } catch (const cli::FileError& error) {
        std::fprintf(stderr, "harmonics-cli: %s\n", error.what());
        return cli::ExitFileError;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "harmonics-cli: %s\n", error.what());
        return cli::ExitFileError;
    }
}

// What was printed must have arrived: a full disk or a closed pipe behind
// standard output fails the command like any other write.
int CheckStandardOutput(int status)
{
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    // A command that failed has said why already.
    if ((flushed && !std::ferror(stdout)) || status != cli::ExitSuccess)
        return status;
    std::fprintf(stderr, "harmonics-cli: cannot write standard output: %s\n",
                 files::CauseOf(flushed ? EIO : error).c_str());
    return cli::ExitFileError;
}

}  // namespace

int main(int argc, char** argv)
{
    // From the start, so that no temporary can outlive an interrupted run.
    files::CleanUpOnSignals();
    return CheckStandardOutput(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
