#!/usr/bin/env bash
# The game on a machine without a display: its init fails at once, its
# console says so as it always has, it ends by itself within 5 seconds with
# status 1 (a start that failed), and its log says which displays were
# tried and why.
#   no_display_test.sh GAME ASSETS_DIR
set -uo pipefail
game=$1 assets=$2
message="ウィンドウの初期化に失敗しました"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$scratch/out.txt"
  echo "--- stderr:"; cat "$scratch/err.txt"
  echo "--- log:"; cat "$scratch/log.txt"
  exit 1
}

cd "$assets" || { echo "FAIL: no folder $assets"; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u TOVRA_MEDIA_HEADLESS \
  -u TOVRA_MEDIA_SCRIPT TOVRA_MEDIA_LOG="$scratch/log.txt" \
  timeout 5 "$game" >"$scratch/out.txt" 2>"$scratch/err.txt"
status=$?
[[ $status -ne 124 ]] || fail "the program was still running after 5 seconds"
[[ $status -eq 1 ]] || fail "the program returned $status, not 1"
grep -qx "$message" "$scratch/out.txt" || fail "the console does not say '$message'"
grep -q "start failed: no display: x11: DISPLAY is not set" "$scratch/log.txt" || fail "the log does not say why"
echo "PASS: no display: '$message', the log's reason, status 1 at once"
