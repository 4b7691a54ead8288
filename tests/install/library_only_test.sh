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
echo "PASS: the library alone configures without tinyxml2 and GoogleTest"
