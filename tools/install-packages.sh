#!/bin/sh
# Installs the Debian packages that building, running and testing Pilemo need.
set -eu

packages="
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    qt6-tools-dev qt6-l10n-tools
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation2
    xvfb xdotool imagemagick
    dpkg-dev debhelper lintian devscripts xz-utils desktop-file-utils appstream appstream-compose x11-utils
    git faketime locales xauth mmdebstrap autopkgtest
    qt6-wayland weston
    at-spi2-core dbus-daemon dbus-x11
    orca openbox speech-dispatcher
    stress-ng
    libxcb1-dev libx11-dev libfontconfig-dev x11-xserver-utils
    libcanberra-dev libcanberra-pulse sound-theme-freedesktop
    pipewire pipewire-bin pipewire-pulse wireplumber pulseaudio-utils
    libc-l10n qt6-gtk-platformtheme
    mutter gstreamer1.0-tools gstreamer1.0-pipewire
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    kwin-wayland kwin-x11 kwin-style-breeze libwayland-dev plasma-wayland-protocols
    sway grim
"

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
$as_root apt-get update -q
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $packages
