#!/bin/sh
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: packages already present are left as they are.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config ccache clang clang-format libclang-rt-14-dev python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libx11-dev libxext-dev libxss-dev libegl-dev libgl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 xvfb xauth
  liblua5.2-dev libluabind-dev libtinyxml-dev libloki-dev libboost-dev libboost-graph-dev
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libjpeg-turbo-progs libopenjp2-7-dev
  libvorbisidec-dev libogg-dev sox vorbis-tools
  fonts-dejavu-core libfreetype-dev libfontconfig-dev
  libpixman-1-dev libsdl2-mixer-dev x11-apps x11-utils imagemagick xdotool openbox
  libssl-dev openssl binutils libxml2-utils
"

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $package"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
