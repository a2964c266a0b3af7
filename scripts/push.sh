#!/usr/bin/env bash
# Sends a friend request or a challenge from one profile to another.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/environment.sh

usage="Usage: scripts/push.sh friend FROM TO
       scripts/push.sh challenge FROM TO [ROOM]

FROM and TO are profiles that are logged in; the first one is called 'default'.
ROOM counts from 0, the cheapest."

# stored PROFILE KEY: a text from the profile's settings store.
stored() {
    check_profile_name "$1"
    node -e 'const text = require(process.argv[1])[process.argv[2]]; text ? console.log(text) : process.exit(1)' \
        "$data_folder/profiles/$1/settings.json" "$2" 2>/dev/null || fail "The profile '$1' is not logged in."
}

[[ $# == [34] && ($1 == friend || $1 == challenge) ]] || fail "$usage"
room=${4-0}
rooms=$(node -p 'require("./res/RoomsProperties.json").maindata.length')
[[ $room =~ ^[0-9]$ && $room -lt $rooms ]] || fail "The rooms are numbered 0 to $((rooms - 1))."

sender_id=$(stored "$2" objectId)
sender_key=$(stored "$2" onesignal_key)
name=$(stored "$2" NickName)
receiver_key=$(stored "$3" onesignal_key)

message="$name added you as friend"
# The 1 marks a first challenge; accepting it sends one back.
[[ $1 == friend ]] || message="$name Challenge you to Play,$room,1,$sender_key"

# The backend stores a friendship only when the other side asked for it, so the asker's request goes there first.
ask_backend() {
    load_config
    local port_file=$data_folder/services/backend.port
    local url=${BRIMSTALL_BACKEND_BASE_URL:-}
    [[ $url || ! -r $port_file ]] || url=http://127.0.0.1:$(<"$port_file")/parse
    [[ $url ]] || fail "No backend is running."
    # shellcheck disable=SC2016 # JavaScript, not the shell's
    node -e '
        const [url, appId, restKey, session, from, to] = process.argv.slice(1);
        const pointer = (objectId) => ({ __type: "Pointer", className: "_User", objectId });
        fetch(`${url}/classes/FriendRequest`, {
          method: "POST",
          headers: { "X-Parse-Application-Id": appId, "X-Parse-REST-API-Key": restKey,
                     "X-Parse-Session-Token": session, "Content-Type": "application/json" },
          body: JSON.stringify({ from: pointer(from), to: pointer(to) }),
        }).then(async (answer) => {
          // 137: asked already, which is as good.
          const { code } = await answer.json().catch(() => ({}));
          if (!answer.ok && code !== 137) throw new Error(`the backend answered ${answer.status}`);
        }).catch((error) => { console.error(`The request was not stored: ${error.message}`); process.exit(1); });
    ' "$url" "${BRIMSTALL_BACKEND_APP_ID:-BrimstallLocalApplicationId0000000000001}" \
        "${BRIMSTALL_BACKEND_REST_KEY:-BrimstallLocalRestApiKey0000000000000001}" \
        "$(stored "$2" sessionToken)" "$sender_id" "$(stored "$3" objectId)"
}
[[ $1 == challenge ]] || ask_backend "$@"
"${java_command[@]}" com.velmorant.brimstall.PushCommand "$data_folder" "$sender_id:$receiver_key:$message"
