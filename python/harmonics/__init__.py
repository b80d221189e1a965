"""How a sound is made of sinusoids, from Python: the numbers of harmonics-cli as NumPy arrays.

    >>> import harmonics
    >>> stretch = harmonics.read("1.wav", start=22050)
    >>> parts = harmonics.decompose(stretch)
    >>> parts.by_amplitude[:4]["harmonic"]          # the loudest first
    >>> parts.rebuild(12, order="amplitude")          # 640 int16
    >>> track = harmonics.track("1.wav", hop=1280)    # one row per stretch
    >>> track.to_pandas()

Every number equals harmonics-cli's bit for bit: the analysis is the same
compiled core. Errors are exceptions carrying harmonics-cli's messages:
SoundError (an OSError) for a file that cannot be used, ValueError for a
request that makes no sense. Long work runs without the GIL.
"""

import numpy as _np

from . import _harmonics
from ._harmonics import (
    HIGHEST_HARMONIC,
    NO_COUNT,
    SAMPLE_COUNT,
    SWEEP_DTYPE,
    TERM_DTYPE,
    TRACK_DTYPE,
    Decomposition,
    SoundError,
    Stretch,
    read,
    wave,
)

__all__ = [
    "HIGHEST_HARMONIC", "NO_COUNT", "SAMPLE_COUNT", "SWEEP_DTYPE", "TERM_DTYPE", "TRACK_DTYPE",
    "Decomposition", "SoundError", "Stretch", "Track", "decompose", "read", "track", "wave",
]

# Named as users import them, not as the compiled part calls itself.
for _type in (Decomposition, SoundError, Stretch):
    _type.__module__ = __name__

DEFAULT_RATE = 44100
_COUNT_COLUMNS = ("n_10pct_harmonic", "n_10pct_amplitude", "n_1pct_harmonic", "n_1pct_amplitude")


def decompose(samples, rate=None, mute=(), solo=()):
    """Takes 640 samples apart: the tables in both orders, any rebuild and the sweep.

    samples: a Stretch from read(), or 640 integers in 16 bits (any NumPy integer array or list).
    rate: frames a second, for the frequencies of the tables (default: the Stretch's, else 44100).
    mute: harmonics 0..320 (0 the mean term) left out of every rebuild and the sweep.
    solo: harmonics 0..320 rebuilt alone: with any solo only soloed ones are used, whatever N is
        (one both muted and soloed stays out). The tables are the same with or without switches.

    Returns a Decomposition: .tables(order), .by_harmonic, .by_amplitude, .sweep, .rebuild(n, order).
    """
    if isinstance(samples, Stretch):
        rate = samples.rate if rate is None else rate
        samples = samples.samples
    return Decomposition(_np.asarray(samples), DEFAULT_RATE if rate is None else rate, list(mute), list(solo))


class Track(_np.ndarray):
    """The rows of a track: a NumPy structured array with harmonics-cli track's CSV columns.

    Fields: start (int64, the stretch's first frame), seconds (start / rate), rms (sqrt(sum x^2 / 640),
    the mean included), loudest_harmonic (of 1..320, the lowest of equals) and loudest_amplitude, and
    for each order the fewest entries whose rebuild's RMS error is at most 10 % and 1 % of rms:
    n_10pct_harmonic, n_10pct_amplitude, n_1pct_harmonic, n_1pct_amplitude (int16; 0 where no N is,
    an empty cell in the CSV). .rate is the file's rate.
    """

    def __new__(cls, rows, rate):
        track = _np.asarray(rows).view(cls)
        track.rate = rate
        return track

    def __array_finalize__(self, obj):
        self.rate = getattr(obj, "rate", None)

    def to_csv(self):
        """The rows as `harmonics-cli track` prints them, header first: the same bytes."""
        return _harmonics._track_csv(_np.ascontiguousarray(self.view(_np.ndarray)), self.rate, True)

    def to_pandas(self):
        """A pandas DataFrame of the rows (pandas must be installed); the N columns are nullable
        integers, <NA> where no N is."""
        import pandas

        frame = pandas.DataFrame(self.view(_np.ndarray))
        for column in _COUNT_COLUMNS:
            frame[column] = frame[column].astype("Int16").mask(frame[column] == NO_COUNT)
        return frame


def track(path, hop=640, start=0, stop=None, channel=1, threads=None):
    """Goes through a file stretch after stretch: one row of figures per stretch of 640 frames.

    path: the sound file (anything libsndfile reads).
    hop: frames from one stretch's start to the next's (default 640: stretches side by side).
    start: the first stretch's first frame, counted from 0 (default 0).
    stop: no stretch reaches frame `stop` or beyond (default: the file's end). Seconds s become
        frames as harmonics-cli makes them: round(s * rate).
    channel: 1, 2, ... or 'mix' (the channels averaged).
    threads: how many stretches to compute at once (default: one per core). The rows are the same
        for any number.

    Returns a Track, a NumPy structured array with the columns of `harmonics-cli track` (see
    Track), .to_csv() for the CLI's bytes and .to_pandas() for a DataFrame. The file is read
    forward once, a chunk at a time, so memory grows only with the rows (56 bytes each). Raises
    SoundError (an OSError) for a file that cannot be used or a range past its end, ValueError for a
    range that holds no stretch or a parameter out of range; Ctrl+C stops it.
    """
    rows, rate = _harmonics._track(path, hop, start, stop, channel, threads)
    return Track(rows, rate)
