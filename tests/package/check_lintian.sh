#!/usr/bin/env bash
# check_lintian.sh DEB
#
# Debian's own checker on the package: fails on any error; warnings and
# informational tags are shown, not failed on.
set -euo pipefail
command -v lintian > /dev/null || { echo "lintian is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
status=0
lintian --fail-on error --display-info --tag-display-limit 0 "$1" || status=$?
if [ "$status" -ne 0 ]; then
  echo "check_lintian.sh: lintian reports errors (status $status)" >&2
fi
exit "$status"
