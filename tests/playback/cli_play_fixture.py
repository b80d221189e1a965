#!/usr/bin/python3
"""Makes the sound that the end-to-end tests of `harmonics-cli play` play, and
the loops they must hear.

    cli_play_fixture.py CLI FOLDER --start FRAME [REBUILD OPTIONS...]

Writes into FOLDER:
- voice.wav: mono 16-bit at 44100 Hz, a few partials off the 640-sample
  grid plus a little noise, so that a rebuild from a few terms is audibly
  (and measurably) not the source;
- source.raw: its frames FRAME..FRAME+639, as written, 16-bit little-endian;
- rebuild.raw: the rebuilt column of `CLI rebuild voice.wav --start FRAME
  REBUILD OPTIONS...`, the same 640 samples the play command must loop.

Fails when the rebuild's source column is not the stretch written, or when the
rebuild correlates 0.9 or more with the source (the tests could not tell
which of the two was played).
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import wave

LOOP = 640
RATE = 44100
FRAMES = 4 * LOOP
# (frequency in Hz, amplitude): many partials of like strength, none a whole
# number of cycles in 640 samples, so a few terms leave much of the sound out.
PARTIALS = [(121.3 + 173.9 * k, 1800.0 / (1.0 + k / 8.0)) for k in range(24)]
NOISE = 900
MAX_CORRELATION = 0.9


def noise():
    """A fixed pseudo-random sequence in -NOISE..NOISE (a 32-bit LCG)."""
    state = 12345
    while True:
        state = (1103515245 * state + 12345) % 2**31
        yield state % (2 * NOISE + 1) - NOISE


def make_samples():
    rand = noise()
    samples = []
    for i in range(FRAMES):
        value = sum(a * math.sin(2 * math.pi * f * i / RATE + f) for f, a in PARTIALS) + next(rand)
        samples.append(max(-32768, min(32767, round(value))))
    return samples


def correlation(xs, ys):
    mx = sum(xs) / len(xs)
    my = sum(ys) / len(ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    return sxy / math.sqrt(sxx * syy)


def write_raw(path, samples):
    with open(path, "wb") as f:
        f.write(struct.pack(f"<{len(samples)}h", *samples))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli")
    parser.add_argument("folder")
    parser.add_argument("--start", type=int, required=True)
    args, rebuild_options = parser.parse_known_args()
    if not 0 <= args.start <= FRAMES - LOOP:
        sys.exit(f"cli_play_fixture: --start must lie in 0..{FRAMES - LOOP}")

    os.makedirs(args.folder, exist_ok=True)
    wav = os.path.join(args.folder, "voice.wav")
    samples = make_samples()
    with wave.open(wav, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(struct.pack(f"<{FRAMES}h", *samples))
    source = samples[args.start:args.start + LOOP]

    result = subprocess.run([args.cli, "rebuild", wav, "--start", str(args.start)] + rebuild_options,
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"cli_play_fixture: rebuild failed ({result.returncode}): {result.stderr.strip()}")
    rows = [line.split(",") for line in result.stdout.splitlines()[1:]]
    if [int(row[1]) for row in rows] != source:
        sys.exit("cli_play_fixture: the rebuild's source column is not the stretch written")
    rebuilt = [int(row[2]) for row in rows]
    c = correlation(rebuilt, source)
    print(f"rebuild against source: correlation {c:.4f}")
    if c >= MAX_CORRELATION:
        sys.exit(f"cli_play_fixture: the rebuild correlates {c:.4f} with the source: too alike to tell apart")

    write_raw(os.path.join(args.folder, "source.raw"), source)
    write_raw(os.path.join(args.folder, "rebuild.raw"), rebuilt)
    return 0


if __name__ == "__main__":
    sys.exit(main())
