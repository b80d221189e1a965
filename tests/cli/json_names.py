"""harmonics-cli's JSON is valid UTF-8 whatever bytes a file's name holds.

Usage: json_names.py HARMONICS_CLI SOUND

Each name below is a symbolic link to SOUND; `tables LINK --classic --format
json` must give a document that Python's json module takes, with every byte
sequence that is not UTF-8 read as U+FFFD and all else as it was.
"""
import json
import os
import subprocess
import sys
import tempfile

CASES = [
    # name as bytes, the name the JSON must carry
    (b"caf\xc3\xa9.wav", "caf\u00e9.wav"),                # valid two-byte UTF-8 stays
    (b"\xf0\x9f\x8e\xb5.wav", "\U0001f3b5.wav"),          # valid four-byte UTF-8 stays
    (b"\xff\xfe.wav", "\ufffd\ufffd.wav"),                # bytes no UTF-8 starts with
    (b"latin1-\xe9t\xe9.wav", "latin1-\ufffdt\ufffd.wav"),  # Latin-1 é: a lead byte cut short
    (b"cut-\xe2\x82.wav", "cut-\ufffd.wav"),              # a three-byte character missing its end: one U+FFFD
    (b"surrogate-\xed\xa0\x80.wav", "surrogate-\ufffd\ufffd\ufffd.wav"),  # encoded surrogates are not UTF-8
    (b"overlong-\xc0\xaf.wav", "overlong-\ufffd\ufffd.wav"),
    (b"quote\".wav", "quote\".wav"),                       # escaping still applies
]


def main():
    cli, sound = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for raw, expected in CASES:
            link = os.path.join(os.fsencode(folder), raw)
            os.symlink(sound, link)
            run = subprocess.run([cli, b"tables", link, b"--classic", b"--format", b"json"],
                                 capture_output=True, timeout=60)
            if run.returncode != 0:
                failures.append(f"{raw!r}: exit {run.returncode}: {run.stderr!r}")
                continue
            try:
                document = json.loads(run.stdout)  # bytes: decoded as strict UTF-8
            except ValueError as error:
                failures.append(f"{raw!r}: not valid JSON in UTF-8: {error}")
                continue
            name = document["file"]["name"]
            if name != expected:
                failures.append(f"{raw!r}: name {name!r}, expected {expected!r}")
            if not document["file"]["path"].endswith(expected):
                failures.append(f"{raw!r}: path {document['file']['path']!r}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} names right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
