# shellcheck shell=bash
# A player with an empty home folder, who starts the real program through run.sh and uses the mouse.
# The screen is as large as the window, and the game that was started last lies on top.
# Whoever sources this passes on its arguments: the build folder, and a library to preload into the JVM.

root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
width=960
height=540

home=$(mktemp -d /tmp/brimstall-player-XXXXXX)
chmod 755 "$home"
mkdir -p "$home/bin" "$home/config/brimstall"
data=$home/data/brimstall
unset "${!BRIMSTALL_@}"
export BRIMSTALL_BUILD_FOLDER=$1 XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Without a bus SDL's start forks to launch one, and under AddressSanitizer a fork of the many-threaded JVM can
# inherit a lock that nobody will release.
export DBUS_SESSION_BUS_ADDRESS=disabled:
declare -A games=()

# stand_in COMMAND SCRIPT: the game runs this shell script in place of the command.
stand_in() {
    printf '#!/bin/sh\n%s\n' "$2" >"$home/bin/$1"
    chmod +x "$home/bin/$1"
}

# The JVM and the graphics driver leak by design.
stand_in java "LD_PRELOAD='${2-}' ASAN_OPTIONS=detect_leaks=0 exec '$(command -v java)' \"\$@\""

fail() {
    echo "FAILED: $*"
    tail -n 30 "$home"/*.log "$data"/services/*.log
    exit 1
}

# eventually COMMAND...
eventually() {
    local deadline=$((SECONDS + 90))
    until "$@"; do
        ((SECONDS < deadline)) || fail "never came true: $*"
        sleep 0.2
    done
}

# The games and the servers that they started. PostgreSQL is given no environment, but names its folder.
processes() {
    grep -lsazF -e "PLAYER_HOME=$home" /proc/[0-9]*/environ | cut -d/ -f3
    pgrep -f -- "-D $data/"
}

nothing_runs() { [[ -z $(processes) ]]; }

clean_up() {
    # shellcheck disable=SC2046
    kill -KILL $(processes) 2>/dev/null
    rm -rf "$home"
}
trap clean_up EXIT

# launch PROFILE: in a process group of its own, as a terminal would.
launch() {
    rm -f "$data/profiles/$1/analytics.log"
    set -m
    PLAYER_HOME=$home PATH=$home/bin:$PATH "$root/run.sh" --profile "$1" --size "${width}x$height" --verbose \
        >"$home/$1.log" 2>&1 </dev/null &
    set +m
    games[$1]=$!
}

press_ctrl_c() {
    kill -INT -- "-${games[$1]}"
    wait "${games[$1]}" || fail "run.sh ended with status $?"
}

logged() { grep -qsF -- "$2" "$home/$1.log"; }
recorded() { grep -qsF -- "$2" "$data/profiles/$1/analytics.log"; }
stored() { node -p "require(process.argv[1])['$2']" "$data/profiles/$1/settings.json"; }

# Positions are in hundredths of the window, from its top left corner.
point_at() { xdotool mousemove $(($1 * width / 100)) $(($2 * height / 100)) sleep 0.1; }

click() {
    point_at "$1" "$2"
    xdotool click 1
}

drag() {
    point_at "$1" "$2"
    xdotool mousedown 1 sleep 0.1
    point_at $((($1 + $3) / 2)) $((($2 + $4) / 2))
    point_at "$3" "$4"
    xdotool mouseup 1
}

# repeat "GESTURE" COMMAND...: makes the gesture until it has had its effect, as what it aims at may still be
# sliding into place.
repeat() { eventually try_gesture "$@"; }

try_gesture() {
    "${@:2}" && return
    $1
    sleep 1
    "${@:2}"
}

log_in_as_guest() {
    eventually recorded "$1" "Enter Login Screen"
    click 70 49
    eventually recorded "$1" "Enter Main Menu"
}
