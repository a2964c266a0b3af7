#!/usr/bin/env bash
# The service units verify as systemd reads them, with the programs that they start where the build put them.
#     tests/deploy/UnitsTest.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
units=$(mktemp -d)
trap 'rm -rf "$units"' EXIT

for unit in "$root"/deploy/systemd/*; do
    sed -e "s|/opt/brimstall/bin/|$build/bin/|g" -e "s|/opt/brimstall/|$root/|g" "$unit" >"$units/$(basename "$unit")"
done
cd "$units"
# An instance of the relay's template, as an operator starts it.
report=$(systemd-analyze verify --man=no ./*.service ./brimstall-relay@5055.service 2>&1) || true
if [[ $report ]]; then
    echo "$report"
    exit 1
fi
