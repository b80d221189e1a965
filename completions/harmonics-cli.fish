# fish completion for harmonics-cli

set -l commands tables rebuild sweep plot sound play track spectrogram
set -l sounds wav wave flac ogg oga opus mp3 mp2 mp1 aif aiff aifc au snd voc w64 rf64 caf xi sd2 paf iff svx sf mat pvf htk avr wve ircam

# Files whose names end in one of the given extensions, and folders to go into.
function __harmonics_cli_files
    set -l token (commandline -ct)
    for path in (__fish_complete_directories $token)
        echo $path
    end
    for extension in $argv
        for path in $token*.$extension $token*.(string upper $extension)
            test -f $path; and echo $path
        end
    end
end

# True when the command line has a command and no FILE yet.
function __harmonics_cli_needs_file
    set -l words (commandline -opc)
    set -l valued -n --start --at --channel --rate --order --format --out --seconds --pitch --wave --cycles --amplitude --phase --duty --seed --mute --solo --from --from-seconds --to --to-seconds --hop --threads --range
    set -e words[1..2]
    while set -q words[1]
        if string match -q -- '--wave*' $words[1]
            return 1
        else if contains -- $words[1] $valued
            set -e words[1]
        else if not string match -q -- '-*' $words[1]
            return 1
        end
        set -e words[1]
    end
    return 0
end

complete -c harmonics-cli -f
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a tables -d 'the mean term and harmonics 1..320: coefficients, amplitude, phase'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a rebuild -d 'the 640 samples and their rebuild from N entries'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a sweep -d 'how good the rebuild is for every N, in both orders'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a plot -d 'a picture of the source, the rebuild, the spectrum and the error'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a sound -d 'the rebuild (or the source) looped into a .wav or .flac file'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a play -d 'the rebuild (or the source) looped on the default audio output'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a track -d 'a row of figures for every stretch of a file'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -a spectrogram -d 'a picture of harmonics 1..320 over time'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -l help -d 'print the usage'
complete -c harmonics-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'print the version'

complete -c harmonics-cli -n "__fish_seen_subcommand_from $commands; and __harmonics_cli_needs_file" -a "(__harmonics_cli_files $sounds)"

# Each option once, then which commands take it: one list per command.
set -l selection start at channel classic rate wave cycles amplitude phase duty seed
set -l takes_tables $selection order format help
set -l takes_rebuild n $selection order mute solo format help
set -l takes_sweep $selection mute solo format help
set -l takes_plot n $selection order mute solo out help
set -l takes_sound n $selection order mute solo source pitch seconds out help
set -l takes_play n $selection order mute solo source pitch seconds help
set -l range from from-seconds to to-seconds hop channel
set -l takes_track $range threads format help
set -l takes_spectrogram $range range out help

for command in $commands
    set -l takes takes_$command
    set -l when "__fish_seen_subcommand_from $command"
    contains n $$takes; and complete -c harmonics-cli -n $when -s n -x -d 'how many entries to rebuild from, 1..320'
    contains start $$takes; and complete -c harmonics-cli -n $when -l start -x -d 'first frame, counted from 0'
    contains at $$takes; and complete -c harmonics-cli -n $when -l at -x -d 'first frame at round(SECONDS x rate)'
    contains channel $$takes; and complete -c harmonics-cli -n $when -l channel -x -a '1 2 mix' -d 'channel 1, 2, ... or the mix'
    contains classic $$takes; and complete -c harmonics-cli -n $when -l classic -d "the classic window's samples"
    contains rate $$takes; and complete -c harmonics-cli -n $when -l rate -x -d 'with --classic or --wave, the rate in Hz'
    contains wave $$takes; and complete -c harmonics-cli -n $when -l wave -x -a 'sine cosine square sawtooth triangle noise' -d 'a built-in wave in place of FILE'
    contains cycles $$takes; and complete -c harmonics-cli -n $when -l cycles -x -d "the wave's periods over the 640 samples"
    contains amplitude $$takes; and complete -c harmonics-cli -n $when -l amplitude -x -d "the wave's peak, 1..32767"
    contains phase $$takes; and complete -c harmonics-cli -n $when -l phase -x -d "the wave's phase in degrees"
    contains duty $$takes; and complete -c harmonics-cli -n $when -l duty -x -d "the square wave's duty, in (0, 1)"
    contains seed $$takes; and complete -c harmonics-cli -n $when -l seed -x -d "the noise's seed"
    contains mute $$takes; and complete -c harmonics-cli -n $when -l mute -x -d 'harmonics to leave out, e.g. 0,2-10/2'
    contains solo $$takes; and complete -c harmonics-cli -n $when -l solo -x -d 'the only harmonics to use, e.g. 0,1-319/2'
    contains order $$takes; and complete -c harmonics-cli -n $when -l order -x -a 'harmonic amplitude' -d 'which entries come first'
    contains format $$takes; and complete -c harmonics-cli -n $when -l format -x -a 'csv json' -d 'the form of the output'
    contains source $$takes; and complete -c harmonics-cli -n $when -l source -d 'the source stretch instead of the rebuild'
    contains seconds $$takes; and complete -c harmonics-cli -n $when -l seconds -x -d 'how long the loop lasts'
    contains pitch $$takes; and complete -c harmonics-cli -n $when -l pitch -x -d 'the fundamental the harmonics are re-timed to, Hz'
    contains from $$takes; and complete -c harmonics-cli -n $when -l from -x -d "the first stretch's first frame"
    contains from-seconds $$takes; and complete -c harmonics-cli -n $when -l from-seconds -x -d 'the first stretch at round(S x rate)'
    contains to $$takes; and complete -c harmonics-cli -n $when -l to -x -d 'no stretch reaches this frame'
    contains to-seconds $$takes; and complete -c harmonics-cli -n $when -l to-seconds -x -d 'no stretch reaches round(S x rate)'
    contains hop $$takes; and complete -c harmonics-cli -n $when -l hop -x -d 'frames from one stretch to the next'
    contains threads $$takes; and complete -c harmonics-cli -n $when -l threads -x -d 'how many stretches at once'
    contains range $$takes; and complete -c harmonics-cli -n $when -l range -x -d 'decibels the colours cover'
    contains help $$takes; and complete -c harmonics-cli -n $when -l help -d 'print the usage of the command'
end
complete -c harmonics-cli -n '__fish_seen_subcommand_from plot spectrogram' -l out -x -a '(__harmonics_cli_files png svg pdf)' -d 'where to write the picture'
complete -c harmonics-cli -n '__fish_seen_subcommand_from sound' -l out -x -a '(__harmonics_cli_files wav flac)' -d 'where to write the sound'
