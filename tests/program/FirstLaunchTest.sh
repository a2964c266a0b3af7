#!/usr/bin/env bash
# From a first launch through the guest login to the break in the tutorial.
# shellcheck source=tests/program/player.sh
source "$(dirname "$0")/player.sh"

launch default
log_in_as_guest default
[[ $(stored default NickName) == Guest_* ]] || fail "no guest is stored"

repeat "click 12 55" logged default "stepNumber is 1"
repeat "drag 50 80 53 80" logged default "stepNumber is 2" # the striker
repeat "drag 45 40 50 45" logged default "stepNumber is 3" # the aim
drag 97 25 97 70                                           # the power bar
eventually logged default "give 10 more seconds"           # the pieces have come to rest

press_ctrl_c default
eventually nothing_runs
