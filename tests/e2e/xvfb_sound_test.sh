#!/usr/bin/env bash
# sound_window under Xvfb, which has no audio device: its short play must
# last the sound, and its long play end when the window manager's close
# request arrives. Its sound device does not open (ALSA without a single
# device defined), and nothing the sound libraries say of it reaches
# stderr: their lines are in the log.
#   xvfb_sound_test.sh SOUND_WINDOW WM_CLOSE
set -uo pipefail
program=$1 wm_close=$2

source "$(dirname "$(readlink -f "$0")")/real_window.sh"
open_real_window
log=$scratch/output
: >"$scratch/alsa.conf"
ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=$scratch/alsa.conf TOVRA_MEDIA_LOG=$scratch/log.txt \
  "$program" "$scratch" >"$log" 2>"$scratch/errors" &
pid=$!

# Bounded by the clock: on a loaded machine each try may itself take long.
deadline=$((SECONDS + 60))
until grep -q '^waiting for the close' "$log"; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its long play"
  ((SECONDS < deadline)) || fail "no long play within 60 seconds"
  sleep 0.1
done
window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[[ -n $window ]] || fail "no window is shown"
"$wm_close" "$window" || fail "the close request could not be sent"

wait_for_end "$pid" 20 "the close request"
pid=""
[[ $status -eq 0 ]] || fail "the program returned $status"
! grep -E "ALSA lib|AL lib" "$scratch/errors" || fail "the sound libraries wrote on stderr: $(cat "$scratch/errors")"
for line in "ALSA lib .*Unknown PCM default" "AL lib: (EE) .*Could not open playback device"; do
  grep -q "$line" "$scratch/log.txt" || fail "the log lacks the sound device's '$line': $(cat "$scratch/log.txt")"
done
cat "$log"
