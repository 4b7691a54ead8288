#!/usr/bin/env bash
# The Debian package: built with cpack, its dependencies found by
# dpkg-shlibdeps, unpacked into a scratch root with dpkg -x, and the unpacked
# launcher started headless from elsewhere with a script that closes the
# window: the game finds its library and its data in the unpacked tree.
#   deb_test.sh BUILD_DIR CPACK PYTHON
set -euo pipefail
build=$1 cpack=$2 python=$3
banner="デバッグ情報"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(find "$scratch/out" -maxdepth 1 -name '*.deb')
[[ -f $deb ]] || fail "cpack made no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libfreetype libpng libjpeg fonts-ipafont-gothic; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
usr=$root/usr
[[ -x $usr/bin/tovra_game ]] || fail "no launcher usr/bin/tovra_game"
desktop-file-validate "$usr/share/applications/tovra_game.desktop" || fail "the desktop entry is not valid"
"$python" - "$usr/share/icons/hicolor" <<'PY' || fail "the icon is not where the icon theme looks"
import pathlib, struct, sys
icons = list(pathlib.Path(sys.argv[1]).glob("*/apps/tovra_game.png"))
if not icons:
    sys.exit("no apps/tovra_game.png in the hicolor theme")
for icon in icons:
    width, height = struct.unpack(">II", icon.read_bytes()[16:24])
    if icon.parent.parent.name != f"{width}x{height}":
        sys.exit(f"{icon} is {width}x{height}")
PY
library=$(find "$usr" -name 'libtovra_media.so.*' -type f)
soname=$(objdump -p "$library" | awk '/SONAME/ { print $2 }')
[[ $soname == libtovra_media.so.1 ]] || fail "the library's soname is '$soname'"

program=$usr/libexec/tovra_game
loaded=$(ldd "$program" | awk '/libtovra_media/ { print $3 }')
[[ $loaded == "$root"/* ]] || fail "the unpacked program would load tovra_media from '$loaded'"

printf '# a few frames of the title, then the window is closed\n10 quit\n' >"$scratch/quit.script"
cd "$scratch"
status=0
TOVRA_MEDIA_SCRIPT=$scratch/quit.script timeout 60 "$usr/bin/tovra_game" >"$scratch/out.txt" 2>"$scratch/err.txt" ||
  status=$?
if [[ $status -ne 0 || $(head -n 1 "$scratch/out.txt") != "$banner" ]]; then
  echo "--- stdout:"; cat "$scratch/out.txt"
  echo "--- stderr:"; cat "$scratch/err.txt"
  fail "the unpacked launcher returned $status"
fi
echo "PASS: $(basename "$deb") unpacked, its launcher started the game from its own tree"
