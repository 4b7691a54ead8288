#!/usr/bin/env bash
# One way for the game's window or display to go, under an Xvfb of the
# test's own, with or without a window manager: once the game's window is
# shown (and, under the manager, taken into its frame), WAY happens, and the
# program has to end by itself within a second with the status that way
# calls for, with the banner first on the console, no unreleased-resource
# report (the game left its loop and released everything), no X error and
# no sanitizer report, and one line saying so where the display was lost.
#   exit_path_test.sh WAY MANAGER GAME ASSETS_DIR WM_CLOSE [HOLD_EXIT]
# WAY: wm-close, window-destroyed, connection-killed, server-gone, sigterm,
# sigint, sighup; or held-exit-sigterm, held-exit-sigint, held-exit-sighup:
# the game closed as by wm-close, its exit held in the window's destruction
# by the preloaded HOLD_EXIT, and then the signal, which has to end it at
# once as it would any program. MANAGER: none or openbox.
# Whether SDL's window destruction waited for ever on a window destroyed
# under a window manager depended on the moment (about one run in three):
# there the way is run in several rounds, each after a delay of its own.
set -uo pipefail
way=$1 manager=$2 game=$3 assets=$4 wm_close=$5 hold_exit=${6:-}
banner="デバッグ情報"
display_lost_status=69

source "$(dirname "$(readlink -f "$0")")/real_window.sh"
fail() {
  echo "FAIL ($way, $manager${round:+, after ${round} s}): $*"
  echo "--- stdout:"; cat "$scratch/out.txt" 2>/dev/null
  echo "--- stderr:"; cat "$scratch/err.txt" 2>/dev/null
  echo "--- Xvfb on ${DISPLAY:-no display}:"; cat "$scratch/xvfb.txt" 2>/dev/null
  echo "--- the library's log:"; cat "$scratch/media.log" 2>/dev/null
  exit 1
}

open_real_window KILL
case $manager in
  none) ;;
  openbox) start_window_manager ;;
  *) fail "unknown window manager" ;;
esac

preload=()
if [[ $way == held-exit-* ]]; then
  [[ -f $hold_exit ]] || fail "no exit hold to preload"
  # AddressSanitizer wants its runtime first among the libraries; the hold
  # intercepts nothing of its.
  preload=(LD_PRELOAD="$hold_exit${LD_PRELOAD:+:$LD_PRELOAD}"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
fi

cd "$assets" || fail "no folder $assets"

# The game started, its window shown, then the way after DELAY seconds.
#   one_round DELAY
one_round() {
  round=$1
  # A job started with & from a script ignores SIGINT, and one started under
  # nohup SIGHUP; the game is started as from a terminal, with all three at
  # their defaults.
  # The library's log, for a failure to show why a start failed.
  env --default-signal=HUP,INT,TERM TOVRA_MEDIA_LOG="$scratch/media.log" "${preload[@]}" "$game" \
    >"$scratch/out.txt" 2>"$scratch/err.txt" &
  pid=$!

  wait_for_window "$pid" 120
  [[ $manager == none ]] || wait_for_frame "$window" 30
  sleep "$1"

  expected_status=0
  started=$(now_ms)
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
    held-exit-*)
      "$wm_close" "$window" || fail "the close request could not be sent"
      wait_for_line "$scratch/err.txt" "hold_exit: the window's destruction is held" 30 ||
        fail "the exit did not reach the window's destruction"
      signal=${way#held-exit-}
      started=$(now_ms)
      kill "-${signal^^}" "$pid"
      # Ended by the signal's own action, as the shell reports it.
      expected_status=$((128 + $(kill -l "${signal^^}")))
      ;;
    *) fail "unknown way" ;;
  esac

  wait_for_end "$pid" 30 "$way"
  pid=""
  took=$(($(now_ms) - started))
  ((took <= 1000)) || fail "the program ended $took ms after $way, not within a second"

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
  if [[ $way == held-exit-* ]]; then
    echo "PASS: $way ($manager): the held exit ended $took ms after the signal, status $status"
    return
  fi
  echo "PASS: $way ($manager): the program returned $status in $took ms, released everything and wrote no error"
}

delays=(0)
[[ $manager == none || $way != window-destroyed ]] || delays=(0 0.05 0.1 0.15 0.2 0.3)
for delay in "${delays[@]}"; do one_round "$delay"; done
