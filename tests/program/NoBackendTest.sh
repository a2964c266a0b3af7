#!/usr/bin/env bash
# With a backend that cannot start, the player hears why and plays offline. The config file is read, not run.
# shellcheck source=tests/program/player.sh
source "$(dirname "$0")/player.sh"

mkdir -p "$data/backend/database/cluster"
chmod -R a+rwx "$data/backend/database"
cat >"$XDG_CONFIG_HOME/brimstall/config" <<TEXT
# Somebody else's relay.
BRIMSTALL_RELAY_ADDRESS=127.0.0.1:9
BRIMSTALL_RELAY_APP_ID=\$(touch $home/executed)
touch $home/executed
TEXT

launch one
eventually logged one "you can still play offline"
eventually logged one "PostgreSQL stopped"
eventually recorded one "Enter Login Screen"
click 70 69
eventually recorded one "Enter Main Menu"

[[ ! -e $home/executed ]] || fail "the config file was executed"
logged one "config:4: ignored" || fail "a stray line in the config file went unmentioned"
[[ ! -e $data/services/relay.port ]] || fail "a relay was started although another is configured"
press_ctrl_c one
eventually nothing_runs
