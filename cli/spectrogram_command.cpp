/*
 * Describes the spectrogram subcommand by its name, summary and usage text, and names
 * SpectrogramRun as the function that carries it out; the work and its Qt includes sit in
 * cli/spectrogram_run.cpp.
 */
#include <string>

#include "cli/command.h"
#include "cli/stretch_range.h"

namespace cli {

Command SpectrogramCommand()
{
    // The default of 100 dB is typed into the text below, while ParseRangeDb takes
    // drawing::DefaultSpectrogramRange, so change the two together.
    return {"spectrogram", "a picture of harmonics 1..320 over time, each cell its exact amplitude in dB",
            "Usage: harmonics-cli spectrogram FILE --out PICTURE [range] [--range DB]\n"
            "\n"
            "Takes every stretch of the range apart and draws the amplitude of harmonics 1..320\n"
            "(up, with their Hz) against time (across), each cell 20 log10(a / 32768) in a colour\n"
            "map over the DB decibels below the loudest cell, with a colour bar. When there are\n"
            "more stretches than pixel columns, each column shows the loudest amplitude of each\n"
            "harmonic among the stretches it covers. PICTURE ends in .png, .svg or .pdf; it is\n"
            "written in full or not at all. Uses every core; needs no display.\n"
            "\n" +
                RangeHelp() +
                "\nOptions:\n"
                "  --range DB         how many decibels the colours cover (default 100)\n"
                "  --out PICTURE      where to write the picture\n",
            SpectrogramRun};
}

}  // namespace cli
