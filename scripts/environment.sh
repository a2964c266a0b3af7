# shellcheck shell=bash disable=SC2034
# Where the game keeps things, and the player's settings. For run.sh and push.sh to source.

data_folder=${XDG_DATA_HOME:-$HOME/.local/share}/brimstall
config_file=${XDG_CONFIG_HOME:-$HOME/.config}/brimstall/config
build_folder=${BRIMSTALL_BUILD_FOLDER:-$PWD/build/release}

# Java decodes its arguments and file names by the locale.
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || export LC_ALL=C.UTF-8

fail() {
    echo "$*" >&2
    exit 1
}

# The name becomes part of a path.
check_profile_name() {
    [[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9_-]*$ ]] || fail "A profile's name is made of letters, digits, '-' and '_'."
}

# Exports the NAME=value lines of the config file. It is parsed, never executed, and the environment wins.
load_config() {
    [[ -e $config_file ]] || return 0
    local line number=0
    while read -r line || [[ $line ]]; do
        number=$((number + 1))
        line=${line%$'\r'}
        if [[ $line =~ ^(BRIMSTALL_[A-Z_]+)=(.*)$ ]]; then
            [[ ${!BASH_REMATCH[1]-} ]] || export "${BASH_REMATCH[1]}=${BASH_REMATCH[2]}"
        elif [[ $line && $line != \#* ]]; then
            echo "$config_file:$number: ignored, as it is not of the form BRIMSTALL_NAME=value" >&2
        fi
    done <"$config_file"
}

# The JVM serves a few dialogs and files, so it is tuned to start fast and stay small. Its main thread runs
# the game, which needs a native stack and handles Ctrl-C itself.
java_command=(java -Xrs -Xss8m -Xmx64m -XX:+UseSerialGC -XX:TieredStopAtLevel=1 -XX:-UsePerfData
    -XX:ErrorFile="$data_folder/crash.log" -Dawt.useSystemAAFontSettings=on
    -Djava.library.path="$build_folder/lib" -cp "$build_folder/lib/activity.jar")
