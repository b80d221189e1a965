#!/usr/bin/env python3
"""Every message of a Qt translation file is translated, keeps the source's
placeholders (%1..%99, %n) and its rich-text markup tags.

Usage: check_translations.py FILE.ts
A message lupdate adds for a new string is "unfinished": the lab (and the web
page, which reads the same file) would show it in English among Russian.
"""
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:\d{1,2}|n)")
TAG = re.compile(r"</?([a-zA-Z][a-zA-Z0-9]*)")


def problems(path):
    found = []
    for context in ET.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{context.findtext('name')}: {source[:60]!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                found.append(f"{where}: not translated")
                continue
            forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
            for form in forms:
                if not form.strip():
                    found.append(f"{where}: an empty translation")
                elif sorted(set(PLACEHOLDER.findall(source))) != sorted(set(PLACEHOLDER.findall(form))):
                    found.append(f"{where}: the placeholders differ from the source's ({form[:60]!r})")
                elif sorted(TAG.findall(source)) != sorted(TAG.findall(form)):
                    found.append(f"{where}: the markup differs from the source's ({form[:60]!r})")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = problems(sys.argv[1])
    for line in found:
        print(line, file=sys.stderr)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
