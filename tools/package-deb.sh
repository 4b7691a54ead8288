#!/usr/bin/env bash
# Builds the three Debian packages (libtovra-media1, libtovra-media-dev,
# tovra-game) from debian/ with dpkg-buildpackage, and leaves them in
# $TOVRA_BUILD_DIR/packages/ (default build/packages/).
#
# dpkg-buildpackage writes its packages beside the source tree it builds, so
# the tree is copied into that folder first and built there: nothing lands
# outside the build folder, and the working tree stays as it was. As root it
# installs what the build needs when missing; otherwise it prints the apt-get
# line to run and fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TOVRA_BUILD_DIR:-$root/build}
packages=$build_dir/packages

# Runs an apt-get command as root, or prints it and fails.
updated=no
as_root() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get update && $*" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  [[ $updated == yes ]] || apt-get update -qq
  updated=yes
  "$@"
}

# What building and checking the packages takes beyond the Build-Depends of
# debian/control, which dpkg-checkbuilddeps reads and apt-get installs.
tools=(dpkg-dev debhelper lintian build-essential)
missing=()
for package in "${tools[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
((${#missing[@]} == 0)) || as_root apt-get install -y --no-install-recommends "${missing[@]}"
(cd "$root" && dpkg-checkbuilddeps >/dev/null 2>&1) || as_root apt-get build-dep -y --no-install-recommends "$root"

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
source=$packages/tovra-$version
rm -rf "$packages"
mkdir -p "$source"
# The tree as it is (changes not yet committed included), without any build
# folder or a package build's leftovers.
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude='./obj-*' \
  --exclude='./debian/.debhelper' --exclude='./debian/tmp' -cf - . | tar -C "$source" -xf -

# The three packages alone: no debug symbol packages beside them.
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }noautodbgsym"
(cd "$source" && dpkg-buildpackage -b -us -uc -J"$(nproc)") >"$packages/build.log" 2>&1 ||
  { tail -n 60 "$packages/build.log"; echo "package-deb: dpkg-buildpackage failed (log: $packages/build.log)" >&2; exit 1; }
rm -rf "$source"
ls -1 "$packages"/*.deb
