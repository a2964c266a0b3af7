#!/usr/bin/env bash
# Checks the format, builds everything under AddressSanitizer and UBSan with warnings as errors, and runs the
# tests. Any arguments go to ctest: ./test.sh -R relay
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh --test

echo "== Format"
find Classes carrom engine jni referee relay supervisor tests tools \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror

echo "== Build"
cmake --preset check --log-level=WARNING >/dev/null
cmake --build --preset check

echo "== Tests"
ctest --preset check --parallel "$(nproc)" "$@"
