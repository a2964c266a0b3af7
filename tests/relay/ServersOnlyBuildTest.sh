#!/usr/bin/env bash
# The servers build alone, as on a machine that has only what `scripts/setup.sh --server` installs: pkg-config
# knows only the relay's libraries and the one that the referee's carrom needs, and neither a JDK nor GoogleTest
# can be found.
#     tests/relay/ServersOnlyBuildTest.sh SOURCE_FOLDER
set -euo pipefail
source=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

mkdir "$folder/pkgconfig"
for module in libenet hiredis libutf8proc; do
    cp "$(pkg-config --variable pcfiledir "$module")/$module.pc" "$folder/pkgconfig/"
done
if PKG_CONFIG_LIBDIR=$folder/pkgconfig pkg-config --exists sdl2; then
    echo "the game's libraries are still visible" >&2
    exit 1
fi

PKG_CONFIG_LIBDIR=$folder/pkgconfig cmake -S "$source" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRIMSTALL_SERVERS_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$folder/configure.log" 2>&1 || { cat "$folder/configure.log"; exit 1; }
if grep -v '^CMAKE_DISABLE_FIND_PACKAGE' "$folder/build/CMakeCache.txt" |
    grep -iE 'sdl|jni|java|harfbuzz|curl' >"$folder/found"; then
    echo "the servers' build looked for the game's libraries:" >&2
    cat "$folder/found" >&2
    exit 1
fi
cmake --build "$folder/build" -j6 >"$folder/build.log" 2>&1 || { cat "$folder/build.log"; exit 1; }
for program in brimstall-relay brimstall-referee brimstall-replay brimstall-supervisor; do
    [[ -x $folder/build/bin/$program ]] || { echo "$program was not built" >&2; exit 1; }
done
# It runs, and answers a wrong option with its usage.
status=0
"$folder/build/bin/brimstall-relay" --port 70000 2>"$folder/usage" || status=$?
if [[ $status != 2 ]] || ! grep -q -- '--drain-seconds' "$folder/usage"; then
    echo "the relay did not run: $status" >&2
    exit 1
fi
