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

for signal in TERM INT; do
    exec 3< <(exec "$server" --port 0 --region eu --region asia=192.0.2.1:5055)
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    read -r line <&3
    [[ $line =~ ^listening\ on\ 127\.0\.0\.1:([1-9][0-9]*)$ ]] || { echo "unexpected: $line"; exit 1; }
    expect_status 1 "$server" --port "${BASH_REMATCH[1]}"
    kill -"$signal" "$pid"
    expect_status 0 wait "$pid"
done
