#!/usr/bin/env bash
# The manual pages: every function the library exports has its page in
# section 3, named as the function and naming it on its NAME line, with the
# sections a programmer looks for; every data export has a page of its name
# that shows the list of constants; every page there is of an export,
# tovra_media(3) or tovra_media_constants(3); each is dated with the
# changelog's latest entry; and man renders each of them, and the game's
# tovra_game(6), without a warning.
#   manual_pages_test.sh LIBRARY MAN3_DIR GAME_PAGE CHANGELOG
set -uo pipefail
library=$1 man3=$2 game_page=$3 changelog=$4
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# Each page's text as man lays it out, from the folder above man3/, where a
# page's ".so man3/..." is looked for.
render() {
  (cd "$man3/.." && LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l -Tutf8 "$@")
}
# What a reader sees of a page: bold and underlining left out.
text_of() {
  render "$1" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | col -bx
}

mapfile -t functions < <(nm -D --defined-only "$library" | awk '$2 == "T" && $3 ~ /^(dxlib|tovra_media)_/ { print $3 }' | sort)
mapfile -t constants < <(nm -D --defined-only "$library" | awk '$2 == "R" && $3 ~ /^dxlib_/ { print $3 }' | sort)
((${#functions[@]} > 0)) || { echo "FAIL: $library exports no function"; exit 1; }
((${#constants[@]} > 0)) || { echo "FAIL: $library exports no constant"; exit 1; }
# A set, not a pipe into grep -q: grep would leave before the writer is done,
# and pipefail would take the writer's SIGPIPE for a missing export.
declare -A exported=([tovra_media]=1 [tovra_media_constants]=1)
for name in "${functions[@]}" "${constants[@]}"; do exported[$name]=1; done
for function in "${functions[@]}"; do
  page=$man3/$function.3
  if [[ ! -f $page ]]; then
    fail "$function has no page"
    continue
  fi
  grep -q "^$function \\\\- " "$page" || fail "the NAME line of $page does not name $function"
  for section in SYNOPSIS DESCRIPTION "RETURN VALUE" ERRORS "SEE ALSO"; do
    grep -qx "\\.SH $section" "$page" || fail "$page has no $section"
  done
done
for constant in "${constants[@]}"; do
  page=$man3/$constant.3
  [[ -f $page ]] || { fail "$constant has no page"; continue; }
  twin=TOVRA_MEDIA_$(tr '[:lower:]' '[:upper:]' <<<"${constant#dxlib_}")
  shown=$(text_of "man3/$constant.3")
  grep -Eq "^ +$constant +$twin +" <<<"$shown" || fail "man $constant shows no line of it"
done
for page in "$man3"/*.3; do
  name=$(basename "$page" .3)
  [[ -n ${exported[$name]:-} ]] || fail "$page is of no export"
done

# man finds a constant by its name alone, as a programmer looks it up.
shown=$(MANPATH=$man3/.. MANWIDTH=80 man dxlib_key_return 2>/dev/null | col -bx)
grep -Eq "^ +dxlib_key_return +TOVRA_MEDIA_KEY_RETURN +0x1C" <<<"$shown" || fail "man dxlib_key_return does not show its line"

# Every parameter of the window's start is explained on its page.
for parameter in "width, height" title iconId windowed resizable visible log; do
  grep -A1 -x "\\.TP" "$man3/dxlib_window_init.3" | grep -qx "\\.I $parameter" ||
    fail "dxlib_window_init(3) does not explain $parameter"
done
# The library's page says how to write its texts from a UTF-8 source and
# where the examples are.
overview=$(text_of man3/tovra_media.3 | tr -s ' \n' ' ')
for said in "-fexec-charset=CP932" "\\x83\\x51" "EXAMPLES" "window.c" "tovra_media_constants(3)"; do
  grep -qF -- "$said" <<<"$overview" || fail "tovra_media(3) does not say $said"
done

latest=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
for page in "$man3"/*.3; do
  grep -q "^\\.so " "$page" && continue
  grep -q "^\\.TH [A-Z0-9_]* 3 $latest " "$page" || fail "$page is not dated $latest"
done

# man-db's own check, as lintian runs it: groff's warnings on standard error.
for page in "$man3"/*.3 "$game_page"; do
  warnings=$(render --warnings -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page: $warnings"
done
[[ $failed -eq 0 ]] && echo "PASS: ${#functions[@]} functions and ${#constants[@]} constants with a page each; every page renders without a warning"
exit $failed
