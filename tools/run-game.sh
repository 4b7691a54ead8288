#!/usr/bin/env bash
# Builds the game and starts it with assets/ as its working directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TOVRA_BUILD_DIR:-$root/build}
TOVRA_BUILD_DIR=$build_dir "$root/tools/build.sh"
cd "$root/assets"
exec "$build_dir/bin/tovra_game" "$@"
