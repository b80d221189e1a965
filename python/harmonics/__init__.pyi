import os
from typing import Iterable, Literal, Optional, Union

import numpy as np
import numpy.typing as npt

SAMPLE_COUNT: int
HIGHEST_HARMONIC: int
NO_COUNT: int
DEFAULT_RATE: int
TERM_DTYPE: np.dtype
SWEEP_DTYPE: np.dtype
TRACK_DTYPE: np.dtype

Channel = Union[int, Literal["mix"]]
OrderName = Literal["harmonic", "amplitude"]
PathLike = Union[str, os.PathLike]

class SoundError(OSError): ...

class Stretch:
    @property
    def samples(self) -> npt.NDArray[np.int16]: ...
    @property
    def path(self) -> os.PathLike: ...
    @property
    def format(self) -> str: ...
    @property
    def rate(self) -> int: ...
    @property
    def channels(self) -> int: ...
    @property
    def frames(self) -> int: ...
    @property
    def start(self) -> int: ...
    @property
    def channel(self) -> Channel: ...

class Decomposition:
    def __init__(self, samples: npt.ArrayLike, rate: int = ..., mute: Iterable[int] = ..., solo: Iterable[int] = ...) -> None: ...
    @property
    def rate(self) -> int: ...
    @property
    def source(self) -> npt.NDArray[np.int16]: ...
    @property
    def muted(self) -> list[int]: ...
    @property
    def soloed(self) -> list[int]: ...
    def tables(self, order: OrderName = "harmonic") -> np.ndarray: ...
    @property
    def by_harmonic(self) -> np.ndarray: ...
    @property
    def by_amplitude(self) -> np.ndarray: ...
    @property
    def sweep(self) -> np.ndarray: ...
    def rebuild(self, n: int, order: OrderName = "harmonic") -> npt.NDArray[np.int16]: ...

class Track(np.ndarray):
    rate: int
    def to_csv(self) -> str: ...
    def to_pandas(self) -> "pandas.DataFrame": ...  # type: ignore[name-defined]

def read(path: PathLike, start: int = 0, channel: Channel = 1) -> Stretch: ...
def wave(
    name: Literal["sine", "cosine", "square", "sawtooth", "triangle", "noise"],
    *,
    cycles: Optional[float] = None,
    amplitude: Optional[int] = None,
    phase: Optional[float] = None,
    duty: Optional[float] = None,
    seed: Optional[int] = None,
) -> npt.NDArray[np.int16]: ...
def decompose(
    samples: Union[Stretch, npt.ArrayLike],
    rate: Optional[int] = None,
    mute: Iterable[int] = (),
    solo: Iterable[int] = (),
) -> Decomposition: ...
def track(
    path: PathLike,
    hop: int = 640,
    start: int = 0,
    stop: Optional[int] = None,
    channel: Channel = 1,
    threads: Optional[int] = None,
) -> Track: ...
