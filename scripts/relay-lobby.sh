#!/usr/bin/env bash
# Runs the Redis server in which the relay processes of a region on this machine share their lobby:
#     scripts/relay-lobby.sh SOCKET [--port N]
# Only this user can reach it, through SOCKET, and it keeps nothing on disk. Once it answers it says that it is
# listening, as the relay does, so that run.sh keeps it as it keeps its other servers; it opens no port, and says
# port 0, as Redis does for none. Any port that it is given is not used.
set -euo pipefail
socket=$1

# It ends with this script, however this script ends.
setpriv --pdeathsig TERM redis-server --port 0 --unixsocket "$socket" --unixsocketperm 700 \
    --dir "$(dirname "$socket")" --save '' --appendonly no --loglevel warning &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server"; exit' TERM INT HUP
until [[ $(redis-cli -s "$socket" ping 2>/dev/null) == PONG ]]; do
    kill -0 "$server" 2>/dev/null || wait "$server"
    sleep 0.01
done
echo "listening on 127.0.0.1:0"
wait "$server"
