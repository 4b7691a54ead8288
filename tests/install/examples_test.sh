#!/usr/bin/env bash
# The library as its users get it: installed into a scratch prefix that is
# then moved (the pkg-config file and the CMake package must find it where it
# lies), the installed examples built from a copy with pkg-config, with
# nothing but our .pc on its search path, and with find_package, nothing taken
# from the source or build tree, and each program run headless with a script
# that captures a frame and quits (the sounds captured too). The programs
# find the library as the README says: those built with pkg-config through
# the rpath given at link time, those built with CMake through the one CMake
# gives them; neither through LD_LIBRARY_PATH.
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
library_dir=$(dirname "$(find "$prefix" -name 'libtovra_media.so.1')")
examples=$(find "$prefix" -type d -path '*/doc/*/examples')
[[ -f $examples/window.c ]] || fail "no examples installed under $prefix"
cp -r "$examples" "$scratch/examples"
cd "$scratch/examples"

# Our .pc alone, in place of the system's search path: it must need no other.
pkg_config() { PKG_CONFIG_LIBDIR=$pkgconfig_dir pkg-config "$@"; }
pkg_config --cflags --libs tovra_media >/dev/null || fail "tovra_media.pc does not resolve alone"

names=()
for source in *.c; do
  name=${source%.c}
  [[ $name == make_archive ]] && continue
  # shellcheck disable=SC2046,SC2086  # the flags are words on purpose
  "$cc" $flags -Wall -Wextra -Werror "$source" -o "$scratch/$name-pkg-config" \
    $(pkg_config --cflags --libs tovra_media) -Wl,-rpath,"$library_dir" ||
    fail "$source does not build with pkg-config"
  names+=("$name")
done
# The archive example's data, for the programs built with pkg-config (its
# maker is built on libzip, through the system's pkg-config); the CMake build
# makes its own.
# shellcheck disable=SC2046  # the flags are words on purpose
"$cc" -Wall -Wextra -Werror make_archive.c -o "$scratch/make_archive" $(pkg-config --cflags --libs libzip) ||
  fail "make_archive.c does not build"
"$scratch/make_archive" archive.key media.zip picture.png chime.wav || fail "make_archive made no archive"

CFLAGS="$flags -Wall -Wextra -Werror" LDFLAGS=$flags cmake -S . -B "$scratch/cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$scratch/cmake.log" ||
  { cat "$scratch/cmake.log"; fail "the examples' CMake project does not configure"; }
package_dir=$(sed -n 's/^tovra_media_DIR:PATH=//p' "$scratch/cmake/CMakeCache.txt")
[[ $package_dir == "$prefix"/* ]] || fail "find_package found tovra_media in $package_dir, not under $prefix"
cmake --build "$scratch/cmake" >"$scratch/build.log" || { cat "$scratch/build.log"; fail "the examples do not build with CMake"; }

# Both archives hold enciphered entries only, and a wrong key reads nothing.
for archive in media.zip "$scratch/cmake/media.zip"; do
  "$python" - "$archive" <<'PY' || fail "$archive holds entries that are not enciphered"
import sys, zipfile
entries = zipfile.ZipFile(sys.argv[1]).infolist()
sys.exit(0 if entries and all(entry.flag_bits & 1 for entry in entries) else 1)
PY
done
printf '2 mouse 100 80\n2 key a down\n30 capture frame.bmp\n31 quit\n' >"$scratch/frames.script"
printf 'not-the-key\n' >"$scratch/wrong.key"
if TOVRA_MEDIA_SCRIPT=$scratch/frames.script timeout 60 "$scratch/archive-pkg-config" "$scratch/wrong.key" 2>"$scratch/wrong.txt"; then
  fail "the archive example ran with a wrong key"
fi
grep -q "did not load" "$scratch/wrong.txt" || { cat "$scratch/wrong.txt"; fail "the archive example did not say what failed"; }
# Why, in the library's words: the entry and its key's fault, never the key.
grep -q 'picture "media/picture.png" not loaded: .*key' "$scratch/wrong.txt" ||
  { cat "$scratch/wrong.txt"; fail "the archive example did not say why the picture failed"; }
! grep -q "not-the-key" "$scratch/wrong.txt" || fail "the archive example's error names the key"

echo_port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
for name in "${names[@]}"; do
  for program in "$scratch/$name-pkg-config" "$scratch/cmake/$name"; do
    # Each program runs where its data lies; the CMake build's archive is
    # its own, with its own key.
    arguments=()
    folder=$scratch/examples
    case $name in
      echo) arguments=("$echo_port") ;;
      archive)
        arguments=(archive.key)
        [[ $program == "$scratch/cmake/"* ]] && folder=$scratch/cmake
        ;;
    esac
    cd "$folder"
    library=$(ldd "$program" | awk '/libtovra_media/ { print $3 }')
    [[ $library == "$prefix"/* ]] || fail "$program would load tovra_media from '$library'"
    rm -f frame.bmp sound.wav
    TOVRA_MEDIA_SCRIPT=$scratch/frames.script TOVRA_MEDIA_AUDIO_CAPTURE=sound.wav \
      timeout 60 "$program" "${arguments[@]}" || fail "$program returned $?"
    "$python" "$here/capture_check.py" frame frame.bmp 640 480 || fail "$program captured no drawn frame"
    if [[ $name == sound || $name == archive ]]; then
      "$python" "$here/capture_check.py" sound sound.wav || fail "$program played nothing"
    fi
  done
done
echo "PASS: ${names[*]} built with pkg-config and with CMake against the moved prefix, each ran and drew"
