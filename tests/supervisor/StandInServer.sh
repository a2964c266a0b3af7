#!/bin/bash
# A server for the supervisor to keep: StandInServer.sh FOLDER MODE --port N. It notes in FOLDER/journal when it
# starts and stops, and "overlap" should it start while another runs. MODE is "serves", "busy" (the usual port
# is taken), "portless" (it opens none, and says port 0) or "broken" (it never starts).
folder=$1 mode=$2 port=$4

if [[ $mode == broken || ($mode == busy && $port != 0) ]]; then
    echo "cannot listen on port $port"
    exit 1
fi
exec 9>>"$folder/instance"
flock --nonblock 9 || echo overlap >>"$folder/journal"
echo start >>"$folder/journal"
trap 'echo stop >>"$folder/journal"; exit 0' TERM
if [[ $mode == portless ]]; then
    port=0
elif ((port == 0)); then
    port=40000
fi
echo "listening on 127.0.0.1:$port"
while :; do
    # The pause must not hold the instance's lock past this server's end.
    sleep 0.02 9>&-
done
