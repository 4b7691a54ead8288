#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TOVRA_BUILD_DIR:-$root/build}
TOVRA_BUILD_DIR=$build_dir "$root/tools/build.sh"
# The page the web tests play, shared by every build folder.
"$root/tools/web/build-page.sh"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
