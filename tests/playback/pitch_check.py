#!/usr/bin/python3
"""Records what a command plays at a pitch and measures its fundamental.

    pitch_check.py --pitch HZ [--present H,...] [--absent H,...] [--rate R] [--timeout S] [--keep RAW] -- COMMAND...

Run under with_pulse.sh. Records the null sink's monitor as loop_check.py does
(16-bit mono at R Hz, default 44100), runs COMMAND, waits for the silence after
its sound, and checks the steady part of what was heard: the longest stretch
without a break (a starved output's silence is reported and left to the loop
tests), at least 0.5 s once 0.1 s at each end is left out for the fades:

- its fundamental, taken from the first peak of the autocorrelation (refined
  between lags by a parabola), is HZ within 0.5 %;
- where k periods of HZ are a whole number P of samples (220 Hz at 44100 Hz:
  11 periods in 2205 samples), the sound repeats every P samples to within 2
  steps: the phase runs on from period to period, never restarting at a seam;
- over a whole number of those stretches, harmonics H of HZ listed as present
  are at least 1 % of the fundamental's amplitude, those listed absent and
  every odd multiple of HZ / 2 (what a fundamental of half the pitch would
  add) at most 0.2 %.

Only the standard library is used, so Debian's /usr/bin/python3 runs it as it is.
"""

import argparse
import math
import signal
import struct
import sys
import time

import loop_check

PITCH_TOLERANCE = 0.005
REPEAT_TOLERANCE = 2
PRESENT_SHARE = 0.01
ABSENT_SHARE = 0.002
FADE_MARGIN_SECONDS = 0.1  # left out at each end of the sound
MIN_STEADY_SECONDS = 0.5
DROPOUT_ZEROS = 3
CORRELATION_WINDOW_SECONDS = 0.1
LOWEST_PITCH = 20.0
PEAK_SHARE = 0.9  # the first autocorrelation peak this close to the best one is the period


def fundamental(x, rate):
    """rate / the period, the period being the first autocorrelation peak
    within PEAK_SHARE of the highest, refined by a parabola through it."""
    window = int(CORRELATION_WINDOW_SECONDS * rate)
    lags = range(2, int(rate / LOWEST_PITCH))
    r = [0.0, 0.0] + [loop_check.correlation(x[:window], x[lag:lag + window]) for lag in lags]
    best = max(r)
    for lag in range(3, len(r) - 1):
        if r[lag] >= PEAK_SHARE * best and r[lag] >= r[lag - 1] and r[lag] >= r[lag + 1]:
            a, b, c = r[lag - 1], r[lag], r[lag + 1]
            denominator = a - 2 * b + c
            shift = 0.5 * (a - c) / denominator if denominator else 0.0
            return rate / (lag + shift)
    return None


def whole_period(pitch, rate, most=1000):
    """The least P = k rate / pitch (k = 1..most) that is a whole number of samples, or None."""
    for k in range(1, most + 1):
        p = k * rate / pitch
        if abs(p - round(p)) < 1e-9:
            return round(p)
    return None


def amplitude(x, cycles):
    """The amplitude of the sinusoid of `cycles` cycles over all of x."""
    n = len(x)
    re = im = 0.0
    for i, value in enumerate(x):
        angle = 2 * math.pi * cycles * i / n
        re += value * math.cos(angle)
        im -= value * math.sin(angle)
    return 2 * math.hypot(re, im) / n


def harmonic_list(text):
    return [int(h) for h in text.split(",") if h] if text else []


def stretches_of_sound(samples):
    """(first, end) of each stretch of sound between runs of DROPOUT_ZEROS or
    more zero samples (the tone crosses zero, but never rests there)."""
    stretches = []
    first = None
    zeros = 0
    for i, value in enumerate(samples):
        if value:
            if first is None:
                first = i
            zeros = 0
        else:
            zeros += 1
            if first is not None and zeros == DROPOUT_ZEROS:
                stretches.append((first, i + 1 - zeros))
                first = None
    if first is not None:
        stretches.append((first, len(samples) - zeros))
    return stretches


def check(samples, rate, pitch, present, absent, failures):
    stretches = stretches_of_sound(samples)
    if not stretches:
        failures.append("the recording is silent")
        return
    if len(stretches) > 1:
        # Silence inside the sound is the output starved (a loaded machine):
        # the loop tests judge that; the pitch is measured where it played on.
        print(f"the sound broke off {len(stretches) - 1} times: stretches {stretches}")
    first, end = max(stretches, key=lambda s: s[1] - s[0])
    margin = int(FADE_MARGIN_SECONDS * rate)
    steady = samples[first + margin:end - margin]
    print(f"sound: samples {first}..{end - 1}; {len(steady)} steady samples measured")
    if len(steady) < MIN_STEADY_SECONDS * rate:
        failures.append(f"only {len(steady)} samples played on without a break; "
                        f"{MIN_STEADY_SECONDS:g} s are needed to measure")
        return

    heard = fundamental(steady, rate)
    if heard is None:
        failures.append("no period was found")
        return
    print(f"fundamental heard: {heard:.3f} Hz (asked {pitch:g} Hz)")
    if abs(heard - pitch) > PITCH_TOLERANCE * pitch:
        failures.append(f"the fundamental is {heard:.3f} Hz, not {pitch:g} Hz")

    period = whole_period(pitch, rate)
    if period is None or 2 * period > len(steady):
        failures.append(f"no whole number of periods of {pitch:g} Hz fits twice in the steady part")
        return
    worst = max(abs(steady[i] - steady[i + period]) for i in range(len(steady) - period))
    print(f"repeats every {period} samples to within {worst}")
    if worst > REPEAT_TOLERANCE:
        failures.append(f"the sound does not repeat every {period} samples (a difference of {worst})")

    stretches = len(steady) // period
    x = steady[:stretches * period]
    cycles = len(x) * pitch / rate  # of the fundamental, a whole number
    base = amplitude(x, cycles)
    print(f"fundamental's amplitude over {len(x)} samples: {base:.1f}")
    for h in present:
        a = amplitude(x, h * cycles)
        print(f"harmonic {h}: {a:.1f}")
        if a < PRESENT_SHARE * base:
            failures.append(f"harmonic {h} is missing ({a:.1f} against {base:.1f})")
    highest = max(present + absent + [1])
    halves = [m / 2 for m in range(1, 2 * highest + 2, 2)]
    for h in absent + halves:
        a = amplitude(x, h * cycles)
        if a > ABSENT_SHARE * base:
            failures.append(f"{h:g} times the fundamental is heard ({a:.1f} against {base:.1f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pitch", type=float, required=True)
    parser.add_argument("--present", type=harmonic_list, default=[])
    parser.add_argument("--absent", type=harmonic_list, default=[])
    parser.add_argument("--rate", type=int, default=44100)
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--keep", help="file for the recording, raw 16-bit mono")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    # Terminated, it still stops parec and the command on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    deadline = time.monotonic() + args.timeout
    failures = []
    recorder, _ = loop_check.record(args.command, "null.monitor", args.rate, deadline, failures)
    if args.keep:
        samples = recorder.samples()
        with open(args.keep, "wb") as f:
            f.write(struct.pack(f"<{len(samples)}h", *samples))
    if not failures:
        check(recorder.samples(), args.rate, args.pitch, args.present, args.absent, failures)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
