# shellcheck shell=bash disable=SC2154
# Servers that the first game starts, later games share and the last one stops. For run.sh to source.
#
# It is all done with file locks, which the kernel releases however their holder ends:
#   NAME.users    every game holds it shared; the server's keeper waits to get it alone
#   NAME.running  the keeper holds it for as long as the server runs
#   NAME.gate     lets one game at a time join or leave

services_folder=$data_folder/services
declare -A leases=()

# announced_port LOG SERVER: waits for the server to say where it listens. Fails if it ends first.
announced_port() {
    while kill -0 "$2" 2>/dev/null; do
        [[ $(<"$1") =~ listening\ on\ [0-9.]+:([0-9]+) ]] && echo "${BASH_REMATCH[1]}" && return
        sleep 0.01
    done
    return 1
}

# keep_service FILES USUAL_PORT LOSS COMMAND...: prints the server's port, then keeps the server until no game
# is left. Descriptor 3 is FILES.running.
keep_service() {
    local files=$1 usual_port=$2 loss=$3 wanted port server waiter first
    shift 3
    # Whoever holds the usual port is not ours, and must not be sent the player's session.
    for wanted in "$usual_port" 0; do
        : >"$files.log"
        "$@" --port "$wanted" >>"$files.log" 2>&1 3>&- &
        server=$!
        port=$(announced_port "$files.log" "$server") && break
    done
    # With no server, a port that refuses.
    echo "${port:-1}"
    exec >/dev/null 4>"$files.users"

    flock 4 3>&- &
    waiter=$!
    [[ $port ]] && wait -n -p first "$server" "$waiter"
    if [[ $first != "$waiter" ]]; then
        kill "$waiter"
        echo "The local ${files##*/} is not running, so $loss. It said:"
        tail -n 12 "$files.log" | sed 's/^/    /'
    else
        kill "$server"
    fi >&2
    wait
    # Before the users' lock goes, or a game that is waiting to join would take the server for alive.
    exec 3>&-
}

# Closes the locks that are this game's own; a keeper that inherited one would never see the game leave.
drop_own_locks() {
    local lock
    for lock in "${leases[@]}" "$profile_lock"; do
        exec {lock}>&-
    done
}

# join_service NAME USUAL_PORT LOSS COMMAND...: sets `port`. LOSS tells the player what is missing should the
# server fail. This waits only until the port is open, not until the server is ready.
join_service() {
    local name=$1 files=$services_folder/$1 lease
    shift
    mkdir -p "$services_folder"
    exec {lease}>"$files.users"
    leases[$name]=$lease
    {
        flock 5
        flock --shared "$lease"
        if flock --nonblock 3; then
            # In a session of its own: a Ctrl-C in this terminal must not stop it under another game.
            port=$(
                drop_own_locks
                exec setsid --fork bash -c "$(declare -f announced_port keep_service); keep_service \"\$@\"" \
                    "brimstall-$name" "$files" "$@" </dev/null 5>&-
            )
            echo "$port" >"$files.port"
        fi
        port=$(<"$files.port")
    } 3>"$files.running" 5>"$files.gate"
}

# Gives up this game's share of each server. The last game returns only when the servers have gone.
leave_services() {
    local name files
    drop_own_locks
    for name in "${!leases[@]}"; do
        files=$services_folder/$name
        {
            flock 5
            # Either nobody holds the users' lock or the keeper has it alone.
            if flock --nonblock "$files.users" true || ! flock --nonblock --shared "$files.users" true; then
                flock --timeout 20 "$files.running" true || echo "The local $name is slow to stop." >&2
            fi
        } 5>"$files.gate"
    done
}
