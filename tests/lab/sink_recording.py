"""What the lab's sound end-to-end scripts share: the sound file they give the
lab, and the lab run while a recorder listens to the private null sink's
monitor (with_pulse.sh), quit through its own shortcut at the end."""

import contextlib
import functools
import os
import struct
import sys
import wave

import pyatspi

import atspi_support

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "playback"))
import loop_check  # noqa: E402  the recorder

SILENCE_SECONDS = 0.1  # heard after Stop, before quitting

wait_for = functools.partial(atspi_support.wait_for, poll=0.02)


def write_mono_wav(path, samples, rate):
    """samples as a mono 16-bit WAV."""
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def enabled(accessible):
    return accessible.getState().contains(pyatspi.STATE_SENSITIVE)


@contextlib.contextmanager
def recorded_lab(start_lab, rate):
    """Records the sink's monitor at rate and, once it delivers, starts the lab
    with start_lab(); yields (lab, recorder). Afterwards the lab is quit, which
    must end it with status 0, and the recorder stopped."""
    recorder = loop_check.Recorder("null.monitor", rate)
    lab = None
    try:
        wait_for("the monitor to deliver", recorder.has_data)
        lab = start_lab()
        yield lab, recorder
    finally:
        status = lab.quit() if lab else 0
        recorder.stop()
    assert status == 0, f"harmonics-lab quit with status {status}"


def stop_until_silent(play, stop, recorder, rate):
    """Stop, the actions back to stopped, and silence heard at the sink: quitting
    before the fade-out has played cuts off what the server still holds."""
    stop.queryAction().doAction(0)
    wait_for("the actions back to stopped", lambda: enabled(play) and not enabled(stop))
    wait_for("silence at the sink", lambda: loop_check.trailing_silence(recorder.samples())
             >= SILENCE_SECONDS * rate)
