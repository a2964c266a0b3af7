#!/usr/bin/env bash
# The step-by-step region of docs/hosting.md, its commands run as they stand, on a machine of its own: a mount and
# network namespace in which /etc, /opt, /run, /var/lib and /var/log are overlays that vanish with it, the tree is
# at /opt/brimstall, and the docs' host names are this machine. It needs root, as the docs' commands do.
#     tests/deploy/HostingTest.sh REGION_MEETING
set -euo pipefail
if ((EUID != 0)); then
    echo "skipped: the docs' commands need root"
    exit 77
fi
if [[ ${1-} != --inside ]]; then
    exec unshare --mount --net --propagation private "$0" --inside "$@"
fi
meeting=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/brimstall-hosting-XXXXXX)
# The users "postgres" and "brimstall" pass through it.
chmod 711 "$scratch"
trap 'rm -rf "$scratch"' EXIT

# Whatever is written below `target` goes to the scratch folder.
overlay() {
    local lower=$1 target=$2 name=$3
    mkdir -p "$scratch/$name/upper" "$scratch/$name/work"
    mount -t overlay overlay -o "lowerdir=$lower,upperdir=$scratch/$name/upper,workdir=$scratch/$name/work" "$target"
}
overlay /etc /etc etc
overlay /opt /opt opt
overlay /run /run run
overlay /var/lib /var/lib var-lib
overlay /var/log /var/log var-log
mkdir /opt/brimstall
overlay "$root" /opt/brimstall tree
# With no build of the tree's own where the docs' commands build (a cache of another source folder stops
# CMake), but the Chipmunk that the tree built, since this machine reaches no package source.
mkdir -p "$scratch/build-servers" /opt/brimstall/build/servers
mount --bind "$scratch/build-servers" /opt/brimstall/build/servers
ip link set lo up
echo "127.0.0.1 db.example.org lobby.example.org relay1.example.org carrom.example.org" >>/etc/hosts

# Killed with this script, as the services are with it.
BRIMSTALL_REGION_MEETING=$meeting BRIMSTALL_HOSTING_SCRATCH=$scratch \
    setpriv --pdeathsig KILL node --test "$root/tests/deploy/hosting.test.mjs"
