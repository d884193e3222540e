#!/bin/sh
# Makes a minimal Debian 12 (minbase) at TARGET, a folder or a .tar, from this machine's
# own apt sources (/etc/apt/sources.list and /etc/apt/sources.list.d/), so that a machine
# behind a local mirror makes it from that mirror. Its apt lists are kept, so that apt can
# install into it at once. As root, or as a user with subordinate ids (mmdebstrap's
# unshare mode).
#
#   packaging/debian-root.sh build/dev/autopkgtest/bookworm.tar
set -eu

[ $# -eq 1 ] || { echo "usage: $0 TARGET" >&2; exit 2; }
target=$1

sources=""
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ ! -s "$file" ] || sources="$sources $file"
done
[ -n "$sources" ] || { echo "$0: this machine has no apt sources to make Debian 12 from" >&2; exit 1; }

mkdir -p "$(dirname "$target")"
partial="$(dirname "$target")/partial-$(basename "$target")"
rm -rf "$partial"
# shellcheck disable=SC2086
mmdebstrap --quiet --variant=minbase --skip=cleanup/apt/lists bookworm "$partial" $sources
mv "$partial" "$target"
