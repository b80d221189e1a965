#!/usr/bin/env bash
# check_man.sh ROOT CLI
#
# The man pages as installed under ROOT: each renders with groff without a
# single warning and has the sections a reader looks for, and harmonics-cli(1)
# describes every command and option that CLI's own help names.
set -euo pipefail
root="$(realpath "$1")"
cli="$(realpath "$2")"
# shellcheck source=help_words.sh
source "$(dirname "$0")/help_words.sh"
command -v groff > /dev/null || { echo "groff is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

pages="$root/usr/share/man/man1"
for page in harmonics harmonics-lab harmonics-cli; do
  file="$pages/$page.1.gz"
  [ -f "$file" ] || { fail "no page $file"; continue; }
  warnings="$(zcat "$file" | groff -ww -man -z 2>&1)" || fail "groff fails on $page(1)"
  [ -z "$warnings" ] || fail "groff warns on $page(1): $warnings"
  text="$(zcat "$file" | groff -man -Tutf8 -P-cbou 2> /dev/null)"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<< "$text" || fail "$page(1) has no $section section"
  done
done

text="$(zcat "$pages/harmonics-cli.1.gz" | groff -man -Tutf8 -P-cbou 2> /dev/null)"
for command in $(cli_commands); do
  grep -qE "^ +$command FILE" <<< "$text" || fail "harmonics-cli(1) does not describe the command $command"
  for option in $(cli_options "$command"); do
    grep -qE -- "(^|[ [])$option([ ,=]|$)" <<< "$text" || fail "harmonics-cli(1) does not name $option (of $command)"
  done
done
for status in 0 1 2; do
  sed -n '/^EXIT STATUS/,/^EXAMPLES/p' <<< "$text" | grep -qx " *$status" || fail "harmonics-cli(1) does not explain exit status $status"
done

if [ "$failures" -ne 0 ]; then
  echo "check_man.sh: $failures failure(s)" >&2
  exit 1
fi
echo "check_man.sh: 3 pages render without a warning; harmonics-cli(1) names every command and option"
