#!/usr/bin/env bash
# One way for the game's window or display to go, under an Xvfb of the
# test's own: once the game's window is shown, WAY happens, and the program
# has to end by itself with the status that way calls for, with the banner
# first on the console, no unreleased-resource report (the game left its
# loop and released everything), no X error and no sanitizer report, and
# one line saying so where the display was lost.
#   exit_path_test.sh WAY GAME ASSETS_DIR WM_CLOSE
# WAY: wm-close, window-destroyed, connection-killed, server-gone, sigterm,
# sigint or sighup.
set -uo pipefail
way=$1 game=$2 assets=$3 wm_close=$4
banner="デバッグ情報"
display_lost_status=69

source "$(dirname "$(readlink -f "$0")")/real_window.sh"
fail() {
  echo "FAIL ($way): $*"
  echo "--- stdout:"; cat "$scratch/out.txt" 2>/dev/null
  echo "--- stderr:"; cat "$scratch/err.txt" 2>/dev/null
  echo "--- Xvfb on ${DISPLAY:-no display}:"; cat "$scratch/xvfb.txt" 2>/dev/null
  echo "--- the library's log:"; cat "$scratch/media.log" 2>/dev/null
  exit 1
}

open_real_window KILL

cd "$assets" || fail "no folder $assets"
# A job started with & from a script ignores SIGINT, and one started under
# nohup SIGHUP; the game is started as from a terminal, with all three at
# their defaults.
# The library's log, for a failure to show why a start failed.
env --default-signal=HUP,INT,TERM TOVRA_MEDIA_LOG="$scratch/media.log" "$game" >"$scratch/out.txt" 2>"$scratch/err.txt" &
pid=$!

wait_for_window "$pid" 120

expected_status=0
case $way in
  wm-close) "$wm_close" "$window" || fail "the close request could not be sent" ;;
  window-destroyed) xdotool windowclose "$window" || fail "xdotool could not destroy the window" ;;
  connection-killed)
    xkill -id "$window" >/dev/null || fail "xkill could not kill the connection"
    expected_status=$display_lost_status
    ;;
  server-gone)
    kill "$server" && wait "$server"
    server=""
    expected_status=$display_lost_status
    ;;
  sigterm) kill -TERM "$pid" ;;
  sigint) kill -INT "$pid" ;;
  sighup) kill -HUP "$pid" ;;
  *) fail "unknown way" ;;
esac

wait_for_end "$pid" 30 "$way"
pid=""

[[ $status -eq $expected_status ]] || fail "the program returned $status, not $expected_status"
first=$(head -n 1 "$scratch/out.txt")
[[ $first == "$banner" ]] || fail "the first line is '$first', not '$banner'"
! grep -q 'Tovra Error' "$scratch/out.txt" || fail "a resource was left unreleased"
# Other libraries may talk on stderr (the sound system on a machine without
# an audio device); what must not be there is an X error, Xlib's own
# message on a lost connection or a sanitizer's report.
! grep -qE '^X Error|^XIO:|^Xlib: |^X connection to' "$scratch/err.txt" || fail "an X error or Xlib's message"
! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$scratch/err.txt" ||
  fail "a sanitizer report"
lost_lines=$(grep -c 'display.*lost' "$scratch/err.txt")
if ((expected_status == display_lost_status)); then
  [[ $lost_lines -eq 1 ]] && grep -qxF "tovra_media: the display $DISPLAY was lost" "$scratch/err.txt" ||
    fail "not one line saying that the display was lost"
else
  [[ $lost_lines -eq 0 ]] || fail "a display said lost that was not"
fi
echo "PASS: $way: the program returned $status, released everything and wrote no error"
