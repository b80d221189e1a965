#!/usr/bin/python3
"""Records what a command plays and checks that it is the expected loop.

    loop_check.py --blocks FILE [--rate R] [--source NAME] [--timeout S] [--keep RAW] -- COMMAND...

Run under with_pulse.sh. parec records the source NAME (default null.monitor,
the null sink's monitor) as 16-bit mono at R Hz (default 44100); once the
monitor delivers, COMMAND runs; once COMMAND has exited and the sound has been
followed by a stretch of silence, the recording stops and is checked against
the blocks in FILE (640 little-endian 16-bit samples each, in the order they
are meant to be heard):

- the sound starts with a turn of the loop: one alignment, found by
  correlation, puts a loop boundary at its start and every boundary after;
- every whole turn of the loop between the first and the last correlates above
  0.99 with one of the blocks, and the blocks come in the given order, so a
  change of block landed on a boundary (a turn mixing two blocks matches neither);
- the first samples rise along a linear 5 ms fade and the last fall along one
  (within 1 % relative error).

If COMMAND prints "started NS" (CLOCK_MONOTONIC nanoseconds), the time from
then to the first sample of the loop at the sink is reported; if it prints
"handed-over NS", the time from then to the first turn of the second block. Only the standard
library is used, so Debian's /usr/bin/python3 runs it as it is.
"""

import argparse
import math
import os
import signal
import struct
import subprocess
import sys
import threading
import time

LOOP = 640
MIN_CORRELATION = 0.99
MAX_FADE_ERROR = 0.01
FADES_PER_SECOND = 200
# Silence after the sound that shows the command's output has all come through.
TRAILING_SILENCE_SECONDS = 0.25
POLL_SECONDS = 0.01
# The monitor is asked for small fragments: the null sink then renders only
# that far ahead, and a new stream loses at most that much of its start to the
# monitor (10 ms lost the whole 5 ms fade-in now and then).
RECORD_LATENCY_MS = 2


def fade_length(rate):
    return max(1, (rate + FADES_PER_SECOND // 2) // FADES_PER_SECOND)


def correlation(xs, ys):
    """Pearson correlation of two equally long sequences; 0 when either is flat."""
    n = len(xs)
    mx = sum(xs) / n
    my = sum(ys) / n
    sxy = sxx = syy = 0.0
    for x, y in zip(xs, ys):
        dx = x - mx
        dy = y - my
        sxy += dx * dy
        sxx += dx * dx
        syy += dy * dy
    if sxx == 0.0 or syy == 0.0:
        return 0.0
    return sxy / math.sqrt(sxx * syy)


def read_blocks(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data or len(data) % (2 * LOOP):
        sys.exit(f"loop_check: {path} does not hold whole blocks of {LOOP} samples")
    samples = struct.unpack(f"<{len(data) // 2}h", data)
    return [samples[i:i + LOOP] for i in range(0, len(samples), LOOP)]


class Recorder:
    """parec in the background; every chunk kept with the time it arrived."""

    def __init__(self, source, rate):
        self.rate = rate
        self.process = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", f"--rate={rate}", "--channels=1",
             f"--device={source}", f"--latency-msec={RECORD_LATENCY_MS}"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lock = threading.Lock()
        self.chunks = []  # (arrival ns, bytes)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        fd = self.process.stdout.fileno()
        while True:
            data = os.read(fd, 65536)
            if not data:
                return
            with self.lock:
                self.chunks.append((time.monotonic_ns(), data))

    def running(self):
        return self.process.poll() is None

    def has_data(self):
        with self.lock:
            return bool(self.chunks)

    def samples(self):
        with self.lock:
            data = b"".join(chunk for _, chunk in self.chunks)
        data = data[:len(data) // 2 * 2]
        return struct.unpack(f"<{len(data) // 2}h", data)

    def clock_offset_ns(self):
        """c such that sample i reached the sink no later than c + i / rate.

        Each chunk arrived after its last sample was made, so every chunk bounds
        c from above; the tightest bound is the chunk that came through fastest.
        """
        with self.lock:
            chunks = list(self.chunks)
        total = 0
        best = None
        for arrived, data in chunks:
            total += len(data) // 2
            bound = arrived - total * 1_000_000_000 // self.rate
            best = bound if best is None else min(best, bound)
        return best

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.thread.join(timeout=5)
        return self.process.stderr.read().decode(errors="replace")


def wait_until(condition, deadline, what):
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(POLL_SECONDS)


def trailing_silence(samples):
    count = 0
    for value in reversed(samples):
        if value:
            break
        count += 1
    return count


def periodic(block, start, count):
    """count samples of block repeated, beginning with its sample at start mod 640."""
    return [block[(start + k) % LOOP] for k in range(count)]


def check(samples, blocks, rate, failures):
    """Checks the recording; returns the index of the loop's first sample and
    the turns where each block was first heard."""
    sound = [i for i, value in enumerate(samples) if value]
    if not sound:
        failures.append("the recording is silent")
        return None, []
    first, last = sound[0], sound[-1]
    fade = fade_length(rate)
    print(f"sound: samples {first}..{last} ({(last - first + 1) / rate:.3f} s)")

    # The loop's first sample: the fade-in makes it an exact zero, so it lies
    # at most a turn before the first sound. Aligned on the second turn.
    first_block = blocks[0]
    best = None
    for start in range(max(0, first - LOOP + 1), first + 1):
        c = correlation(samples[start + LOOP:start + 2 * LOOP], first_block)
        if best is None or c > best[0]:
            best = (c, start)
    start = best[1]
    print(f"loop starts at sample {start}; second turn correlates {best[0]:.6f}")

    turns = (last + 1 - start) // LOOP
    if turns < 4:
        failures.append(f"only {turns} whole turns of the loop were heard")
        return start, []
    # Every turn but the first (fade-in) and the last two (where the fade-out
    # may fall) must be one of the blocks, in order.
    order = []
    worst = 1.0
    for turn in range(1, turns - 2):
        heard = samples[start + turn * LOOP:start + (turn + 1) * LOOP]
        scores = [correlation(heard, block) for block in blocks]
        which = max(range(len(blocks)), key=lambda b: scores[b])
        worst = min(worst, scores[which])
        if scores[which] <= MIN_CORRELATION:
            failures.append(f"turn {turn} matches no block (best correlation {scores[which]:.4f}, "
                            f"block {which + 1})")
        if not order or order[-1][0] != which:
            order.append((which, turn))
    print("turns heard: " + ", ".join(f"block {b + 1} from turn {t}" for b, t in order)
          + f"; lowest correlation {worst:.6f}")
    if [b for b, _ in order] != list(range(len(blocks))):
        failures.append(f"blocks heard in the order {[b + 1 for b, _ in order]}, "
                        f"expected {list(range(1, len(blocks) + 1))}")
    known = {tuple(block) for block in blocks}
    exact = sum(1 for turn in range(1, turns - 2)
                if tuple(samples[start + turn * LOOP:start + (turn + 1) * LOOP]) in known)
    print(f"turns equal to a block sample for sample: {exact} of {turns - 3}")

    # The fades, sample by sample against the block at the stated gains. The
    # null sink's monitor may drop the first few milliseconds of a new stream
    # (it does so to pacat as well), so the fade-in is judged from the first
    # sound on, and only if enough of it was recorded.
    expected_in = [round_half_away(first_block[k] * k / fade) for k in range(fade)]
    seen = first - start
    if fade - seen < fade // 4:
        failures.append(f"only {max(0, fade - seen)} of the {fade} fade-in samples were recorded")
    else:
        error_in = relative_error(samples[first:start + fade], expected_in[seen:])
        print(f"fade-in over {fade} samples: samples {seen}..{fade - 1} recorded, relative error {error_in:.6f}")
        if error_in > MAX_FADE_ERROR:
            failures.append(f"the start is not a {fade}-sample linear fade-in (relative error {error_in:.4f})")

    # The fade-out ends on an exact zero just after the last sound (a little
    # later where the quietest gains round small samples to zero).
    last_block = blocks[-1]

    def fade_out_error(end):
        begin = end - fade + 1
        expected = [round_half_away(last_block[(begin + k - start) % LOOP] * (fade - 1 - k) / fade)
                    for k in range(fade)]
        return relative_error(samples[begin:end + 1], expected)

    error_out, end = min((fade_out_error(end), end)
                         for end in range(last + 1, min(last + 1 + fade // 4, len(samples))))
    print(f"fade-out over {fade} samples ending at sample {end}: relative error {error_out:.6f}")
    if error_out > MAX_FADE_ERROR:
        failures.append(f"the end is not a {fade}-sample linear fade-out (relative error {error_out:.4f})")
    return start, [turn for _, turn in order]


def relative_error(heard, expected):
    """sqrt(sum (heard - expected)^2 / sum expected^2)."""
    energy = sum(e * e for e in expected)
    if energy == 0:
        return math.inf
    return math.sqrt(sum((h - e) ** 2 for h, e in zip(heard, expected)) / energy)


def round_half_away(value):
    return int(math.copysign(math.floor(abs(value) + 0.5), value))


def record(command_line, source, rate, deadline, failures):
    """Records source while command_line runs, until its sound has been
    followed by silence; returns the stopped recorder and the command's
    standard output (its output is passed on). What went wrong goes into
    failures."""
    recorder = Recorder(source, rate)
    command = None
    out = ""
    try:
        # The null sink renders far ahead while nobody records; its monitor
        # delivers only once that has been caught up, and only then is what
        # plays recorded as it plays.
        wait_until(lambda: recorder.has_data() or not recorder.running(), deadline, "parec delivered nothing")
        if not recorder.running():
            sys.exit("loop_check: parec failed: " + recorder.stop())

        command = subprocess.Popen(command_line, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        out, err = command.communicate(timeout=max(1.0, deadline - time.monotonic()))
        sys.stdout.write(out)
        sys.stderr.write(err)
        if command.returncode != 0:
            failures.append(f"the command exited with status {command.returncode}")
        else:
            # Done once the sound has been followed by silence, or, if there
            # was none, once a second more has been recorded for it to show in.
            at_exit = len(recorder.samples())

            def all_heard():
                samples = recorder.samples()
                if trailing_silence(samples) < TRAILING_SILENCE_SECONDS * rate:
                    return False
                return any(samples) or len(samples) - at_exit >= rate

            wait_until(all_heard, deadline, "the sound was not followed by silence")
    except (TimeoutError, subprocess.TimeoutExpired) as error:
        failures.append(f"timed out: {error}")
    finally:
        if command is not None and command.poll() is None:
            command.kill()
            command.wait()
        recorder.stop()
    return recorder, out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--blocks", required=True)
    parser.add_argument("--rate", type=int, default=44100)
    parser.add_argument("--source", default="null.monitor")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--keep", help="file for the recording, raw 16-bit mono")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    # Terminated, it still stops parec and the command on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    deadline = time.monotonic() + args.timeout
    failures = []
    recorder, out = record(args.command, args.source, args.rate, deadline, failures)

    if not failures:
        # Read only now: the command may be what writes them.
        blocks = read_blocks(args.blocks)
        for a in range(len(blocks) - 1):
            c = correlation(blocks[a], blocks[a + 1])
            if c > 0.9:
                sys.exit(f"loop_check: blocks {a + 1} and {a + 2} correlate {c:.3f}: too alike to tell apart")
        samples = recorder.samples()
        if args.keep:
            with open(args.keep, "wb") as f:
                f.write(struct.pack(f"<{len(samples)}h", *samples))
        start, first_turns = check(samples, blocks, args.rate, failures)
        offset = recorder.clock_offset_ns()
        if start is not None and offset is not None:
            times = {}
            for line in out.splitlines():
                words = line.split()
                if len(words) == 2 and words[1].isdigit():
                    times[words[0]] = int(words[1])

            def at_sink_ns(index):
                return offset + index * 1_000_000_000 // args.rate

            if "started" in times:
                latency_ms = (at_sink_ns(start) - times["started"]) / 1e6
                print(f"latency from start() to the loop's first sample at the sink: {latency_ms:.1f} ms")
            if "handed-over" in times and len(first_turns) > 1:
                delay_ms = (at_sink_ns(start + first_turns[1] * LOOP) - times["handed-over"]) / 1e6
                print(f"from SetBlock() to the new block's first turn at the sink: {delay_ms:.1f} ms")

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
