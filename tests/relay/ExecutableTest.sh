#!/bin/bash
# The server program: it reports the port it took, refuses bad options and a port in use, and stops cleanly.
set -eu
server=$1

expect_status() {
    local expected=$1 status=0
    shift
    "$@" 2>/dev/null || status=$?
    [ "$status" = "$expected" ] || { echo "'$*' ended with $status, not $expected"; exit 1; }
}

expect_status 2 "$server" --port 70000
expect_status 2 "$server" --region
expect_status 2 "$server" --port 0 --port 0

# Its settings file: the options win over the environment, and the environment over the file.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
printf '# a region of one\nBRIMSTALL_RELAY_PORT=70000\n' >"$settings/config"
expect_status 2 "$server" --config "$settings/config"
expect_status 2 "$server" --config "$settings/missing"
expect_status 2 env BRIMSTALL_RELAY_PORT=70001 "$server" --config "$settings/config"
message=$("$server" --bind 0.0.0.0 --lobby 127.0.0.1:1 2>&1 >/dev/null) && exit 1
[[ $message == *"needs --public HOST:PORT"* ]] || { echo "unexpected: $message"; exit 1; }
for winner in "env BRIMSTALL_RELAY_PORT=0 $server" "env BRIMSTALL_RELAY_PORT=70001 $server --port 0"; do
    # shellcheck disable=SC2086 # the words of the command
    exec 3< <(exec $winner --config "$settings/config")
    read -r line <&3
    [[ $line == *" info: listening on 127.0.0.1:"* ]] || { echo "$winner did not win: $line"; exit 1; }
    kill $!
done

for signal in TERM INT; do
    exec 3< <(exec "$server" --port 0 --region eu --region asia=192.0.2.1:5055)
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; rm -rf "$settings"' EXIT
    read -r line <&3
    [[ $line =~ ^[0-9-]+T[0-9:]+Z\ info:\ listening\ on\ 127\.0\.0\.1:([1-9][0-9]*)$ ]] || { echo "unexpected: $line"; exit 1; }
    expect_status 1 "$server" --port "${BASH_REMATCH[1]}"
    kill -"$signal" "$pid"
    expect_status 0 wait "$pid"
done
