#!/usr/bin/env bash
# The manual pages: every function the library exports has its page in
# section 3, named as the function and naming it on its NAME line, every page
# there is of an export or tovra_media(3), and man renders each of them, and
# the game's tovra_game(6), without a warning.
#   manual_pages_test.sh LIBRARY MAN3_DIR GAME_PAGE
set -uo pipefail
library=$1 man3=$2 game_page=$3
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

mapfile -t functions < <(nm -D --defined-only "$library" | awk '$2 == "T" && $3 ~ /^dxlib_/ { print $3 }' | sort)
((${#functions[@]} > 0)) || { echo "FAIL: $library exports no function"; exit 1; }
# A set, not a pipe into grep -q: grep would leave before the writer is done,
# and pipefail would take the writer's SIGPIPE for a missing export.
declare -A exported=()
for function in "${functions[@]}"; do exported[$function]=1; done
for function in "${functions[@]}"; do
  page=$man3/$function.3
  if [[ ! -f $page ]]; then
    fail "$function has no page"
  elif ! grep -q "^$function \\\\- " "$page"; then
    fail "the NAME line of $page does not name $function"
  fi
done
for page in "$man3"/*.3; do
  name=$(basename "$page" .3)
  [[ $name == tovra_media || -n ${exported[$name]:-} ]] || fail "$page is of no export"
done

# man-db's own check, as lintian runs it: groff's warnings on standard error.
for page in "$man3"/*.3 "$game_page"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page: $warnings"
done
[[ $failed -eq 0 ]] && echo "PASS: ${#functions[@]} functions with a page each; every page renders without a warning"
exit $failed
