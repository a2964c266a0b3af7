#!/usr/bin/env bash
# With three relay processes named in the settings, two profiles reach different processes of one region, and a
# challenge between them still becomes a match. The region's servers, its Redis too, go with the last game.
# shellcheck source=tests/program/player.sh
source "$(dirname "$0")/player.sh"

# game PROFILE: the process of the profile's game.
game() { pgrep -f -- "AppActivity $data $1 "; }
relay_of() { tr '\0' '\n' <"/proc/$(game "$1")/environ" | grep '^BRIMSTALL_RELAY_ADDRESS='; }
bring_forward() { xdotool windowraise "$(xdotool search --pid "$(game "$1")" | head -n 1)"; }
# Redis writes its title over its environment, so it is found by its socket.
lobby_gone() { ! pgrep -f -- "$data/services/relay-lobby.sock" >/dev/null; }

echo "BRIMSTALL_RELAY_PROCESSES=3" >"$XDG_CONFIG_HOME/brimstall/config"
launch one
log_in_as_guest one
launch two
log_in_as_guest two
for process in 1 2 3; do
    grep -qs "listening on" "$data/services/relay-$process.log" || fail "relay process $process did not start"
done
[[ $(relay_of one) != "$(relay_of two)" ]] || fail "both profiles reach the same relay process"

"$root/scripts/push.sh" challenge one two 0 || fail "the challenge was not sent"
repeat "click 41 9" logged two "final room Id is"
eventually logged one "challange notifi"
bring_forward one
repeat "click 41 9" logged one "final room Id is"
eventually logged one "makeToss: tossValue"
eventually logged two "makeToss: tossValue"

press_ctrl_c one
press_ctrl_c two
eventually nothing_runs
eventually lobby_gone
