#!/usr/bin/env bash
# Configures and builds the project into $TOVRA_BUILD_DIR (default build/),
# on every core: everything, or only the targets named (and what they need).
# TOVRA_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# TOVRA_SANITIZE=thread with clang and ThreadSanitizer (in a folder of its
# own: a build folder keeps the compiler it was configured with).
#   tools/build.sh [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TOVRA_BUILD_DIR:-$root/build}
sanitize=${TOVRA_SANITIZE:-0}

"$root/tools/install-deps.sh"
if [[ $sanitize == 1 ]]; then
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_SANITIZE=ON
elif [[ $sanitize == thread ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_SANITIZE=thread
else
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
