#!/usr/bin/env bash
# The tree configured for the library alone, as a packager or a program that
# carries it would: neither tinyxml2 nor GoogleTest is looked for, and the
# library is the one thing to build and install.
#   library_only_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake -S "$source" -B "$scratch" -DTOVRA_LIBRARY_ONLY=ON >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; fail "the library alone does not configure"; }
for looked_for in TINYXML2 GTest; do
  ! grep -q "^$looked_for" "$scratch/CMakeCache.txt" || fail "$looked_for was looked for"
done
cmake --build "$scratch" --target help >"$scratch/targets.txt"
grep -qx '\.\.\. tovra_media' "$scratch/targets.txt" || fail "no tovra_media target"
for absent in tovra_game tovra_framework tovra_framework_tests; do
  ! grep -qx "\.\.\. $absent" "$scratch/targets.txt" || fail "$absent is built too"
done

# An install of a build that is not done installs nothing and says in one
# line what to build first.
if cmake --install "$scratch" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1; then
  fail "an install before the build succeeded"
fi
said=$(tr -s ' \n' ' ' <"$scratch/install.log")
[[ $said == *"Nothing installed: "*" is not built; build everything first: cmake --build $scratch"* ]] ||
  { cat "$scratch/install.log"; fail "the failed install does not say what to build"; }
[[ ! -e $scratch/prefix ]] || fail "the failed install left $(find "$scratch/prefix" | head -n 3)"
echo "PASS: the library alone configures without tinyxml2 and GoogleTest; an install before its build installs nothing"
