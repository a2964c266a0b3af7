#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
source scripts/allocator.sh
source scripts/environment.sh
source scripts/services.sh

profile=default
size=1280x720

usage() {
    cat <<TEXT
Usage: ./run.sh [--profile NAME] [--size WxH] [--verbose]

Installs what is missing, builds Brimstall and starts it, with a backend and a relay on this machine.

  --profile NAME  play as another player, with settings and an account of their own;
                  two profiles can play each other
  --size WxH      the window's size in pixels ($size)
  --verbose       print the game's log
  --help          show this text

Your data:     $data_folder
Your settings: $config_file
               lines of NAME=value, for instance to use other servers; see docs/hosting.md
TEXT
}

read_arguments() {
    while (($#)); do
        case $1 in
            --profile) profile=${2-} && shift ;;
            --size) size=${2-} && shift ;;
            --verbose) export BRIMSTALL_VERBOSE=1 ;;
            --help | -h) usage && exit ;;
            *) fail "Unknown option: $1. ./run.sh --help lists them." ;;
        esac
        shift || true
    done
    check_profile_name "$profile"
    [[ $size =~ ^[1-9][0-9]{2,3}x[1-9][0-9]{2,3}$ ]] || fail "A size is written like 1600x900."
}

# Asking the build tools whether there is work takes longer than starting the game, so a stamp is asked first.
# The date of art/ itself says nothing: the build installs packages into it.
build() {
    local stamp=$build_folder/built.stamp
    mkdir -p "$build_folder"
    {
        flock 3
        [[ -e $stamp && -d build/assets ]] &&
            [[ -z $(find CMake* cmake art res carrom engine referee relay supervisor Classes java jni -name node_modules -prune \
                -o ! -path art -newer "$stamp" -print -quit) ]] && return
        echo "==> Building Brimstall"
        touch "$stamp.new"
        [[ -e $build_folder/build.ninja ]] || cmake --preset release
        cmake --build --preset release --target play
        mv "$stamp.new" "$stamp"
    } 3>"$build_folder/build.lock"
}

# Two games on one profile would overwrite each other's settings.
claim_profile() {
    mkdir -p "$data_folder/profiles/$profile"
    exec {profile_lock}>"$data_folder/profiles/$profile/lock"
    flock --nonblock "$profile_lock" ||
        fail "The profile '$profile' is already playing. For a second player: ./run.sh --profile two"
}

start_servers() {
    local port
    # The referee's verdicts are what the backend pays against, so the backend is given the key that checks them.
    local referee_key
    mapfile -t referee_key < <(scripts/referee-key.sh "$data_folder/referee")
    export BRIMSTALL_REFEREE_PUBLIC_KEY=${BRIMSTALL_REFEREE_PUBLIC_KEY:-${referee_key[1]}}
    # The sandbox holds the keys that vouch for Facebook sign-ins and purchases; the game only asks it, and the
    # backend checks its word. So it starts first.
    if [[ -z ${BRIMSTALL_SANDBOX_URL-} ]]; then
        join_service sandbox 1338 "Facebook sign-in and purchases fail" \
            node sandbox/main.mjs --data "$data_folder/sandbox"
        export BRIMSTALL_SANDBOX_URL=http://127.0.0.1:$port
    fi
    if [[ -z ${BRIMSTALL_BACKEND_BASE_URL-} ]]; then
        # The local relay runs no referee, so the backend takes its online results on the game's word.
        export BRIMSTALL_REFEREE_PUBLIC_KEY=${BRIMSTALL_REFEREE_PUBLIC_KEY:-none}
        join_service backend 1337 "nobody can log in, but you can still play offline" \
            node backend/main.mjs --data "$data_folder/backend"
        export BRIMSTALL_BACKEND_BASE_URL=http://127.0.0.1:$port/parse
    fi
    # The sandbox's ids mean nothing to Facebook, so their pictures are asked of the backend, which has none.
    export BRIMSTALL_FACEBOOK_GRAPH_BASE_URL=${BRIMSTALL_FACEBOOK_GRAPH_BASE_URL:-$BRIMSTALL_BACKEND_BASE_URL/graph}
    [[ ${BRIMSTALL_RELAY_ADDRESS-} ]] || start_relays "${BRIMSTALL_RELAY_PROCESSES:-1}" "${referee_key[0]}"
}

# Several relay processes make one region: they share their lobby in a Redis of their own, and each profile
# plays on the one that its name picks, so two profiles may well meet across processes. One referee follows them
# all.
start_relays() {
    local count=$1 referee_seed=$2 lobby=$services_folder/relay-lobby.sock i
    [[ $count =~ ^[1-9]$ ]] || fail "BRIMSTALL_RELAY_PROCESSES is a number from 1 to 9."
    # The referee follows every room of them, and signs how each match ended.
    BRIMSTALL_REFEREE_KEY=$referee_seed join_service referee 5060 "online matches cannot be paid" \
        "$build_folder/bin/brimstall-referee"
    # They stop with the last game of this machine, so no match is left for them to drain.
    local relay=("$build_folder/bin/brimstall-relay" --drain-seconds 0 --referee "127.0.0.1:$port")
    if ((count == 1)); then
        join_service relay 5055 "online matches cannot be played" "${relay[@]}"
        export BRIMSTALL_RELAY_ADDRESS=127.0.0.1:$port
        return
    fi
    join_service relay-lobby 0 "the relays cannot start" scripts/relay-lobby.sh "$lobby"
    local chosen=$(($(cksum <<<"$profile" | cut -d ' ' -f 1) % count))
    for ((i = 0; i < count; ++i)); do
        join_service "relay-$((i + 1))" $((5056 + i)) "online matches cannot be played" \
            "${relay[@]}" --lobby "$lobby"
        if ((i == chosen)); then export BRIMSTALL_RELAY_ADDRESS=127.0.0.1:$port; fi
    done
}

play() {
    GLIBC_TUNABLES=$allocator_tunables "${java_command[@]}" com.velmorant.brimstall.AppActivity \
        "$data_folder" "$profile" "$PWD/build/assets" "${size%x*}" "${size#*x}" &
    local game=$!
    trap 'kill "$game" 2>/dev/null || true' INT TERM HUP
    # A signal interrupts the wait; the game then still has to finish.
    while kill -0 "$game" 2>/dev/null; do
        wait "$game" || true
    done
    wait "$game"
}

read_arguments "$@"
load_config
# A build that is named in the environment is played as it is.
if [[ -z ${BRIMSTALL_BUILD_FOLDER-} ]]; then
    scripts/setup.sh
    build
fi
claim_profile
trap leave_services EXIT
start_servers
play
