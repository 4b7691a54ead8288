#!/usr/bin/env bash
# Builds the fuzz targets with clang into $TOVRA_FUZZ_BUILD_DIR (default
# build-fuzz/) and runs every target (or those named) at once for SECONDS
# each (default 60; 0 runs until interrupted). Each target starts from its
# seeds and regression inputs and grows its own corpus in the build folder.
# Anything found is left in build-fuzz/artifacts/NAME/: copy it into
# tests/fuzz/regressions/NAME/ so that the ordinary suite replays it.
#   tools/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TOVRA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not installed; fuzz targets skipped"
  exit 0
fi

"$root/tools/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target fuzz_targets >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$source")"); done
fi

export TOVRA_MEDIA_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for name in "${targets[@]}"; do
  corpus=$build_dir/corpus/$name
  artifacts=$build_dir/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  inputs=("$corpus" "$root/tests/fuzz/corpus/$name")
  [[ -d $root/tests/fuzz/regressions/$name ]] && inputs+=("$root/tests/fuzz/regressions/$name")
  # The game's console lines would drown the fuzzer's own: -close_fd_mask=1.
  "$build_dir/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -close_fd_mask=1 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "${inputs[@]}" \
    >"$build_dir/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    status=clean
  else
    status="FOUND A FAULT (see $build_dir/$name.log and $build_dir/artifacts/$name/)"
    failed=1
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build_dir/$name.log" | grep -o '[0-9]*$' || true)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$build_dir/$name.log" | tail -1 || true)
  echo "fuzz $name: ${executions:-?} executions, ${coverage:-no coverage line}: $status"
done
exit $failed
