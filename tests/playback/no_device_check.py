#!/usr/bin/python3
"""Checks that a player with nothing to play on says why, in one line.

    no_device_check.py WITH_PULSE_SH -- COMMAND...

COMMAND (which should try to play) runs twice: with no sound server to reach,
and under WITH_PULSE_SH with a server that has no sink. Each time it must exit
with status 1, write exactly one line to stderr, the player's message for that
case, and nothing to stdout.
"""

import os
import subprocess
import sys
import tempfile

NO_SERVER = "the sound server is not running: nothing can be played"
NO_DEVICE = "no audio output device: nothing can be played"
TIMEOUT_SECONDS = 60


def run(command, env):
    result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=TIMEOUT_SECONDS)
    return result.returncode, result.stderr.splitlines(), result.stdout


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    with_pulse = sys.argv[1]
    command = sys.argv[3:]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        config = os.path.join(folder, "client.conf")
        with open(config, "w") as f:
            f.write("autospawn = no\n")
        nowhere = dict(os.environ, XDG_RUNTIME_DIR=folder, PULSE_CLIENTCONFIG=config,
                       PULSE_SERVER="unix:" + os.path.join(folder, "no-such-socket"))
        sinkless = dict(os.environ, WITH_PULSE_NULL_SINK="no")
        rows = [("no sound server", command, nowhere, NO_SERVER),
                ("a sound server without a sink", [with_pulse] + command, sinkless, NO_DEVICE)]
        for name, argv, env, message in rows:
            status, lines, out = run(argv, env)
            print(f"{name}: status {status}, stderr {lines}, stdout {out!r}")
            if status != 1:
                failures.append(f"{name}: exit status {status}, expected 1")
            if len(lines) != 1 or not lines[0].endswith(message):
                failures.append(f"{name}: stderr should be one line ending in {message!r}")
            if out:
                failures.append(f"{name}: nothing should be written to stdout")
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
