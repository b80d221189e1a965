/*
 * Writes a looped sound file from a stretch: LoadStretch gives the samples and their rate, then
 * one of two paths fills the output. With a pitch, PitchedTone fills the sound chunk by chunk;
 * without one, a single block is handed over for looping. Checks on the options come before
 * loading, while those on length and pitch wait for the sample rate that loading supplies. The
 * closing line is printed after the writer has returned.
 */
#include <cstdio>

#include "cli/command.h"
#include "cli/loop_options.h"
#include "cli/signal_options.h"
#include "cli/stretch.h"
#include "playback/pitched_tone.h"

namespace cli {

namespace {

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, LoopOptionsAnd({{"--out", true}}));
    const LoopRequest loop = ParseLoop(args);
    const std::filesystem::path out = OutputFile(args, loop.file);
    // The ending picks the format, and testing it here spares loading and decomposing for a name
    // that cannot be written.
    if (!audio::LoopFormatOf(out))
        throw UsageError("--out " + out.string() + ": a sound is written as .wav or .flac");

    const Stretch stretch = LoadStretch(loop.file, loop.stretch);
    // A length that holds no whole frame would make an empty file.
    if (loop.seconds * stretch.Rate() < 1.0) {
        // At 44100 Hz a length of 0.00002 s gives 0.882 of a frame and is refused. The message
        // shows secondsText rather than a reformatted number.
        throw UsageError("--seconds " + loop.secondsText.value_or("") + " is shorter than one frame at " +
                         std::to_string(stretch.Rate()) + " Hz");
    }
    CheckPitch(loop, stretch.Rate());
    if (loop.pitch) {
        // The lambda below holds tone by reference, so tone must outlive the WriteSound call.
        playback::PitchedTone tone(stretch.Rate(), *loop.pitch, LoopPartials(stretch, loop));
        audio::WriteSound(out, stretch.Rate(), loop.seconds,
                          [&tone](std::span<std::int16_t> chunk) { tone.Fill(chunk); });
    } else {
        audio::WriteLoop(out, LoopBlock(stretch, loop), stretch.Rate(), loop.seconds);
    }

    const double seconds = loop.seconds;
    const std::string what = LoopText(loop);
    // The strings returned by SourceName and SelectionText are temporaries that last until printf
    // returns, so their c_str() pointers hold.
    std::printf("Wrote %s: %g s of %s of %s, %s, at %d Hz.\n", out.c_str(), seconds, what.c_str(),
                SourceName(stretch.origin).c_str(), SelectionText(stretch.origin).c_str(), stretch.Rate());
    return ExitSuccess;
}

}  // namespace

Command SoundCommand()
{
    return {"sound", "the rebuild (or the source) looped into a .wav or .flac file, to listen to",
            "Usage: harmonics-cli sound FILE -n N [selection] [--order ORDER] [switches] [--source]\n"
            "                           [--pitch HZ] [--seconds S] --out OUT.wav|OUT.flac\n"
            "       harmonics-cli sound --wave NAME [wave options] -n N ... --out OUT.wav|OUT.flac\n"
            "\n"
            "Writes the rebuild from N entries, or with --source the 640 source samples, repeated\n"
            "for S seconds at the file's rate (a wave's --rate), as mono 16-bit. With --pitch the\n"
            "rebuild's harmonics are summed at whole multiples of HZ instead, those at or above half\n"
            "the rate left out, so the same table sounds at that pitch. OUT is written in full or\n"
            "not at all.\n"
            "\n" +
                SelectionHelp() +
                "\nOptions:\n"
                "  -n N               how many entries to rebuild from, 1..320 (not needed with --source)\n" +
                OrderHelp() + SwitchHelp() + "  --source           the source stretch instead of the rebuild\n" +
                PitchHelp() +
                "  --seconds S        how long, at least one frame and at most 3600 (default 2)\n"
                "  --out OUT          where to write: .wav or .flac\n",
            Run};
}

}  // namespace cli
