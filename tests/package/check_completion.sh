#!/usr/bin/env bash
# check_completion.sh ROOT CLI
#
# Shell completion for harmonics-cli as installed under ROOT: zsh and fish
# accept their files; bash (with bash-completion) and fish complete the
# commands, each command's options exactly as CLI's own help names them (plus
# --help), the values of --order, --format and --channel, and only files of
# the right kind for FILE and --out.
set -euo pipefail
root="$(realpath "$1")"
cli="$(realpath "$2")"
# shellcheck source=help_words.sh
source "$(dirname "$0")/help_words.sh"
for tool in zsh fish; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || { echo "bash-completion is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

bash_file="$root/usr/share/bash-completion/completions/harmonics-cli"
zsh_file="$root/usr/share/zsh/vendor-completions/_harmonics-cli"
fish_file="$root/usr/share/fish/vendor_completions.d/harmonics-cli.fish"
zsh -n "$zsh_file" || fail "zsh -n rejects $zsh_file"
fish -n "$fish_file" || fail "fish -n rejects $fish_file"

# A folder with one file of each kind, completed in.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
touch "$scratch"/voice.wav "$scratch"/take.FLAC "$scratch"/plot.png "$scratch"/notes.txt
mkdir "$scratch/folder"
cd "$scratch"

# What bash offers for a command line, the way bash-completion calls the
# function when Tab is pressed at its end; sorted, one per line.
bash_offers() {
  bash --norc --noprofile -c '
    source "$1"
    source "$2"
    COMP_LINE="$3"
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<< "$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _harmonics_cli harmonics-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' bash "$bash_completion" "$bash_file" "$1"
}
# The same from fish, without the descriptions.
fish_offers() {
  fish --no-config -c "source '$fish_file'; complete -C'$1'" | cut -f1
}
# Fails unless SHELL offers exactly WANTED (space-separated, any order) for LINE.
expect() {
  local shell="$1" line="$2" wanted="$3" got
  # bash marks folders by a completion option, not by a slash in the word.
  [ "$shell" = fish ] || wanted="${wanted//\//}"
  got="$("${shell}_offers" "$line" | sort | tr '\n' ' ')"
  wanted="$(tr ' ' '\n' <<< "$wanted" | { grep -v '^$' || true; } | sort | tr '\n' ' ')"
  [ "$got" = "$wanted" ] || fail "$shell completes '$line' to '$got', not '$wanted'"
}

# The two cases as a user types them, in bash's own order.
got="$(bash_offers 'harmonics-cli t' | tr '\n' ' ')"
[ "$got" = "tables track " ] || fail "bash completes 'harmonics-cli t' to '$got', not 'tables track'"
got="$(bash_offers 'harmonics-cli tables x --order ' | tr '\n' ' ')"
[ "$got" = "harmonic amplitude " ] || fail "bash completes '... --order ' to '$got', not 'harmonic amplitude'"

commands="$(cli_commands | tr '\n' ' ')"
expect bash "harmonics-cli " "$commands --help --version"
expect fish "harmonics-cli " "$commands"
expect fish "harmonics-cli --" "--help --version"
for command in $commands; do
  options="$(cli_options "$command" | tr '\n' ' ')"
  for shell in bash fish; do
    expect "$shell" "harmonics-cli $command voice.wav -" "$options --help"
    expect "$shell" "harmonics-cli $command " "voice.wav take.FLAC folder/"
  done
  # zsh cannot be driven without a terminal; its file must at least name them.
  for option in $options; do
    grep -qE -- "'(\([^)]*\))?$option[=+[]" "$zsh_file" || fail "the zsh completion does not know $option (of $command)"
  done
  grep -q "^  $command)" "$zsh_file" || fail "the zsh completion has no case for $command"
done
for shell in bash fish; do
  expect "$shell" "harmonics-cli tables voice.wav --order " "harmonic amplitude"
  expect "$shell" "harmonics-cli rebuild voice.wav --format " "csv json"
  expect "$shell" "harmonics-cli sweep voice.wav --channel " "1 2 mix"
  expect "$shell" "harmonics-cli plot voice.wav --out " "plot.png folder/"
  expect "$shell" "harmonics-cli sound voice.wav --out " "voice.wav take.FLAC folder/"
  expect "$shell" "harmonics-cli tables voice.wav " ""
done

if [ "$failures" -ne 0 ]; then
  echo "check_completion.sh: $failures failure(s)" >&2
  exit 1
fi
echo "check_completion.sh: zsh and fish accept their files; bash and fish complete every command and option"
