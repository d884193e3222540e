#!/bin/sh
# Runs the package's autopkgtests with Debian's own runner on the built .deb, in a
# throwaway copy of a minimal Debian 12 (autopkgtest-virt-chroot, as root, with its own
# /proc and /dev/shm in a mount namespace of its own).
#
#   packaging/run-autopkgtests.sh WORK SOURCE_TREE DEB...
#
# The Debian 12 tarball is $PILEMO_AUTOPKGTEST_DIR/bookworm.tar, made by debian-root.sh
# when missing, and the .debs the tests' Depends download are kept in
# $PILEMO_AUTOPKGTEST_DIR/archives/ for the next run (default: build/dev/autopkgtest).
# The throwaway root and the runner's output go under WORK.
set -eu

[ $# -ge 3 ] || { echo "usage: $0 WORK SOURCE_TREE DEB..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "$0: autopkgtest-virt-chroot needs root: run as root, or with sudo -n allowed" >&2; exit 1; }
    exec sudo -n PILEMO_AUTOPKGTEST_DIR="${PILEMO_AUTOPKGTEST_DIR:-}" "$0" "$@"
fi
kept=${PILEMO_AUTOPKGTEST_DIR:-$here/../build/dev/autopkgtest}
work=$1
source=$2
shift 2

[ -e "$kept/bookworm.tar" ] || "$here/debian-root.sh" "$kept/bookworm.tar"
mkdir -p "$kept/archives/partial" "$work/root"
trap 'rm -rf "$work/root"' EXIT
tar --directory "$work/root" --extract --file "$kept/bookworm.tar"

export work kept source
unshare --mount --propagation private sh -eu -c '
mount -t proc proc "$work/root/proc"
mount -t tmpfs -o mode=1777 shm "$work/root/dev/shm"
mount --bind "$kept/archives" "$work/root/var/cache/apt/archives"
autopkgtest --output-dir "$work/output" "$@" "$source" -- chroot "$work/root"
' run-autopkgtests "$@"
