#!/usr/bin/env bash
# Makes sure the Debian packages that build and test the project are there.
# As root it installs what is missing; otherwise it prints the one apt-get
# line to run and fails.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpixman-1-dev libfreetype-dev libfontconfig-dev
  libpng-dev libjpeg-dev zlib1g-dev libtinyxml2-dev libx11-dev libxext-dev libogg-dev
  libopenal-dev libsndfile1-dev libzip-dev libbz2-dev liblzma-dev libssl-dev unzip
  zip p7zip-full sox libsox-fmt-mp3
  libgtest-dev libgmock-dev
  fonts-ipafont-gothic
  xvfb xauth xdotool x11-utils imagemagick python3
  dpkg-dev file desktop-file-utils appstream man-db
  sndfile-programs vorbis-tools
  # The window manager of the full-screen test (on X11, full screen is its
  # business) and of the exit-path tests.
  openbox
  clang libclang-rt-14-dev valgrind
  # The web tests' driver runs on node (tools/web/build-deps.sh installs the
  # rest of the web build's tools).
  nodejs
  # The start-up benchmark counts the picture files opened.
  strace
  # The package test; tools/package-deb.sh installs these itself when it is
  # run alone.
  debhelper lintian build-essential
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

command="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages. Run as root:" >&2
  echo "  apt-get update && $command" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$command
