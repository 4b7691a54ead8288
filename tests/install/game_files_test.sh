#!/usr/bin/env bash
# The installed game: installed into a scratch prefix that is then moved,
# its desktop entry and AppStream metadata passed by their validators, one
# icon for each size of the icon theme (each as large as its folder says) and
# the scalable one, and the launcher started headless from elsewhere with a
# script that closes the window: the game finds its library and its data in
# the moved tree, and writes nothing into its data folder.
#   game_files_test.sh BUILD_DIR PYTHON
set -euo pipefail
build=$1 python=$2
banner="デバッグ情報"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$scratch/staged" >/dev/null
mv "$scratch/staged" "$scratch/prefix"
prefix=$scratch/prefix
share=$prefix/share

desktop=$share/applications/example.tovra.game.desktop
metainfo=$share/metainfo/example.tovra.game.metainfo.xml
[[ -f $desktop && -f $metainfo ]] || fail "no desktop entry or metadata under $share"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata is not valid"
grep -qx '<launchable type="desktop-id">example.tovra.game.desktop</launchable>' <(sed 's/^ *//' "$metainfo") ||
  fail "the metadata does not launch the installed desktop entry"

"$python" - "$share/icons/hicolor" <<'PY' || fail "the icons are not where the icon theme looks"
import pathlib, struct, sys
theme = pathlib.Path(sys.argv[1])
for size in (16, 32, 48, 64, 128, 256):
    icon = theme / f"{size}x{size}" / "apps" / "tovra_game.png"
    if not icon.is_file():
        sys.exit(f"no {icon}")
    width, height = struct.unpack(">II", icon.read_bytes()[16:24])
    if (width, height) != (size, size):
        sys.exit(f"{icon} is {width}x{height}")
if not (theme / "scalable" / "apps" / "tovra_game.svg").is_file():
    sys.exit("no scalable icon")
PY

launcher=$prefix/games/tovra_game
[[ -x $launcher ]] || fail "no launcher games/tovra_game"
program=$(find "$prefix" -path '*/libexec/tovra_game' -type f)
loaded=$(ldd "$program" | awk '/libtovra_media/ { print $3 }')
[[ $loaded == "$prefix"/* ]] || fail "the installed program would load tovra_media from '$loaded'"

data=$share/games/tovra-game
find "$data" | sort >"$scratch/data-before.txt"
printf '# a few frames of the title, then the window is closed\n10 quit\n' >"$scratch/quit.script"
cd "$scratch"
status=0
TOVRA_MEDIA_SCRIPT=$scratch/quit.script timeout 60 "$launcher" >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
if [[ $status -ne 0 || $(head -n 1 "$scratch/out.txt") != "$banner" ]]; then
  echo "--- stdout:"; cat "$scratch/out.txt"
  echo "--- stderr:"; cat "$scratch/err.txt"
  fail "the installed launcher returned $status"
fi
find "$data" | sort | diff "$scratch/data-before.txt" - || fail "the game wrote into its data folder"

# The launcher starts the program by its path resolved whole, as ps then
# shows it: the same launcher in a tree of the same layout, where a
# stand-in for the program says the path it was started as.
grep -qx "StartupWMClass=tovra_game" "$share/applications/"*.desktop || fail "the desktop entry names no StartupWMClass=tovra_game"
tree=$scratch/layout
mkdir -p "$tree/games" "$tree/libexec" "$tree/share/games/tovra-game"
cp "$launcher" "$tree/games/tovra_game"
# shellcheck disable=SC2016  # $0 is the stand-in's own
printf '#!/bin/sh\necho "$0"\n' >"$tree/libexec/tovra_game"
chmod +x "$tree/libexec/tovra_game"
started=$("$tree/games/tovra_game")
[[ $started == "$(readlink -f "$tree")/libexec/tovra_game" ]] || fail "the launcher started the program as $started"
echo "PASS: desktop entry, metadata and icons valid; the moved launcher started the game from its own tree"
