"""python3 -m harmonics.batch on a real Dask scheduler and two workers on
127.0.0.1: a folder of files gives harmonics-cli's CSVs, a worker killed in the
middle changes nothing, and a rerun after an interruption skips what is complete."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import support  # noqa: E402

from distributed import Client  # noqa: E402

PYTHON = sys.executable
STARTUP_SECONDS = 120
BATCH_SECONDS = 300
STRETCHES_PER_TASK = 200


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Cluster:
    """dask-scheduler and its workers, each a process of its own."""

    def __init__(self, workers):
        self.address = f"tcp://127.0.0.1:{free_port()}"
        self.processes = []
        self.scheduler = self.start("dask-scheduler", "--host", "127.0.0.1", "--port", self.address.rsplit(":", 1)[1],
                                    "--no-dashboard")
        self.client = None
        try:
            self.client = Client(self.address, timeout=STARTUP_SECONDS)
            self.workers = [self.start_worker() for _ in range(workers)]
            self.client.wait_for_workers(workers, timeout=STARTUP_SECONDS)
        except BaseException:
            self.close()
            raise

    def start(self, program, *args):
        process = subprocess.Popen([shutil.which(program), *args], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=os.environ.copy())
        self.processes.append(process)
        return process

    def start_worker(self):
        # No nanny: a killed worker stays dead, and its work has to go elsewhere.
        return self.start("dask-worker", self.address, "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny",
                          "--no-dashboard")

    def worker_count(self):
        return len(self.client.scheduler_info()["workers"])

    def close(self):
        if self.client is not None:
            self.client.close()
        for process in reversed(self.processes):
            stop(process)


class Batch:
    """The batch as a process, its progress read line by line as it comes."""

    def __init__(self, out, inputs, scheduler):
        self.process = subprocess.Popen(
            [PYTHON, "-m", "harmonics.batch", "--scheduler", scheduler, "--out", out,
             "--stretches-per-task", str(STRETCHES_PER_TASK), *inputs],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []

    def wait_for_line(self, condition):
        """Reads until a line satisfies condition; False when the batch ends first."""
        for line in self.process.stdout:
            self.lines.append(line)
            if condition(line):
                return True
        return False

    def finish(self):
        try:
            rest, _ = self.process.communicate(timeout=BATCH_SECONDS)
        finally:
            stop(self.process)
        self.lines += rest.splitlines(keepends=True)
        return self.process.returncode, "".join(self.lines)


def stretches_done(line):
    match = re.search(r"stretches (\d+)/", line)
    return int(match.group(1)) if match else 0


class BatchOnACluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = support.temporary_folder()
        root = cls.folder.name
        cls.inputs = os.path.join(root, "inputs")
        os.makedirs(os.path.join(cls.inputs, "more"))
        shutil.copy(support.DEMO, os.path.join(cls.inputs, "demo.wav"))
        support.cli_output("sound", "--wave", "sawtooth", "--cycles", 3, "-n", 40, "--seconds", 3, "--out",
                           os.path.join(cls.inputs, "tone.flac"))
        support.write_wav(os.path.join(cls.inputs, "more", "long.wav"), 40)
        with open(os.path.join(cls.inputs, "broken.wav"), "w") as f:
            f.write("RIFF, but no sound\n")
        with open(os.path.join(cls.inputs, "notes.txt"), "w") as f:
            f.write("not an input\n")
        cls.expected = {name: support.cli_output("track", os.path.join(cls.inputs, name[: -len(".csv")]))
                        for name in ("demo.wav.csv", "tone.flac.csv", os.path.join("more", "long.wav.csv"))}
        cls.broken_reason = support.cli_message("track", os.path.join(cls.inputs, "broken.wav"))
        cls.cluster = Cluster(workers=2)

    @classmethod
    def tearDownClass(cls):
        cls.cluster.close()
        cls.folder.cleanup()

    def setUp(self):
        if self.cluster.worker_count() < 2:  # a test before killed one
            self.cluster.start_worker()
            self.cluster.client.wait_for_workers(2, timeout=STARTUP_SECONDS)

    def out_folder(self, name):
        return os.path.join(self.folder.name, name)

    def outputs(self, out):
        found = {}
        for folder, _, files in os.walk(out):
            for name in files:
                path = os.path.join(folder, name)
                with open(path) as f:
                    found[os.path.relpath(path, out)] = f.read()
        return found

    def assert_complete(self, out, status, log):
        self.assertEqual(status, 1, log)  # the broken file
        self.assertIn(f"harmonics.batch: {self.broken_reason}\n", log)
        found = self.outputs(out)
        self.assertEqual(sorted(found), sorted(self.expected), log)  # nothing for broken.wav, no temporaries
        for name, text in self.expected.items():
            self.assertEqual(found[name], text, name)

    def test_a_folder_gives_the_cli_csvs_though_a_worker_dies(self):
        out = self.out_folder("killed")
        batch = Batch(out, [self.inputs], self.cluster.address)
        under_way = batch.wait_for_line(lambda line: stretches_done(line) > 0)
        self.assertTrue(under_way, "".join(batch.lines))
        self.assertFalse(os.path.exists(os.path.join(out, "more", "long.wav.csv")), "the batch ended too soon")
        victim = self.cluster.workers.pop()
        victim.kill()
        victim.wait()
        status, log = batch.finish()
        self.assert_complete(out, status, log)
        self.assertEqual(self.cluster.worker_count(), 1)
        self.assertRegex(log, r"files 3/4, 1 failed, stretches (\d+)/\1, ")

    def test_a_rerun_after_an_interruption_skips_what_is_complete(self):
        out = self.out_folder("interrupted")
        batch = Batch(out, [self.inputs], self.cluster.address)
        self.assertTrue(batch.wait_for_line(lambda line: re.search(r"files [1-9]", line)), "".join(batch.lines))
        batch.process.send_signal(signal.SIGTERM)
        status, log = batch.finish()
        self.assertEqual(status, 130, log)
        first = self.outputs(out)
        self.assertTrue(first, log)
        self.assertNotIn(os.path.join("more", "long.wav.csv"), first, "the batch ended before the interruption")
        kept = {}
        for name, text in first.items():
            self.assertEqual(text, self.expected[name], name)  # whole, and no temporary left behind
            kept[name] = os.stat(os.path.join(out, name)).st_mtime_ns

        rerun = Batch(out, [self.inputs], self.cluster.address)
        status, log = rerun.finish()
        self.assert_complete(out, status, log)
        self.assertIn(f"skipping {len(first)} of 4 inputs: their CSVs are complete", log)
        for name, mtime in kept.items():
            self.assertEqual(os.stat(os.path.join(out, name)).st_mtime_ns, mtime, name)

    def test_a_local_cluster_without_a_scheduler(self):
        out = self.out_folder("local")
        done = subprocess.run([PYTHON, "-m", "harmonics.batch", "--workers", "1", "--out", out,
                               os.path.join(self.inputs, "demo.wav"), os.path.join(self.inputs, "tone.flac")],
                              capture_output=True, text=True, timeout=BATCH_SECONDS)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.outputs(out), {name: self.expected[name] for name in ("demo.wav.csv", "tone.flac.csv")})
        self.assertIn("wrote 2 CSVs", done.stderr)

    def test_two_inputs_for_one_csv_are_refused_before_any_work(self):
        out = self.out_folder("clash")
        done = subprocess.run([PYTHON, "-m", "harmonics.batch", "--out", out, os.path.join(self.inputs, "demo.wav"),
                               os.path.join(self.inputs, "more", "..", "demo.wav")],
                              capture_output=True, text=True, timeout=BATCH_SECONDS)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertIn("would both be written to demo.wav.csv", done.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main(verbosity=2)
