# bash completion for harmonics-cli                        -*- shell-script -*-

# Every command and its options, one list each: a new option goes into its
# command's list, a new command into both functions below.
_harmonics_cli_commands="tables rebuild sweep plot sound play track spectrogram"

_harmonics_cli_options()
{
    local selection="--start --at --channel --classic --rate --wave --cycles --amplitude --phase --duty --seed"
    local switches="--mute --solo"
    local range="--from --from-seconds --to --to-seconds --hop --channel"
    case $1 in
        tables) echo "$selection --order --format --help" ;;
        rebuild) echo "-n $selection --order $switches --format --help" ;;
        sweep) echo "$selection $switches --format --help" ;;
        plot) echo "-n $selection --order $switches --out --help" ;;
        sound) echo "-n $selection --order $switches --source --pitch --seconds --out --help" ;;
        play) echo "-n $selection --order $switches --source --pitch --seconds --help" ;;
        track) echo "$range --threads --format --help" ;;
        spectrogram) echo "$range --range --out --help" ;;
    esac
}

# The options that take a value.
_harmonics_cli_valued="-n --start --at --channel --rate --order --format --out --seconds --pitch --wave --cycles --amplitude --phase --duty --seed --mute --solo --from --from-seconds --to --to-seconds --hop --threads --range"

# Sound files libsndfile reads, by name.
_harmonics_cli_sounds='@(wav|wave|flac|ogg|oga|opus|mp3|mp2|mp1|aif|aiff|aifc|au|snd|voc|w64|rf64|caf|xi|sd2|paf|iff|svx|sf|mat|pvf|htk|avr|wve|ircam)'

_harmonics_cli()
{
    local cur prev words cword
    _init_completion || return

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$_harmonics_cli_commands --help --version" -- "$cur"))
        return
    fi
    local command=${words[1]}
    [[ " $_harmonics_cli_commands " == *" $command "* ]] || return

    case $prev in
        --order)
            COMPREPLY=($(compgen -W "harmonic amplitude" -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "csv json" -- "$cur"))
            return
            ;;
        --channel)
            COMPREPLY=($(compgen -W "1 2 mix" -- "$cur"))
            return
            ;;
        --wave)
            COMPREPLY=($(compgen -W "sine cosine square sawtooth triangle noise" -- "$cur"))
            return
            ;;
        --out)
            case $command in
                plot | spectrogram) _filedir '@(png|svg|pdf)' ;;
                sound) _filedir '@(wav|flac)' ;;
            esac
            return
            ;;
        -n | --start | --at | --rate | --seconds | --pitch | --cycles | --amplitude | --phase | --duty | --seed | --mute | --solo | --from | --from-seconds | --to | --to-seconds | --hop | --threads | --range)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_harmonics_cli_options "$command")" -- "$cur"))
        return
    fi

    # The one FILE: the first word after the command that is neither an option
    # nor an option's value; a built-in wave takes its place.
    local i have_file=""
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} == --wave || ${words[i]} == --wave=* ]] && have_file=1
        if [[ ${words[i]} == -* ]]; then
            [[ " $_harmonics_cli_valued " == *" ${words[i]} "* ]] && ((i++))
        else
            have_file=1
        fi
    done
    [[ $have_file ]] || _filedir "$_harmonics_cli_sounds"
} &&
    complete -F _harmonics_cli harmonics-cli

# ex: filetype=sh
