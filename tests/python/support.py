"""What the Python tests share: harmonics-cli, the demo sound, sound files made on
the spot, and CSV written from the module's arrays by this file's own rules."""

import os
import subprocess
import tempfile
import wave as wavefile

import numpy as np

CLI = os.environ["HARMONICS_CLI"]
DEMO = os.environ["HARMONICS_DEMO"]


def run_cli(*args):
    """(status, stdout, stderr) of harmonics-cli ARGS."""
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def cli_output(*args):
    status, out, err = run_cli(*args)
    if status != 0:
        raise AssertionError(f"harmonics-cli {' '.join(map(str, args))} exited with {status}: {err}")
    return out


def cli_message(*args):
    """The reason harmonics-cli gives on its first line of stderr, without its 'harmonics-cli[ COMMAND]: '."""
    status, out, err = run_cli(*args)
    if status == 0:
        raise AssertionError(f"harmonics-cli {' '.join(map(str, args))} succeeded")
    return err.splitlines()[0].split(": ", 1)[1]


def write_wav(path, seconds, rate=44100, channels=2, seed=1):
    """A 16-bit WAV of a gliding tone in noise, different in each channel."""
    frames = int(seconds * rate)
    t = np.arange(frames) / rate
    generator = np.random.default_rng(seed)
    columns = []
    for channel in range(channels):
        tone = 9000 * np.sin(2 * np.pi * (150 + 40 * channel + 30 * t) * t)
        columns.append(tone + generator.normal(0, 800, frames))
    samples = np.clip(np.rint(np.stack(columns, axis=1)), -32768, 32767).astype("<i2")
    with wavefile.open(str(path), "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(samples.tobytes())
    return path


def temporary_folder():
    return tempfile.TemporaryDirectory(prefix="harmonics-python-")


# The shortest decimal that reads back to the same float or double, in the
# shorter of the fixed and the scientific form (fixed on a tie), as C++'s
# std::to_chars writes it: the digits are NumPy's own shortest ones, and a whole
# number in the fixed form is written exactly (415015328, not 415015330).
def shortest(value):
    text = np.format_float_scientific(value, unique=True, trim="-", exp_digits=2)
    sign = "-" if text.startswith("-") else ""
    mantissa, exponent = text.lstrip("-").split("e")
    digits = mantissa.replace(".", "")
    exponent = int(exponent)
    if digits == "0":
        return sign + "0"
    scientific = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + f"e{exponent:+03d}"
    if exponent >= len(digits) - 1:
        fixed = str(abs(int(value)))
    elif exponent >= 0:
        fixed = digits[: exponent + 1] + "." + digits[exponent + 1 :]
    else:
        fixed = "0." + "0" * (-exponent - 1) + digits
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


def cell_text(value, empty_when_zero=False):
    if isinstance(value, np.integer):
        return "" if empty_when_zero and value == 0 else str(int(value))
    return shortest(value)


def csv_of(rows, empty_zero_fields=()):
    """A structured array as CSV: its field names as the header, one line per row."""
    names = rows.dtype.names
    lines = [",".join(names)]
    for row in rows:
        lines.append(",".join(cell_text(row[name], name in empty_zero_fields) for name in names))
    return "\n".join(lines) + "\n"
