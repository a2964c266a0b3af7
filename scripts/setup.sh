#!/usr/bin/env bash
# Installs whatever is missing to build and play Brimstall; with --test, also what the tests need; with
# --server, only what the backend, the sandbox, the relay and the referee need. It prints nothing and changes
# nothing when all is there.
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

# Debian's Chipmunk keeps its debug checks, which slow every step and print two lines when a match starts. So
# it is built here from Debian's source package, pinned by its version and by the checksums of its files, with
# the game's own rule for floating point. CMake finds it in build/chipmunk.
chipmunk_source=chipmunk=7.0.3-5
chipmunk_folder=build/chipmunk
chipmunk_flags="-O2 -DNDEBUG -ffp-contract=off -fvisibility=hidden"

# apt reads the source package from the same Debian mirrors as the binary ones, through an index of its own
# in `work`, so that neither the system's sources nor its lists change.
fetch_debian_source() {
    local work=$1 package=$2
    local options=(-q -o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=- \
        -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=true)
    mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
    # shellcheck disable=SC2016 # apt fills in the fields.
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Origin: Debian' 'Target-Of: deb' |
        sort -u | sed 's/^/deb-src /' >"$work/sources.list"
    apt-get "${options[@]}" update
    (cd "$work/download" && apt-get "${options[@]}" source --download-only "$package")
}

build_chipmunk() {
    local work=$1
    fetch_debian_source "$work" "$chipmunk_source"
    (cd "$work/download" && sha256sum --strict --quiet -c -) <scripts/chipmunk.sha256
    dpkg-source -x "$work/download/${chipmunk_source/=/_}.dsc" "$work/source"
    cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$chipmunk_flags" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF -DINSTALL_STATIC=ON \
        -DCMAKE_INSTALL_PREFIX="$PWD/$chipmunk_folder" -DCMAKE_INSTALL_LIBDIR=lib
    cmake --build "$work/build"
    rm -rf "$chipmunk_folder"
    cmake --install "$work/build"
}

# The copy of the checksums is made last, so an interrupted build is begun again.
install_chipmunk() {
    local stamp=$chipmunk_folder/checksums
    cmp -s scripts/chipmunk.sha256 "$stamp" && return
    if ! command -v apt-get >/dev/null; then
        echo "This is not Debian: build Chipmunk 7.0.3 with $chipmunk_flags into $chipmunk_folder." >&2
        return
    fi
    echo "==> Building Chipmunk without its debug checks"
    local work
    work=$(mktemp -d)
    if ! build_chipmunk "$work" >"$work/log" 2>&1; then
        tail -n 20 "$work/log" >&2
        echo "Chipmunk could not be built; the whole account is in $work/log." >&2
        exit 1
    fi
    cp scripts/chipmunk.sha256 "$stamp"
    rm -rf "$work"
}

# Two players may start at once from the same folder.
exec {lock}<scripts/packages.txt
flock "$lock"

install_debian_packages
# The referee replays strokes with the game's own physics, so the servers need it too.
install_chipmunk
if ! install_node_packages backend; then
    echo "The backend's packages could not be installed." >&2
    # The game can be played offline without them; the tests and the servers cannot run.
    [[ $sections == "server|play" ]]
fi
