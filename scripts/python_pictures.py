#!/usr/bin/python3
"""The README's picture of a track, made with the built module and matplotlib:

    PYTHONPATH=build/python /usr/bin/python3 scripts/python_pictures.py [docs/python-track.png]
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import harmonics  # noqa: E402

DEMO = os.path.join(os.path.dirname(__file__), "..", "assets", "1.wav")


def main(out):
    track = harmonics.track(DEMO, hop=160).to_pandas()
    figure, (level, needed) = plt.subplots(2, 1, sharex=True, figsize=(10, 6), dpi=100)
    level.plot(track["seconds"], track["rms"], label="RMS of the stretch")
    level.plot(track["seconds"], track["loudest_amplitude"], label="amplitude of the loudest harmonic")
    level.set_ylabel("16-bit units")
    level.legend(loc="lower center")
    for column, label in (("n_10pct_harmonic", "by harmonic"), ("n_10pct_amplitude", "loudest first")):
        needed.plot(track["seconds"], track[column], label=label)
    needed.set_ylabel("N for an RMS error\nwithin 10 % of the RMS")
    needed.set_xlabel("seconds (stretches of 640 frames every 160)")
    needed.legend(loc="upper left")
    figure.suptitle("harmonics.track('1.wav', hop=160)")
    figure.tight_layout()
    figure.savefig(out)
    print(f"Wrote {out}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "docs",
                                                              "python-track.png"))
