/*
 * Holds the list of subcommands and the help passages that several of them can share.
 */
#include <array>

#include "cli/command.h"
#include "cli/signal_options.h"

namespace cli {

std::span<const Command> Commands()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::array table{
        TablesCommand(), RebuildCommand(), SweepCommand(), PlotCommand(),
        SoundCommand(),  PlayCommand(),    TrackCommand(), SpectrogramCommand(),
    };
    return table;
}

std::string SelectionHelp()
{
    // The adjacent literals join into one before the + appends the wave options, which the blank
    // line sets apart.
    return "Which 640 samples (default: frames 0..639 of channel 1):\n"
           "  --start FRAME      the first frame, counted from 0\n"
           "  --at SECONDS       the first frame at round(SECONDS x rate)\n"
           "  --channel C|mix    channel 1, 2, ... or the average of all channels\n"
           "  --classic          the classic window's samples: fixed byte positions, no header read\n"
           "  --rate HZ          with --classic, the rate they were taken at (default 44100)\n"
           "\n" +
           WaveHelp();
}

std::string OrderHelp()
{
    return "  --order harmonic|amplitude\n"
           "                     which entries come first: as analysed, or the loudest (default harmonic)\n";
}

}  // namespace cli
