#!/usr/bin/env bash
# The library as its users get it: installed into a scratch prefix that is
# then moved (the pkg-config file and the CMake package must find it where it
# lies), the installed examples built from a copy with pkg-config and with
# find_package, nothing taken from the source or build tree, and each program
# run headless with a script that captures a frame and quits (the sound
# example's sound captured too).
#   examples_test.sh BUILD_DIR C_COMPILER PYTHON [FLAGS]
set -euo pipefail
build=$1 cc=$2 python=$3 flags=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$scratch/staged" >/dev/null
mv "$scratch/staged" "$scratch/prefix"
prefix=$scratch/prefix
pkgconfig_dir=$(dirname "$(find "$prefix" -name tovra_media.pc)")
examples=$(find "$prefix" -type d -path '*/doc/*/examples')
[[ -f $examples/window.c ]] || fail "no examples installed under $prefix"
cp -r "$examples" "$scratch/examples"
cd "$scratch/examples"

names=()
for source in *.c; do
  name=${source%.c}
  # shellcheck disable=SC2046,SC2086  # the flags are words on purpose
  "$cc" $flags -Wall -Wextra -Werror "$source" -o "$scratch/$name-pkg-config" \
    $(PKG_CONFIG_PATH=$pkgconfig_dir pkg-config --cflags --libs tovra_media) ||
    fail "$source does not build with pkg-config"
  names+=("$name")
done

CFLAGS="$flags -Wall -Wextra -Werror" LDFLAGS=$flags cmake -S . -B "$scratch/cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$scratch/cmake.log" ||
  { cat "$scratch/cmake.log"; fail "the examples' CMake project does not configure"; }
package_dir=$(sed -n 's/^tovra_media_DIR:PATH=//p' "$scratch/cmake/CMakeCache.txt")
[[ $package_dir == "$prefix"/* ]] || fail "find_package found tovra_media in $package_dir, not under $prefix"
cmake --build "$scratch/cmake" >"$scratch/build.log" || { cat "$scratch/build.log"; fail "the examples do not build with CMake"; }

printf '2 mouse 100 80\n2 key a down\n3 capture frame.bmp\n4 quit\n' >"$scratch/frames.script"
for name in "${names[@]}"; do
  for program in "$scratch/$name-pkg-config" "$scratch/cmake/$name"; do
    library=$(LD_LIBRARY_PATH=$prefix/lib ldd "$program" | awk '/libtovra_media/ { print $3 }')
    [[ $library == "$prefix"/* ]] || fail "$program would load tovra_media from '$library'"
    rm -f frame.bmp sound.wav
    LD_LIBRARY_PATH=$prefix/lib TOVRA_MEDIA_SCRIPT=$scratch/frames.script TOVRA_MEDIA_AUDIO_CAPTURE=sound.wav \
      timeout 60 "$program" || fail "$program returned $?"
    "$python" "$here/capture_check.py" frame frame.bmp 640 480 || fail "$program captured no drawn frame"
    if [[ $name == sound ]]; then
      "$python" "$here/capture_check.py" sound sound.wav || fail "$program played nothing"
    fi
  done
done
echo "PASS: ${names[*]} built with pkg-config and with CMake against the moved prefix, each ran and drew"
