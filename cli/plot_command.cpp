/*
 * Describes the plot command as data: name, summary, usage text and PlotRun, which draws and
 * writes the picture.
 */
#include <string>

#include "cli/command.h"
#include "cli/signal_options.h"

namespace cli {

Command PlotCommand()
{
    // PlotRun takes its own option list, without --source, --seconds or --pitch, so the usage
    // names none of them. The three endings here have to match what it accepts for --out.
    return {"plot", "a picture of the source, the rebuild, the spectrum and the error curve",
            "Usage: harmonics-cli plot FILE -n N [selection] [--order ORDER] [switches] --out PICTURE\n"
            "       harmonics-cli plot --wave NAME [wave options] -n N [--order ORDER] [switches] --out PICTURE\n"
            "\n"
            "Draws the source and its rebuild from N entries, the amplitude spectrum with the\n"
            "harmonics in use marked, and the RMS error of both orders against N, as one picture\n"
            "for a slide. PICTURE ends in .png, .svg or .pdf; it is written in full or not at all.\n"
            "Needs no display.\n"
            "\n" +
                SelectionHelp() +
                "\nOptions:\n"
                "  -n N               how many entries to rebuild from, 1..320\n" +
                OrderHelp() + SwitchHelp() + "  --out PICTURE      where to write the picture\n",
            PlotRun};
}

}  // namespace cli
