/*
 * Describes the play command as data: its name, a one-line summary, the usage text and PlayRun,
 * the function that does the work. The usage is put together on each call from fixed text and help
 * pieces shared with other commands, so rewording a piece changes them too.
 */
#include <string>

#include "cli/command.h"
#include "cli/loop_options.h"
#include "cli/signal_options.h"

namespace cli {

Command PlayCommand()
{
    // The Usage lines come first and end in a blank line, since main.cpp shows the text up to
    // there beside a usage error. The limit 3600 and the default 2 are typed out here, while
    // ParseLoop takes them from MaxLoopSeconds and DefaultLoopSeconds, so they must change
    // together.
    return {"play", "the rebuild (or the source) looped on the default audio output, to hear it now",
            "Usage: harmonics-cli play FILE -n N [selection] [--order ORDER] [switches] [--source] [--pitch HZ]\n"
            "                          [--seconds S]\n"
            "       harmonics-cli play --wave NAME [wave options] -n N [--order ORDER] [switches] ...\n"
            "\n"
            "Plays the rebuild from N entries, or with --source the 640 source samples, over and\n"
            "over for S seconds at the file's rate on the default audio output (16-bit mono, 5 ms\n"
            "fades at both ends), then exits. With no output to play on, or a sound server that\n"
            "does not answer within a few seconds: exit status 1 and one line on stderr. A rate\n"
            "under 50 Hz goes out with each sample held (1 Hz at 50 Hz, each sample 50 times).\n"
            "With --pitch the rebuild's harmonics are summed at whole multiples of HZ instead, those\n"
            "at or above half the rate left out, so the same table sounds at that pitch with no\n"
            "click where a period ends.\n"
            "'harmonics-cli sound' writes the same loop to a file instead.\n"
            "\n" +
                SelectionHelp() +
                "\nOptions:\n"
                "  -n N               how many entries to rebuild from, 1..320 (not needed with --source)\n" +
                OrderHelp() + SwitchHelp() + "  --source           the source stretch instead of the rebuild\n" +
                PitchHelp() + "  --seconds S        how long, above 0 and at most 3600 (default 2)\n",
            PlayRun};
}

}  // namespace cli
