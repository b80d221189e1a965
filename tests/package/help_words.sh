# Sourced by the checks: what harmonics-cli's own help names, so that the man
# page and the completions are checked against the program, not a copy of it.
# Needs $cli, the harmonics-cli to ask.

# The commands, from the tool's help.
cli_commands() {
  "$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF && $1 != "Commands:" {print $1}'
}

# The options one command's help names.
cli_options() {
  "$cli" "$1" --help | grep -oE '(^|[][ |(])(-n|--[a-z][a-z-]*)' | sed 's/^[][ |(]//' | sort -u
}
