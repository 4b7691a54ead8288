#!/usr/bin/env bash
# The game in a real window under an Xvfb of the test's own: once start-up ends its window is
# mapped at 800 by 600 with the game's title and icon, and a close request
# from the window manager ends the program with 0.
#   xvfb_window_test.sh GAME ASSETS_DIR WM_CLOSE
set -uo pipefail
game=$1 assets=$2 wm_close=$3
title="ぽむりん カードゲーム"

source "$(dirname "$(readlink -f "$0")")/real_window.sh"
open_real_window
log=$scratch/output
cd "$assets" || fail "no folder $assets"
"$game" >"$log" 2>&1 &
pid=$!

wait_for_window "$pid" 120

name=$(xdotool getwindowname "$window")
[[ $name == "$title" ]] || fail "the window's title is '$name', not '$title'"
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
echo "PASS: window 800x600 '$title' with its icon shown, closed on request, program returned 0"
