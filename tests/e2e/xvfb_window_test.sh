#!/usr/bin/env bash
# The game in a real window under an Xvfb of the test's own: once start-up ends its window is
# mapped at 800 by 600 with the game's title and icon, and a close request
# from the window manager ends the program with 0. The title is right in
# every property a client may read it from, legacy ones too. The start is
# one on a machine whose sound device does not open (ALSA without a single
# device defined), and nothing reaches stderr. (The game plays no sound, so
# its device is never opened; xvfb_sound_test.sh shows where the sound
# libraries' lines go when it is.)
#   xvfb_window_test.sh GAME ASSETS_DIR WM_CLOSE
set -uo pipefail
game=$1 assets=$2 wm_close=$3
title="ぽむりん カードゲーム"

source "$(dirname "$(readlink -f "$0")")/real_window.sh"
open_real_window
: >"$scratch/alsa.conf"
cd "$assets" || fail "no folder $assets"
ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=$scratch/alsa.conf TOVRA_MEDIA_LOG=$scratch/log.txt \
  "$game" >"$scratch/output" 2>"$scratch/errors" &
pid=$!

wait_for_window "$pid" 120

name=$(xdotool getwindowname "$window")
[[ $name == "$title" ]] || fail "the window's title is '$name', not '$title'"
titles=$(LC_ALL=C.UTF-8 xprop -id "$window" WM_NAME WM_ICON_NAME _NET_WM_NAME _NET_WM_ICON_NAME WM_CLASS)
for property in "WM_NAME(COMPOUND_TEXT) = \"$title\"" "WM_ICON_NAME(COMPOUND_TEXT) = \"$title\"" \
  "_NET_WM_NAME(UTF8_STRING) = \"$title\"" "_NET_WM_ICON_NAME(UTF8_STRING) = \"$title\"" 'WM_CLASS(STRING) = "tovra_game", "tovra_game"'; do
  grep -qxF "$property" <<<"$titles" || fail "no $property among the window's properties: $titles"
done
info=$(xwininfo -id "$window")
grep -q 'Map State: IsViewable' <<<"$info" || fail "the window is not mapped: $info"
grep -q 'Width: 800$' <<<"$info" || fail "the window is not 800 wide: $info"
grep -q 'Height: 600$' <<<"$info" || fail "the window is not 600 high: $info"
# The icon compiled into the program, not a file beside it. Read whole
# before it is searched: grep -q on a pipe would stop reading at the first
# line, and xprop, still writing, would die of SIGPIPE and fail the pipeline.
icon=$(xprop -id "$window" _NET_WM_ICON)
grep -q 'Icon (' <<<"$icon" || fail "the window shows no icon of its own: $icon"

"$wm_close" "$window" || fail "the close request could not be sent"
wait_for_end "$pid" 30 "the close request"
pid=""
[[ $status -eq 0 ]] || fail "the program returned $status"
[[ ! -s $scratch/errors ]] || fail "the program wrote on stderr: $(cat "$scratch/errors")"
echo "PASS: window 800x600 '$title' (in WM_NAME, WM_ICON_NAME, _NET_WM_NAME and _NET_WM_ICON_NAME) with its icon shown, closed on" \
  "request, program returned 0; nothing on stderr"
