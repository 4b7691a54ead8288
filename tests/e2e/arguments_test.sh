#!/usr/bin/env bash
# The game's arguments: --help and --version answer on standard output and
# return 0, anything else is refused with the usage line on standard error
# and status 2; none of them starts the game (no banner, no window). The
# display is taken away, so that a game that started would fail to open its
# window instead of showing one.
#   arguments_test.sh GAME VERSION
set -uo pipefail
game=$1 version=$2
banner="デバッグ情報"
usage="usage: tovra_game [--help | --version]"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# arguments; status; a line standard output holds; a line standard error holds
cases=(
  "--help;0;$usage;"
  "--version;0;tovra_game $version;"
  "--bogus;2;;tovra_game: unknown argument '--bogus'"
  "-h;2;;tovra_game: unknown argument '-h'"
  "--help --version;2;;tovra_game: unknown argument '--version'"
  "level1 --help;2;;tovra_game: unknown argument 'level1'"
)
for case in "${cases[@]}"; do
  IFS=';' read -r arguments want_status want_out want_err <<<"$case"
  # shellcheck disable=SC2086  # the arguments are words on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY -u TOVRA_MEDIA_HEADLESS -u TOVRA_MEDIA_SCRIPT SDL_VIDEODRIVER=x11 \
    timeout 20 "$game" $arguments >"$scratch/out.txt" 2>"$scratch/err.txt"
  status=$?
  problems=()
  [[ $status -eq $want_status ]] || problems+=("returned $status, not $want_status")
  grep -q "$banner" "$scratch/out.txt" && problems+=("started the game")
  if [[ -n $want_out ]]; then
    grep -qxF "$want_out" "$scratch/out.txt" || problems+=("standard output lacks '$want_out'")
    [[ -s $scratch/err.txt ]] && problems+=("wrote to standard error")
  else
    [[ -s $scratch/out.txt ]] && problems+=("wrote to standard output")
    grep -qxF "$want_err" "$scratch/err.txt" || problems+=("standard error lacks '$want_err'")
    grep -qxF "$usage" "$scratch/err.txt" || problems+=("standard error lacks the usage line")
  fi
  if ((${#problems[@]} > 0)); then
    echo "FAIL: tovra_game $arguments: ${problems[*]}"
    echo "--- stdout:"; cat "$scratch/out.txt"
    echo "--- stderr:"; cat "$scratch/err.txt"
    failed=1
  fi
done
[[ $failed -eq 0 ]] && echo "PASS: ${#cases[@]} argument lists answered without starting the game"
exit $failed
