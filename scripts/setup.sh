#!/usr/bin/env bash
# Installs whatever is missing to build and play Brimstall; with --test, also what the tests need; with
# --server, only what the backend, the sandbox and the relay need. It prints nothing and changes nothing when
# all is there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

case "${1-}" in
    "") sections="server|play" ;;
    --test) sections="server|play|test" ;;
    --server) sections="server" ;;
    *) echo "Usage: $0 [--test | --server]" >&2; exit 2 ;;
esac

missing_packages() {
    local installed package command
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n')
    while read -r package command; do
        [[ $'\n'$installed$'\n' == *$'\n'"installed $package"$'\n'* ]] && continue
        [[ $command ]] && command -v "$command" >/dev/null && continue
        echo "$package"
    done < <(awk -v wanted="^.($sections).\$" \
        '/^\[/ { on = $0 ~ wanted; next } on && NF && !/^#/' scripts/packages.txt)
}

as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        command -v sudo >/dev/null && sudo "$@"
    fi
}

install_debian_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: going on in the hope that all of scripts/packages.txt is installed." >&2
        return
    fi
    local missing
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]})) || return 0

    echo "==> Installing ${missing[*]}"
    # One unreachable source fails the update, yet the others may well have all we need.
    as_root apt-get update || true
    if ! as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"; then
        echo "The packages could not be installed. As root, run this and try again:" >&2
        echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
}

# The copy of the lock file is made last, so an interrupted install is begun again.
install_node_packages() {
    local folder=$1
    local stamp=$folder/node_modules/.installed-lock.json
    cmp -s "$folder/package-lock.json" "$stamp" && return
    echo "==> Installing the npm packages of $folder/"
    (cd "$folder" && npm ci --loglevel=error) && cp "$folder/package-lock.json" "$stamp"
}

# Two players may start at once from the same folder.
exec {lock}<scripts/packages.txt
flock "$lock"

install_debian_packages
if ! install_node_packages backend; then
    echo "The backend's packages could not be installed." >&2
    # The game can be played offline without them; the tests and the servers cannot run.
    [[ $sections == "server|play" ]]
fi
