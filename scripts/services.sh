# shellcheck shell=bash disable=SC2154
# Servers that the first game starts, later games share and the last one stops. For run.sh to source.
#
# It is all done with file locks, which the kernel releases however their holder ends:
#   NAME.users    every game holds it shared; the server's keeper waits to get it alone
#   NAME.running  the keeper holds it for as long as the server runs
#   NAME.gate     lets one game at a time join or leave

services_folder=$data_folder/services
declare -A leases=()

# free_port tcp|udp FIRST: the first port from FIRST on that nothing is bound to.
free_port() {
    local port=$2 state=07
    [[ $1 == udp ]] || state=0A
    while grep -qsE "^ *[0-9]+: [0-9A-F]+:$(printf %04X "$port") [0-9A-F:]+ $state " /proc/net/"$1"{,6}; do
        port=$((port + 1))
    done
    echo "$port"
}

# keep_service FILES LOSS COMMAND...: runs the server until no game is left. Descriptor 3 is FILES.running.
keep_service() {
    local files=$1 loss=$2 server waiter first
    shift 2
    exec 4>"$files.users"
    "$@" >"$files.log" 2>&1 3>&- 4>&- &
    server=$!
    flock 4 3>&- &
    waiter=$!
    wait -n -p first "$server" "$waiter"
    if [[ $first == "$server" ]]; then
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

# join_service NAME tcp|udp FIRST_PORT LOSS COMMAND...: sets `port`. The command is given "--port N", and
# LOSS tells the player what is missing should it fail. It does not wait for the server to be ready.
join_service() {
    local name=$1 protocol=$2 first_port=$3 loss=$4 files=$services_folder/$1 lease
    shift 4
    mkdir -p "$services_folder"
    exec {lease}>"$files.users"
    leases[$name]=$lease
    {
        flock 5
        flock --shared "$lease"
        if flock --nonblock 3; then
            port=$(free_port "$protocol" "$first_port")
            echo "$port" >"$files.port"
            # In a session of its own: a Ctrl-C in this terminal must not stop it under another game.
            (
                drop_own_locks
                exec setsid --fork bash -c "$(declare -f keep_service); keep_service \"\$@\"" "brimstall-$name" \
                    "$files" "$loss" "$@" --port "$port"
            ) </dev/null >/dev/null 5>&-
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
