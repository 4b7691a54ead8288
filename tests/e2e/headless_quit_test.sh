#!/usr/bin/env bash
# The game under the headless driver with a script that closes the window:
# the banner is the first line on the console and the program returns 0.
#   headless_quit_test.sh GAME ASSETS_DIR
set -uo pipefail
game=$1 assets=$2
banner="デバッグ情報"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '# a few frames, then the window is closed\n10 quit\n' >"$scratch/quit.txt"

cd "$assets" || { echo "FAIL: no folder $assets"; exit 1; }
TOVRA_MEDIA_HEADLESS=1 TOVRA_MEDIA_SCRIPT="$scratch/quit.txt" timeout 60 "$game" >"$scratch/out.txt" 2>"$scratch/err.txt"
status=$?
fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$scratch/out.txt"
  echo "--- stderr:"; cat "$scratch/err.txt"
  exit 1
}
[[ $status -eq 0 ]] || fail "the program returned $status"
first=$(head -n 1 "$scratch/out.txt")
[[ $first == "$banner" ]] || fail "the first line is '$first', not '$banner'"
echo "PASS: banner first, program returned 0"
