#!/usr/bin/env bash
# Builds the game (the library, the framework and the program, none of the
# tests) and starts it with assets/ as its working directory. Arguments go to
# the game (--help, --version).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TOVRA_BUILD_DIR:-$root/build}
# The manual pages too (a moment's work): then everything an install takes
# is built, and cmake --install works after this build.
TOVRA_BUILD_DIR=$build_dir "$root/tools/build.sh" tovra_game tovra_media_manual
cd "$root/assets"
exec "$build_dir/bin/tovra_game" "$@"
