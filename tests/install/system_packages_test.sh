#!/usr/bin/env bash
# The three Debian packages on this machine: installed together with apt-get
# from BUILD_DIR/packages/, a C client built from the installed examples with
# pkg-config alone and run headless, the game started headless from
# /usr/games, and then all three purged, leaving none of their files and no
# trace in the dynamic linker's cache. It changes the system, so it runs as
# root only (as CI does), and not where any of the three or any of their
# files is there already; otherwise it is skipped (status 77) with a message.
#   system_packages_test.sh BUILD_DIR PYTHON
set -euo pipefail
build=$(cd "$1" && pwd) python=$2
here=$(cd "$(dirname "$0")" && pwd)
names=(libtovra-media1 libtovra-media-dev tovra-game)
banner="デバッグ情報"
skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

[[ $(id -u) -eq 0 ]] || skip "installing packages takes root; run the suite as root to install and purge them"
for name in "${names[@]}"; do
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
    skip "$name is installed on this machine already, and the test would purge it"
  fi
done
mapfile -t debs < <(printf '%s\n' "$build"/packages/{libtovra-media1,libtovra-media-dev,tovra-game}_*.deb)
for deb in "${debs[@]}"; do [[ -f $deb ]] || fail "no $deb (tools/package-deb.sh makes them)"; done
# Files of theirs that are there already belong to something else (an
# installed prefix, an older package), which the test would overwrite.
while IFS= read -r path; do
  if [[ -e /$path && ! -d /$path ]]; then
    skip "/$path is on this machine already, and installing the packages would replace it"
  fi
done < <(for deb in "${debs[@]}"; do dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||'; done)

scratch=$(mktemp -d)
purge() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${names[@]}" >"$scratch/purge.log" 2>&1; }
cleanup() {
  # A failed run takes its packages away too.
  dpkg-query -W -f='${Status}' tovra-game 2>/dev/null | grep -q 'install ok installed' && purge
  rm -rf "$scratch"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs[@]}" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "apt-get install of the three packages failed"; }
for name in "${names[@]}"; do dpkg -L "$name"; done | sort -u >"$scratch/files.txt"
grep -q 'libtovra_media\.so\.1 ' <<<"$(ldconfig -p)" || fail "the dynamic linker's cache does not list libtovra_media.so.1"
man -w dxlib_sound_play >/dev/null || fail "man finds no page dxlib_sound_play"
# A constant by its name, through its page's link to the list of constants.
[[ $(readlink -f "$(man -w dxlib_key_return)") == */tovra_media_constants.3.gz ]] ||
  fail "man dxlib_key_return does not open the list of constants"
flags=$(pkg-config --cflags --libs tovra_media)
[[ ${flags// /} == -ltovra_media ]] || fail "pkg-config gives '$flags', not -ltovra_media alone"

# A client of the installed library, built with pkg-config alone and run
# headless where its picture is.
examples=/usr/share/doc/libtovra-media-dev/examples
cp -r "$examples" "$scratch/client"
cd "$scratch/client"
# shellcheck disable=SC2046  # the flags are words on purpose
cc -Wall -Wextra -Werror window.c -o window $(pkg-config --cflags --libs tovra_media) ||
  fail "the installed window example does not build with pkg-config"
loaded=$(readlink -f "$(ldd ./window | awk '/libtovra_media/ { print $3 }')")
[[ $loaded == /usr/lib/*/libtovra_media.so.1.* ]] || fail "the client would load tovra_media from '$loaded'"
printf '3 capture frame.bmp\n4 quit\n' >"$scratch/frames.script"
TOVRA_MEDIA_HEADLESS=1 TOVRA_MEDIA_SCRIPT=$scratch/frames.script timeout 60 ./window || fail "the client returned $?"
"$python" "$here/capture_check.py" frame frame.bmp 640 480 || fail "the client captured no drawn frame"

# The game from /usr/games, as a player starts it; it writes nothing of its
# own among the installed files.
cd "$scratch"
printf '10 quit\n' >"$scratch/quit.script"
status=0
TOVRA_MEDIA_HEADLESS=1 TOVRA_MEDIA_SCRIPT=$scratch/quit.script timeout 60 /usr/games/tovra_game \
  >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
if [[ $status -ne 0 || $(head -n 1 "$scratch/out.txt") != "$banner" ]]; then
  echo "--- stdout:"; cat "$scratch/out.txt"
  echo "--- stderr:"; cat "$scratch/err.txt"
  fail "/usr/games/tovra_game returned $status"
fi
find /usr/share/games/tovra-game | sort | comm -23 - "$scratch/files.txt" >"$scratch/new.txt"
[[ ! -s $scratch/new.txt ]] || fail "the game wrote into its data folder: $(cat "$scratch/new.txt")"

purge || { cat "$scratch/purge.log"; fail "apt-get purge of the three packages failed"; }
for name in "${names[@]}"; do
  ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' || fail "$name is still installed"
done
# What the packages brought: every file, link and folder of their own; the
# folders they share with others (/usr/share/icons/hicolor/..., /usr/games)
# may stay.
left=()
while IFS= read -r path; do
  [[ -e $path || -L $path ]] || continue
  [[ -d $path && ! -L $path ]] && dpkg -S "$path" >/dev/null 2>&1 && continue
  [[ -d $path && ! -L $path && $path != *tovra* ]] && continue
  left+=("$path")
done <"$scratch/files.txt"
((${#left[@]} == 0)) || fail "the purge left ${left[*]}"
! grep -q libtovra_media <<<"$(ldconfig -p)" || fail "the dynamic linker's cache still lists libtovra_media"
echo "PASS: the three packages installed, a pkg-config client and the game ran from them, and the purge left nothing"
