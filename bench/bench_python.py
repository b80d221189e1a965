#!/usr/bin/python3
"""The Python package beside harmonics-cli's core, and the Dask batch: prints
medians of REPEAT runs.

- decompose: harmonics.decompose of the demo sound's stretch at 0.5 s, per call,
  beside bench_sweep's Decompose (the core's call that the CLI makes per stretch);
- track: harmonics.track(threads=1) of a 1-minute WAV beside `harmonics-cli
  track --threads 1` of it (the process's wall time, start-up included), per stretch;
- batch: harmonics.batch on a local cluster of 1 and of 2 worker processes, both
  clusters started before the clock runs and their runs taken in turns, over 4
  files of 30 s;
- the scheduler's overhead per task: tasks that do nothing, on 2 workers.

usage: PYTHONPATH=build/python bench/bench_python.py BUILD_DIR [REPEAT]
"""

import argparse
import contextlib
import io
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

import harmonics
import harmonics.batch
from distributed import Client, LocalCluster

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "python"))
os.environ.setdefault("HARMONICS_CLI", "")
os.environ.setdefault("HARMONICS_DEMO", "")
import support  # noqa: E402

DEMO = os.path.join(os.path.dirname(__file__), "..", "assets", "1.wav")
NOOP_TASKS = 2000


def median_of(repeat, measure):
    return statistics.median(measure() for _ in range(repeat))


def decompose_seconds(repeat):
    """CPU seconds per call: the machine is shared, and CPU time is what a neighbour disturbs least."""
    samples = harmonics.read(DEMO, start=22050).samples
    harmonics.decompose(samples)  # the angle table, once
    calls = 300
    return median_of(repeat, lambda: timeit.Timer(lambda: harmonics.decompose(samples),
                                                   timer=time.process_time).timeit(number=calls) / calls)


def core_decompose_seconds(build, repeat):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", "bench_sweep"), "--benchmark_filter=^Decompose$",
                        f"--benchmark_repetitions={repeat}", f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json"], stdout=subprocess.DEVNULL, check=True)
        runs = [b for b in json.load(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return statistics.median(b["cpu_time"] for b in runs) / 1e3  # milliseconds


def track_seconds(build, path, repeat):
    cli = os.path.join(build, "cli", "harmonics-cli")

    def module():
        start = time.perf_counter(), time.process_time()
        harmonics.track(path, threads=1)
        return time.perf_counter() - start[0], time.process_time() - start[1]

    def children_cpu():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime

    def program():
        start = time.perf_counter(), children_cpu()
        subprocess.run([cli, "track", path, "--threads", "1"], stdout=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start[0], children_cpu() - start[1]

    def medians(measure):
        runs = [measure() for _ in range(repeat)]
        return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)

    return medians(module), medians(program)


def batch_seconds(folder, repeat):
    """(1 worker, 2 workers): medians of runs taken in turns, so that a neighbour's load falls on both."""
    with contextlib.ExitStack() as stack:
        clients = {}
        for workers in (1, 2):
            cluster = stack.enter_context(LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                                       dashboard_address=None))
            clients[workers] = stack.enter_context(Client(cluster))
            clients[workers].wait_for_workers(workers)

        def once(client):
            with tempfile.TemporaryDirectory() as out:
                arguments = harmonics.batch.parse(["--out", out, folder])
                start = time.perf_counter()
                with contextlib.redirect_stderr(io.StringIO()):
                    status = harmonics.batch.run(arguments, client)
                assert status == 0
                return time.perf_counter() - start

        times = {workers: [] for workers in clients}
        for workers, client in clients.items():
            once(client)  # every worker has imported the package
        for _ in range(repeat):
            for workers, client in clients.items():
                times[workers].append(once(client))
        return statistics.median(times[1]), statistics.median(times[2])


def task_overhead_seconds(repeat):
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        client.wait_for_workers(2)

        def once():
            start = time.perf_counter()
            client.gather(client.map(int, range(NOOP_TASKS), pure=False))
            return (time.perf_counter() - start) / NOOP_TASKS

        once()
        return median_of(repeat, once)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("repeat", type=int, nargs="?", default=5)
    arguments = parser.parse_args()
    repeat = arguments.repeat

    module = decompose_seconds(repeat)
    core = core_decompose_seconds(arguments.build, repeat)
    print(f"decompose, CPU time per stretch: module {module * 1e3:.3f} ms, core (bench_sweep) {core * 1e3:.3f} ms: "
          f"{(module / core - 1) * 100:+.1f} %")

    with tempfile.TemporaryDirectory() as folder:
        minute = support.write_wav(os.path.join(folder, "minute.wav"), 60)
        stretches = len(harmonics.track(minute, hop=640, threads=1))
        module, program = track_seconds(arguments.build, minute, repeat)
        for kind, index in (("wall", 0), ("CPU", 1)):
            print(f"track of 1 minute ({stretches} stretches), one thread, {kind} time per stretch: module "
                  f"{module[index] / stretches * 1e3:.4f} ms, harmonics-cli {program[index] / stretches * 1e3:.4f} "
                  f"ms: {(module[index] / program[index] - 1) * 100:+.1f} %")

        inputs = os.path.join(folder, "inputs")
        os.makedirs(inputs)
        for number in range(4):
            support.write_wav(os.path.join(inputs, f"{number}.wav"), 30, seed=number)
        one, two = batch_seconds(inputs, repeat)
        print(f"batch of 4 x 30 s on a local cluster: 1 worker {one:.2f} s, 2 workers {two:.2f} s: "
              f"{one / two:.2f}x")

    print(f"scheduler overhead per task (2 local workers, {NOOP_TASKS} empty tasks): "
          f"{task_overhead_seconds(repeat) * 1e3:.3f} ms")


if __name__ == "__main__":
    main()
