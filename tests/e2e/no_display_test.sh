#!/usr/bin/env bash
# The game on a machine without a display it can open (none named, no
# server at the one named, or a server that refuses the game, as one with
# access control does a client without its cookie): its init fails at once,
# its console says so as it always has, it ends by itself within a second
# with status 1 (a start that failed), and one line on stderr says why,
# whether or not a log was asked for (Xlib's own words on the refusal go to
# the log); the log says the same.
#   no_display_test.sh GAME ASSETS_DIR
set -uo pipefail
game=$1 assets=$2
message="ウィンドウの初期化に失敗しました"

scratch=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL ($case): $*"
  echo "--- stdout:"; cat "$scratch/out.txt"
  echo "--- stderr:"; cat "$scratch/err.txt"
  echo "--- log:"; cat "$scratch/log.txt" 2>/dev/null
  exit 1
}

# A display number that no server holds: no socket and no lock of one.
absent=4999
while [[ -e /tmp/.X11-unix/X$absent || -e /tmp/.X$absent-lock ]]; do absent=$((absent + 1)); done

# A server that lets in only the clients holding its cookie.
xauth -f "$scratch/cookies" add :0 . "$(mcookie)" || { echo "FAIL: no cookie made"; exit 1; }
exec {display_fd}>"$scratch/display"
Xvfb -displayfd "$display_fd" -auth "$scratch/cookies" -nolisten tcp >"$scratch/xvfb.txt" 2>&1 &
server=$!
exec {display_fd}>&-
deadline=$((SECONDS + 30))
until [[ -s $scratch/display ]]; do
  kill -0 "$server" 2>/dev/null && ((SECONDS < deadline)) || { echo "FAIL: no Xvfb: $(cat "$scratch/xvfb.txt")"; exit 1; }
  sleep 0.1
done
refusing=":$(cat "$scratch/display")"

cd "$assets" || { echo "FAIL: no folder $assets"; exit 1; }
# Each case: what it is called, DISPLAY (unset when empty), whether a log
# file is asked for, and the reason stderr has to give.
cases=(
  "no DISPLAY||log|x11: DISPLAY is not set"
  "no DISPLAY, no log|||x11: DISPLAY is not set"
  "a display nobody serves|:$absent|log|x11: no X server at \":$absent\" (DISPLAY)"
  "a display nobody serves, no log|:$absent||x11: no X server at \":$absent\" (DISPLAY)"
  "a server that refuses the game|$refusing|log|x11: the X server at \"$refusing\" (DISPLAY) refused the connection"
  "a server that refuses the game, no log|$refusing||x11: the X server at \"$refusing\" (DISPLAY) refused the connection"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case display logged reason <<<"$entry"
  # env takes its options before the first assignment.
  unset_variables=(-u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u TOVRA_MEDIA_HEADLESS -u TOVRA_MEDIA_SCRIPT
    -u XAUTHORITY)
  set_variables=()
  [[ -n $display ]] && set_variables+=(DISPLAY="$display") || unset_variables+=(-u DISPLAY)
  rm -f "$scratch/log.txt"
  [[ -n $logged ]] && set_variables+=(TOVRA_MEDIA_LOG="$scratch/log.txt") || unset_variables+=(-u TOVRA_MEDIA_LOG)
  started=$(date +%s%3N)
  # No cookie in a home's ~/.Xauthority either.
  env "${unset_variables[@]}" HOME="$scratch" "${set_variables[@]}" timeout 5 "$game" \
    >"$scratch/out.txt" 2>"$scratch/err.txt"
  status=$?
  took=$(($(date +%s%3N) - started))
  [[ $status -ne 124 ]] || fail "the program was still running after 5 seconds"
  [[ $status -eq 1 ]] || fail "the program returned $status, not 1"
  ((took <= 1000)) || fail "the program took $took ms to end, not a second at most"
  grep -qx "$message" "$scratch/out.txt" || fail "the console does not say '$message'"
  lines=$(wc -l <"$scratch/err.txt")
  [[ $lines -eq 1 ]] || fail "stderr holds $lines lines, not one"
  grep -q "^tovra_media: start failed: no display: .*$reason" "$scratch/err.txt" || fail "stderr does not say '$reason'"
  if [[ -n $logged ]]; then
    grep -qF "start failed: no display: " "$scratch/log.txt" && grep -qF "$reason" "$scratch/log.txt" ||
      fail "the log does not say why"
    [[ $display != "$refusing" ]] || grep -q "Authorization required" "$scratch/log.txt" ||
      fail "the log does not hold Xlib's words on the refusal"
  fi
  echo "PASS ($case): '$message', stderr's one line of why, status 1 in $took ms"
done
