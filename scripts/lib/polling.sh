# Waiting on processes and desktops, for the scripts that drive the program on a private desktop.
# Sourced, not run.
# shellcheck shell=bash

now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

# wait_until SECONDS COMMAND... — polls COMMAND until it succeeds; false when the time runs out.
wait_until() {
    local limit=$1
    shift
    local deadline=$(($(now_ms) + limit * 1000))
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# holds_for SECONDS COMMAND... — polls COMMAND for SECONDS; false as soon as it fails once. For what
# has to stay so, not to come about: that is wait_until's.
holds_for() {
    local limit=$1
    shift
    local deadline=$(($(now_ms) + limit * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        "$@" || return 1
        sleep 0.05
    done
    "$@"
}

# True while the process exists and has not ended (a zombie that was not reaped yet has ended).
running() {
    local stat state
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # The state follows the command name, which is in parentheses and may hold spaces.
    state=${stat##*) }
    state=${state%% *}
    [ -n "$state" ] && [ "$state" != Z ]
}
