#!/usr/bin/env bash
# Two profiles share the servers and reach each other; the servers go with the last game, and keep the accounts.
# shellcheck source=tests/program/player.sh
source "$(dirname "$0")/player.sh"

launch one
log_in_as_guest one
launch two
log_in_as_guest two
account=$(stored two objectId)
[[ $account != "$(stored one objectId)" ]] || fail "both profiles got one account"
"$root/run.sh" --profile two 2>&1 | grep -q "already playing" || fail "a profile could be started twice"

"$root/scripts/push.sh" challenge one two 0 || fail "the challenge was not sent"
repeat "click 41 9" logged two "send feed back to"
eventually logged one "challange notifi"

press_ctrl_c one
port=$(<"$data/services/backend.port")
node -e "fetch('http://127.0.0.1:$port/parse/health')" || fail "the backend went with the first game"
press_ctrl_c two
eventually nothing_runs

launch two
eventually recorded two "Enter Main Menu"
[[ $(stored two objectId) == "$account" ]] || fail "the account was not restored"
kill -KILL -- "-${games[two]}"
eventually nothing_runs
