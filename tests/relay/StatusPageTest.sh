#!/usr/bin/env bash
# The relay's page for monitoring: /metrics in Prometheus's text format, and /health, which fails while the region's
# lobby cannot be reached, recovers when it is back, and fails again while the relay drains.
#     tests/relay/StatusPageTest.sh RELAY
set -euo pipefail
server=$1
folder=$(mktemp -d)
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
fail() {
    echo "$*" >&2
    [[ -e $folder/relay.log ]] && cat "$folder/relay.log" >&2
    exit 1
}

start_lobby() {
    redis-server --port 0 --unixsocket "$folder/lobby.sock" --dir "$folder" --save '' --appendonly no \
        --loglevel warning >/dev/null &
    lobby=$!
    pids+=("$lobby")
    until redis-cli -s "$folder/lobby.sock" ping >/dev/null 2>&1; do sleep 0.01; done
}

# page PATH: the status and the body, as "STATUS BODY".
page() {
    curl -s -o "$folder/body" -w '%{http_code}' "http://127.0.0.1:$port$1" && echo " $(cat "$folder/body")"
}

# eventually STATUS PATH: within five seconds.
eventually() {
    for _ in $(seq 100); do
        [[ $(page "$2") == "$1"* ]] && return
        sleep 0.05
    done
    fail "$2 did not answer $1 but: $(page "$2")"
}

start_lobby
"$server" --port 0 --lobby "$folder/lobby.sock" --metrics 127.0.0.1:0 >/dev/null 2>"$folder/relay.log" &
relay=$!
pids+=("$relay")
for _ in $(seq 200); do
    [[ $(cat "$folder/relay.log") =~ serving\ /metrics\ and\ /health\ on\ port\ ([0-9]+) ]] && break
    sleep 0.02
done
port=${BASH_REMATCH[1]:-}
[[ $port ]] || fail "the relay named no port for its page"

eventually 200 /health
metrics=$(page /metrics)
[[ $metrics == "200 "* ]] || fail "no metrics: $metrics"
while read -r line; do
    [[ $line =~ ^#\ (HELP|TYPE)\  || $line =~ ^[a-z_]+(\{[a-z]+=\"[0-9]+\"\})?\ [0-9.e+-]+$ ]] ||
        fail "not a line of Prometheus's text format: $line"
done <<<"${metrics#200 }"
for name in players rooms matches packets_received_total round_seconds_count lobby_up draining; do
    grep -q "^brimstall_relay_$name " <<<"${metrics#200 }" || fail "no brimstall_relay_$name"
done
[[ $(page /nothing) == 404* ]] || fail "an unknown page was answered"

kill "$lobby"
wait "$lobby" 2>/dev/null || true
eventually 503 /health
start_lobby
eventually 200 /health

# A relay that drains tells its monitoring so, until it ends.
kill -TERM "$relay"
eventually "503 draining" /health
wait "$relay" || fail "the drained relay ended with $?"
