"""Tracks of many sound files on a Dask cluster, one CSV per input.

    python3 -m harmonics.batch [--scheduler tcp://HOST:8786] --out DIR FILES_OR_FOLDERS...

Every input gets `harmonics-cli track`'s CSV, the same bytes, in DIR, named after
it (x.wav gives x.wav.csv; a file found in a folder keeps its path below that
folder). A long file is cut into ranges of whole stretches, so that one file
spreads over every worker. A CSV is written beside its final name and renamed
into place once complete, so a CSV in DIR is always whole: a rerun skips the
inputs whose CSV is there. A file that cannot be tracked is reported with its
reason while the others go on; the exit status is then 1.

Without --scheduler the batch runs on a local cluster of one worker process per
core. Workers need only this package and read access to the inputs, under the
same paths; the CSVs are written where this command runs.
"""

import argparse
import logging
import dataclasses
import os
import signal
import socket
import sys
import time

from . import _harmonics

SOUND_EXTENSIONS = frozenset(
    ".wav .wave .flac .ogg .oga .opus .mp3 .aif .aiff .aifc .au .snd .voc .xi .w64 .rf64 .caf .sd2 .paf .iff "
    ".svx .nist .sph .mat .pvf .htk .sf .avr .wve .mpc".split())
DEFAULT_STRETCHES_PER_TASK = 1024  # about a second of one core: progress often, little overhead
TEMPORARY_MARK = ".part-"
PROGRESS_INTERVAL = 0.5  # seconds between two progress lines


# What runs on the workers: module-level functions, so that a worker finds
# them by name in its own copy of the package.

def plan_file(path, hop, channel):
    """(rate, first frame, stretches) of a whole-file track, or the file's error."""
    return _harmonics._plan(path, hop, 0, None, channel)


def track_part(path, hop, channel, rate, first, count):
    """The CSV rows (no header) of `count` stretches from frame `first` on."""
    stop = first + (count - 1) * hop + _harmonics.SAMPLE_COUNT
    rows, _ = _harmonics._track(path, hop, first, stop, channel, 1)
    return _harmonics._track_csv(rows, rate, False)


@dataclasses.dataclass
class Job:
    source: str
    output: str
    rate: int = 0
    parts: list = dataclasses.field(default_factory=list)  # (first frame, stretches)
    written: int = 0  # parts appended to the temporary file, in order
    waiting: dict = dataclasses.field(default_factory=dict)  # part index -> rows that came early
    temporary: str = ""
    stream: object = None
    failed: bool = False


def usage_error(message):
    print(f"harmonics.batch: {message}", file=sys.stderr)
    sys.exit(2)


def output_names(arguments):
    """[(input, CSV name relative to --out)] for the files and the files inside folders, each input
    made absolute: a worker's working folder is not this one's."""
    found = []
    for argument in arguments:
        if os.path.isdir(argument):
            for folder, subfolders, files in os.walk(argument):
                subfolders.sort()
                for name in sorted(files):
                    if os.path.splitext(name)[1].lower() in SOUND_EXTENSIONS:
                        path = os.path.join(folder, name)
                        found.append((os.path.abspath(path), os.path.relpath(path, argument) + ".csv"))
        else:
            found.append((os.path.abspath(argument), os.path.basename(argument) + ".csv"))
    seen = {}
    for source, name in found:
        if name in seen:
            usage_error(f"{seen[name]} and {source} would both be written to {name}")
        seen[name] = source
    return found


def remove_stale_temporaries(out):
    """The temporaries of earlier runs of this host whose process is gone."""
    prefix = TEMPORARY_MARK + socket.gethostname() + "-"
    for folder, _, files in os.walk(out):
        for name in files:
            if prefix not in name:
                continue
            pid = name.rsplit(prefix, 1)[1]
            if pid.isdigit() and not process_alive(int(pid)):
                os.unlink(os.path.join(folder, name))


def process_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


class Progress:
    """files, stretches and rate on stderr: one line rewritten on a terminal, a line
    every PROGRESS_INTERVAL otherwise."""

    def __init__(self, files, stream=None):
        self.files = files
        self.done = 0
        self.failed = 0
        self.stretches = 0
        self.total = 0
        self.started = time.monotonic()
        self.shown = 0.0
        self.shown_counts = None
        self.stream = stream or sys.stderr
        self.terminal = self.stream.isatty()

    def line(self):
        elapsed = max(time.monotonic() - self.started, 1e-9)
        failed = f", {self.failed} failed" if self.failed else ""
        return (f"files {self.done}/{self.files}{failed}, stretches {self.stretches}/{self.total}, "
                f"{self.stretches / elapsed:,.0f} stretches/s")

    def counts(self):
        return self.done, self.failed, self.stretches, self.total

    def show(self, force=False):
        now = time.monotonic()
        if not force and now - self.shown < PROGRESS_INTERVAL:
            return
        self.shown = now
        self.shown_counts = self.counts()
        if self.terminal:
            print("\r" + self.line() + "\033[K", end="", file=self.stream, flush=True)
        else:
            print(self.line(), file=self.stream, flush=True)

    def note(self, text):
        if self.terminal:
            print("\r\033[K", end="", file=self.stream)
        print(text, file=self.stream, flush=True)

    def finish(self):
        if self.shown_counts != self.counts():
            self.show(force=True)
        if self.terminal:
            print(file=self.stream, flush=True)


def connect(scheduler, workers):
    from distributed import Client, LocalCluster

    if scheduler:
        return Client(scheduler), None
    # The workers' own log of a failed task would repeat what the batch reports.
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None,
                           silence_logs=logging.CRITICAL)
    return Client(cluster), cluster


def split(first, count, hop, per_task):
    return [(first + start * hop, min(per_task, count - start)) for start in range(0, count, per_task)]


def open_temporary(job):
    folder = os.path.dirname(job.output)
    os.makedirs(folder, exist_ok=True)
    base = os.path.basename(job.output)
    job.temporary = os.path.join(folder, f".{base}{TEMPORARY_MARK}{socket.gethostname()}-{os.getpid()}")
    job.stream = open(job.temporary, "w", encoding="utf-8", newline="")
    job.stream.write(",".join(_harmonics.TRACK_DTYPE.names) + "\n")


def discard(job):
    if job.stream:
        job.stream.close()
        job.stream = None
    if job.temporary and os.path.exists(job.temporary):
        os.unlink(job.temporary)


def complete(job):
    job.stream.flush()
    os.fsync(job.stream.fileno())
    job.stream.close()
    job.stream = None
    os.replace(job.temporary, job.output)


def failure_text(source, error):
    """The error as harmonics-cli gives it, which names the file; others get the file's name first."""
    reason = str(error) or type(error).__name__
    return reason if source in reason else f"{source}: {reason}"


def run(arguments, client):
    """Tracks the inputs on client's cluster; returns the exit status."""
    from distributed import as_completed

    inputs = output_names(arguments.inputs)  # before any work: two inputs for one CSV is a usage error
    os.makedirs(arguments.out, exist_ok=True)
    remove_stale_temporaries(arguments.out)
    jobs = []
    skipped = 0
    for source, name in inputs:
        output = os.path.join(arguments.out, name)
        if os.path.exists(output):
            skipped += 1
        else:
            jobs.append(Job(source, output))
    if skipped:
        print(f"skipping {skipped} of {len(inputs)} inputs: their CSVs are complete", file=sys.stderr)

    progress = Progress(len(jobs))
    tasks = {}
    try:
        pending = as_completed()
        for index, job in enumerate(jobs):
            future = client.submit(plan_file, job.source, arguments.hop, arguments.channel, pure=False,
                                   priority=len(jobs) - index)
            tasks[future.key] = (job, None, len(jobs) - index)
            pending.add(future)
        failures = []
        for future in pending:
            job, part, priority = tasks.pop(future.key)
            if job.failed:
                continue
            try:
                result = future.result()
            except Exception as error:  # the file's own error, raised on the worker
                job.failed = True
                discard(job)
                failures.append(failure_text(job.source, error))
                progress.failed += 1
                progress.note("failed: " + failures[-1])
                continue
            if part is None:
                job.rate, first, count = result
                job.parts = split(first, count, arguments.hop, arguments.stretches_per_task)
                progress.total += count
                open_temporary(job)
                for number, (start, stretches) in enumerate(job.parts):
                    task = client.submit(track_part, job.source, arguments.hop, arguments.channel, job.rate, start,
                                         stretches, pure=False, priority=priority)
                    tasks[task.key] = (job, number, priority)
                    pending.add(task)
            else:
                job.waiting[part] = result
                progress.stretches += job.parts[part][1]
                while job.written in job.waiting:
                    job.stream.write(job.waiting.pop(job.written))
                    job.written += 1
                if job.written == len(job.parts):
                    complete(job)
                    progress.done += 1
            progress.show()
        progress.finish()
        failed = f"; {len(failures)} input{'s' if len(failures) > 1 else ''} failed:" if failures else ""
        print(f"wrote {progress.done} CSV{'s' if progress.done != 1 else ''} to {arguments.out} in "
              f"{time.monotonic() - progress.started:.1f} s{failed}", file=sys.stderr)
        for failure in failures:
            print(f"harmonics.batch: {failure}", file=sys.stderr)
        return 1 if failures else 0
    finally:
        for job in jobs:
            discard(job)


def parse(argv):
    parser = argparse.ArgumentParser(
        prog="python3 -m harmonics.batch",
        description="The track of every sound file given, or found in the folders given, as one CSV each "
                    "(harmonics-cli track's bytes), computed on a Dask cluster.")
    parser.add_argument("inputs", nargs="+", metavar="FILES_OR_FOLDERS",
                        help="sound files, and folders searched for sound files (by extension)")
    parser.add_argument("--out", required=True, metavar="DIR", help="where the CSVs go (made if missing)")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a Dask scheduler, e.g. tcp://HOST:8786 (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1, metavar="N",
                        help="worker processes of the local cluster (default: one per core)")
    parser.add_argument("--hop", type=int, default=640, metavar="H",
                        help="frames from one stretch's start to the next's (default 640)")
    parser.add_argument("--channel", default="1", metavar="C|mix", help="channel 1, 2, ... or mix (default 1)")
    parser.add_argument("--stretches-per-task", type=int, default=DEFAULT_STRETCHES_PER_TASK, metavar="K",
                        help=f"stretches one task computes (default {DEFAULT_STRETCHES_PER_TASK})")
    arguments = parser.parse_args(argv)
    if arguments.channel != "mix":
        if not arguments.channel.isdigit() or int(arguments.channel) < 1:
            parser.error(f"--channel is 1, 2, ... or mix, not \"{arguments.channel}\"")
        arguments.channel = int(arguments.channel)
    for option, value in (("--hop", arguments.hop), ("--workers", arguments.workers),
                          ("--stretches-per-task", arguments.stretches_per_task)):
        if value < 1:
            parser.error(f"{option} is a whole number above 0, not {value}")
    return arguments


def main(argv=None):
    arguments = parse(argv)
    output_names(arguments.inputs)  # a usage error shows before a cluster is started
    # SIGTERM ends the batch as Ctrl+C does: the temporaries go, the complete CSVs stay.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        client, cluster = connect(arguments.scheduler, arguments.workers)
        try:
            return run(arguments, client)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
    except KeyboardInterrupt:
        print("\nharmonics.batch: interrupted; a rerun skips the complete CSVs", file=sys.stderr)
        return 130


if __name__ == "__main__":
    sys.exit(main())
