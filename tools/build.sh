# shellcheck shell=bash
# For the tools to source, from the top of the tree.

# Brings one target of a preset up to date. Standard output is left to the tool itself.
build_tool() {
    local preset=$1 target=$2
    scripts/setup.sh --test
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" --target "$target"
} >&2
