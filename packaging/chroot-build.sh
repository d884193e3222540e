#!/bin/sh
# Builds and tests the Debian package in a clean Debian 12 made by mmdebstrap from this
# machine's own apt sources (packaging/debian-root.sh), from debian/control alone:
#   1. the build-deps of the nocheck profile only, then a build without the suite (so
#      neither GoogleTest nor google-benchmark is needed when the tests are off);
#   2. all the build-deps, then a build that runs the suite, which must give the same
#      .deb files;
#   3. the package installed with its autopkgtests' Depends, then those tests.
# Packages are installed as root with the network; each build and test runs as an
# unprivileged user with no network at all, its loopback down too (unshare -n).
#
# Run as root from anywhere in the checkout: packaging/chroot-build.sh
# The minimal system is made once and kept in build/chroot/bookworm (or under
# $PILEMO_CHROOT_DIR); each run works in a fresh copy of it beside it, removed when all
# went well. The packages end in build/chroot/result/. DEB_BUILD_OPTIONS passes through
# (default parallel=4).
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
base=${PILEMO_CHROOT_DIR:-$repo/build/chroot}
options=${DEB_BUILD_OPTIONS:-parallel=4}
pristine=$base/bookworm
root=$base/work
result=$base/result

step_started=0
step() {
    now=$(date +%s)
    [ "$step_started" -eq 0 ] || echo "=== took $((now - step_started)) s"
    step_started=$now
    echo "=== $*"
}

if [ ! -e "$pristine/.complete" ]; then
    step "making a minimal Debian 12 in $pristine"
    rm -rf "$pristine"
    "$repo/packaging/debian-root.sh" "$pristine"
    chroot "$pristine" useradd --create-home --shell /bin/sh builder
    touch "$pristine/.complete"
fi

step "copying the minimal system and the source"
rm -rf "$root" "$result"
cp -a "$pristine" "$root"
mkdir -p "$root/build/pilemo" "$result"
git -C "$repo" ls-files -z --cached --others --exclude-standard \
    | (cd "$repo" && tar --null --files-from=- --ignore-failed-read --create --file=-) \
    | tar --extract --directory="$root/build/pilemo" --file=-
chroot "$root" chown -R builder:builder /build

# Everything below runs in a mount namespace of its own, so that the chroot's /proc and
# /dev/shm go away with it.
export root options result
unshare --mount --propagation private sh -eu -c '
step_started=$(date +%s)
step() {
    now=$(date +%s)
    echo "=== took $((now - step_started)) s"
    step_started=$now
    echo "=== $*"
}
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"

as_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}
# The unprivileged user, with no network at all: a new network namespace, whose loopback
# stays down, so that nothing can lean on a local server.
as_builder() {
    unshare --net chroot --userspec=builder:builder "$root" env -i HOME=/home/builder PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 "$@"
}

step "installing the build-deps of the nocheck profile"
as_root apt-get update -q
as_root apt-get build-dep -y -q --no-install-recommends -P nocheck /build/pilemo/
for absent in libgtest-dev googletest libbenchmark-dev; do
    if as_root dpkg-query -W -f "\${Status}" "$absent" 2>/dev/null | grep -q "ok installed"; then
        echo "$absent is installed for a build without tests" >&2
        exit 1
    fi
done

step "building with the nocheck profile, as builder, with no network"
as_builder sh -c "cd /build/pilemo && DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS=\"nocheck $options\" dpkg-buildpackage -us -uc -b"
mkdir -p "$result/nocheck"
mv "$root"/build/*.deb "$root"/build/*.changes "$root"/build/*.buildinfo "$result/nocheck/"

step "installing all the build-deps"
as_root apt-get build-dep -y -q --no-install-recommends /build/pilemo/

step "building and running the suite, as builder, with no network"
as_builder sh -c "cd /build/pilemo && DEB_BUILD_OPTIONS=\"$options\" dpkg-buildpackage -us -uc -b"
mv "$root"/build/*.deb "$root"/build/*.changes "$root"/build/*.buildinfo "$result/"
for deb in "$result"/*.deb; do
    cmp "$deb" "$result/nocheck/${deb##*/}"
done
echo "the builds with and without the suite gave the same .deb files"

step "installing the package and its tests'"'"' Depends"
depends=$(sed -n "s/^Depends: *//p" "$root/build/pilemo/debian/tests/control" | tr "," " " | sed "s/@//")
mkdir -p "$root/build/debs"
cp "$result"/pilemo_*.deb "$root/build/debs/"
as_root sh -c "apt-get install -y -q --no-install-recommends /build/debs/pilemo_*.deb $depends"

for test in $(sed -n "s/^Tests: *//p" "$root/build/pilemo/debian/tests/control" | tr "," " "); do
    step "running the autopkgtest $test as builder, with no network"
    as_builder sh -c "cd /build/pilemo && AUTOPKGTEST_TMP=\$(mktemp -d) debian/tests/$test"
done
step "done"
'
rm -rf "$root"
