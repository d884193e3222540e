#!/bin/sh
# The programs the side-by-side benchmark measures the game against, and what it needs
# to build its helpers, from Debian; the game itself needs none of them. Run as root.
set -eu
apt-get install -y --no-install-recommends oneko xpenguins libx11-dev xvfb xdotool \
    weston libwayland-dev wayland-protocols qt6-wayland imagemagick python3
