"""The module `harmonics` against harmonics-cli: every table, sweep, rebuild and
track it gives, written as CSV here, is the CLI's output byte for byte; its errors
carry the CLI's messages; its long work leaves the GIL to other threads."""

import inspect
import os
import re
import sys
import threading
import time
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import support  # noqa: E402

import harmonics  # noqa: E402

TRACK_COUNT_FIELDS = ("n_10pct_harmonic", "n_10pct_amplitude", "n_1pct_harmonic", "n_1pct_amplitude")

# Each source as the module makes it and as the CLI names it.
SOURCES = [
    ("demo at 0.5 s", lambda: harmonics.read(support.DEMO, start=22050), [support.DEMO, "--start", 22050]),
    ("demo mix", lambda: harmonics.read(support.DEMO, start=1000, channel="mix"),
     [support.DEMO, "--start", 1000, "--channel", "mix"]),
    ("square", lambda: harmonics.wave("square", cycles=1), ["--wave", "square", "--cycles", 1]),
    ("sawtooth", lambda: harmonics.wave("sawtooth", cycles=2.5, amplitude=30000, phase=45),
     ["--wave", "sawtooth", "--cycles", 2.5, "--amplitude", 30000, "--phase", 45]),
    ("noise", lambda: harmonics.wave("noise", seed=7), ["--wave", "noise", "--seed", 7]),
]

SWITCHES = [
    ({}, []),
    ({"mute": range(2, 321, 2)}, ["--mute", "2-320/2"]),
    ({"solo": [0, 1, 3, 5], "mute": [3]}, ["--solo", "0,1,3,5", "--mute", "3"]),
]


def rebuild_csv(source, rebuilt):
    lines = ["position,source,rebuilt"]
    lines += [f"{j + 1},{s},{r}" for j, (s, r) in enumerate(zip(source, rebuilt))]
    return "\n".join(lines) + "\n"


class Tables(unittest.TestCase):
    def test_tables_sweep_and_rebuild_equal_the_cli(self):
        for name, make, cli_source in SOURCES:
            source = make()
            for switches, cli_switches in SWITCHES:
                parts = harmonics.decompose(source, **switches)
                with self.subTest(source=name, switches=cli_switches):
                    for order in ("harmonic", "amplitude"):
                        if not switches:  # tables take no switches
                            self.assertEqual(support.csv_of(parts.tables(order)),
                                             support.cli_output("tables", *cli_source, "--order", order))
                        self.assertEqual(
                            rebuild_csv(parts.source, parts.rebuild(12, order)),
                            support.cli_output("rebuild", *cli_source, "-n", 12, "--order", order, *cli_switches))
                    self.assertEqual(support.csv_of(parts.sweep),
                                     support.cli_output("sweep", *cli_source, *cli_switches))

    def test_both_orders_hold_the_same_entries(self):
        parts = harmonics.decompose(harmonics.read(support.DEMO, start=22050))
        fields = [name for name in harmonics.TERM_DTYPE.names if name != "entry"]
        np.testing.assert_array_equal(np.sort(parts.by_harmonic, order="harmonic")[fields],
                                      np.sort(parts.by_amplitude, order="harmonic")[fields])
        self.assertEqual(list(parts.by_harmonic["harmonic"]), list(range(321)))
        amplitudes = parts.by_amplitude["amplitude"][1:]
        self.assertTrue(np.all(amplitudes[:-1] >= amplitudes[1:]))

    def test_read_gives_the_file_facts(self):
        stretch = harmonics.read(support.DEMO, start=100, channel=2)
        self.assertEqual((stretch.rate, stretch.channels, stretch.frames, stretch.start, stretch.channel),
                         (44100, 2, 44100, 100, 2))
        self.assertEqual(stretch.format, "WAV (Microsoft), Signed 16 bit PCM")
        self.assertEqual((stretch.samples.dtype, stretch.samples.shape), (np.dtype(np.int16), (640,)))
        with support.temporary_folder() as folder:
            path = support.write_wav(os.path.join(folder, "t.wav"), 0.1)
            with open(path, "rb") as f:
                data = np.frombuffer(f.read()[44:], dtype="<i2").reshape(-1, 2)
            np.testing.assert_array_equal(harmonics.read(path, start=7, channel=2).samples, data[7:647, 1])

    def test_samples_from_numpy_and_lists(self):
        samples = harmonics.wave("triangle", cycles=3)
        expected = harmonics.decompose(samples).sweep
        for given in (list(map(int, samples)), samples.astype(np.int64), samples.astype(np.int32)):
            np.testing.assert_array_equal(harmonics.decompose(given).sweep, expected)
        for bad, error in ((samples[:639], ValueError), (samples.astype(float), TypeError),
                           (np.full(640, 40000), ValueError), (samples.reshape(2, 320), ValueError)):
            with self.subTest(bad=bad.dtype.name + str(bad.shape)):
                self.assertRaises(error, harmonics.decompose, bad)


class Track(unittest.TestCase):
    CASES = [
        ({}, []),
        ({"hop": 160, "start": 1000, "stop": 30000, "channel": "mix"},
         ["--hop", 160, "--from", 1000, "--to", 30000, "--channel", "mix"]),
        ({"hop": 1280, "start": 22050, "channel": 2, "threads": 1},
         ["--hop", 1280, "--from", 22050, "--channel", 2, "--threads", 1]),
    ]

    def test_track_equals_the_cli(self):
        with support.temporary_folder() as folder:
            long = support.write_wav(os.path.join(folder, "long.wav"), 6)
            files = [(support.DEMO, case) for case in self.CASES] + [(long, ({"threads": 2}, []))]
            for path, (options, cli_options) in files:
                with self.subTest(path=os.path.basename(path), options=options):
                    track = harmonics.track(path, **options)
                    expected = support.cli_output("track", path, *cli_options)
                    self.assertEqual(support.csv_of(track, TRACK_COUNT_FIELDS), expected)
                    self.assertEqual(track.to_csv(), expected)

    def test_fields_and_pandas(self):
        track = harmonics.track(support.DEMO, hop=6400)
        self.assertEqual(track.dtype.names, tuple(support.cli_output("track", support.DEMO, "--to", 0 + 640)
                                                  .splitlines()[0].split(",")))
        self.assertEqual(list(track["start"]), list(range(0, 44100 - 639, 6400)))
        self.assertEqual(track.rate, 44100)
        frame = track.to_pandas()
        self.assertEqual(list(frame.columns), list(track.dtype.names))
        np.testing.assert_array_equal(frame["rms"].to_numpy(), track["rms"])
        self.assertEqual(str(frame["n_1pct_harmonic"].dtype), "Int16")

    def test_rows_without_an_n_are_empty(self):
        # Noise of amplitude 2: each term's rounding alone is more than 10 % of its RMS, so no N is.
        with support.temporary_folder() as folder:
            path = os.path.join(folder, "faint.wav")
            support.cli_output("sound", "--wave", "noise", "--amplitude", 2, "-n", 1, "--source", "--seconds", 0.1,
                               "--out", path)
            track = harmonics.track(path)
            expected = support.cli_output("track", path)
            self.assertIn(",,", expected)
            self.assertTrue(np.any(track["n_1pct_harmonic"] == harmonics.NO_COUNT))
            self.assertEqual(support.csv_of(track, TRACK_COUNT_FIELDS), expected)
            self.assertTrue(track.to_pandas()["n_1pct_harmonic"].isna().any())

    def test_the_gil_is_free_while_a_track_runs(self):
        with support.temporary_folder() as folder:
            path = support.write_wav(os.path.join(folder, "long.wav"), 60, channels=1)
            window = {}

            def run():
                window["from"] = time.perf_counter()
                harmonics.track(path, threads=1)
                window["to"] = time.perf_counter()

            worker = threading.Thread(target=run)
            beats = []
            worker.start()
            while worker.is_alive():
                beats.append(time.perf_counter())
            worker.join()
            # With the GIL held, this thread could not run at all in the middle of the call.
            middle = (window["from"] + (window["to"] - window["from"]) / 4,
                      window["to"] - (window["to"] - window["from"]) / 4)
            self.assertTrue(any(middle[0] <= beat <= middle[1] for beat in beats),
                            f"no beat of the main thread in {middle}")


class Errors(unittest.TestCase):
    def test_errors_carry_the_cli_messages(self):
        with support.temporary_folder() as folder:
            broken = os.path.join(folder, "broken.wav")
            with open(broken, "w") as f:
                f.write("not a sound\n")
            missing = os.path.join(folder, "missing.wav")
            cases = [
                (lambda: harmonics.read(missing), harmonics.SoundError, ["tables", missing]),
                (lambda: harmonics.read(broken), harmonics.SoundError, ["tables", broken]),
                (lambda: harmonics.read(support.DEMO, channel=3), harmonics.SoundError,
                 ["tables", support.DEMO, "--channel", 3]),
                (lambda: harmonics.read(support.DEMO, start=44000), harmonics.SoundError,
                 ["tables", support.DEMO, "--start", 44000]),
                (lambda: harmonics.track(broken), harmonics.SoundError, ["track", broken]),
                (lambda: harmonics.track(support.DEMO, stop=50000), harmonics.SoundError,
                 ["track", support.DEMO, "--to", 50000]),
                (lambda: harmonics.track(support.DEMO, start=44000), harmonics.SoundError,
                 ["track", support.DEMO, "--from", 44000]),
                (lambda: harmonics.track(support.DEMO, start=1000, stop=1500), ValueError,
                 ["track", support.DEMO, "--from", 1000, "--to", 1500]),
                (lambda: harmonics.track(support.DEMO, channel=3), harmonics.SoundError,
                 ["track", support.DEMO, "--channel", 3]),
            ]
            for call, error, cli_args in cases:
                with self.subTest(cli=cli_args[0] + " " + " ".join(map(str, cli_args[2:]))):
                    with self.assertRaises(error) as raised:
                        call()
                    self.assertEqual(str(raised.exception), support.cli_message(*cli_args))
            self.assertTrue(issubclass(harmonics.SoundError, OSError))

    def test_requests_out_of_range(self):
        parts = harmonics.decompose(harmonics.wave("sine"))
        cases = [
            lambda: harmonics.wave("sine", duty=0.3),
            lambda: harmonics.wave("noise", cycles=2),
            lambda: harmonics.wave("sine", cycles=321),
            lambda: harmonics.wave("sine", amplitude=0),
            lambda: harmonics.wave("hum"),
            lambda: harmonics.read(support.DEMO, channel="left"),
            lambda: harmonics.decompose(harmonics.wave("sine"), mute=[321]),
            lambda: parts.rebuild(0),
            lambda: parts.tables("loudness"),
            lambda: harmonics.track(support.DEMO, hop=0),
            lambda: harmonics.track(support.DEMO, threads=0),
        ]
        for index, call in enumerate(cases):
            with self.subTest(case=index):
                self.assertRaises(ValueError, call)


class Documentation(unittest.TestCase):
    def test_every_parameter_is_explained(self):
        for function in (harmonics.read, harmonics.wave, harmonics.decompose, harmonics.track):
            doc = inspect.getdoc(function)
            try:
                names = list(inspect.signature(function).parameters)
            except ValueError:  # compiled: pybind11 puts the signature on the first line
                names = re.findall(r"[(,]\s*(\w+):", doc.splitlines()[0])
            with self.subTest(function=function.__name__):
                self.assertTrue(names)
                for name in names:
                    self.assertIn(f"\n{name}: ", "\n" + doc)

    def test_stubs_name_what_the_module_has(self):
        with open(os.path.join(os.path.dirname(harmonics.__file__), "__init__.pyi")) as f:
            stubs = f.read()
        for name in harmonics.__all__:
            with self.subTest(name=name):
                self.assertRegex(stubs, rf"\n{name}: " if name.isupper() else rf"(def|class) {name}\b")


if __name__ == "__main__":
    unittest.main(verbosity=2)
