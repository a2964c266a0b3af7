# shellcheck shell=bash disable=SC2154
# Servers that the first game starts, later games share and the last one stops. For run.sh to source.
# A supervisor of each keeps count of the games that use it; see supervisor/.

services_folder=$data_folder/services
joined=()

# join_service NAME USUAL_PORT LOSS COMMAND...: sets `port`. LOSS tells the player what is missing should the
# server fail. This waits only until the port is open, not until the server is ready. The game is this shell,
# however it ends.
join_service() {
    # shellcheck disable=SC2034 # for the caller
    port=$("$build_folder/bin/brimstall-supervisor" "$services_folder" join $$ "$@")
    joined+=("$1")
}

# Gives up this game's share of each server. The last game returns only when the servers have gone.
leave_services() {
    local name
    for name in "${joined[@]}"; do
        "$build_folder/bin/brimstall-supervisor" "$services_folder" leave $$ "$name"
    done
}
