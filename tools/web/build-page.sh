#!/usr/bin/env bash
# Builds the web page of the game into $TOVRA_WEB_BUILD_DIR (default
# build-web/): its libraries from Debian's sources first when they are
# missing or out of date (tools/web/build-deps.sh), then the library, the
# framework and the game with Emscripten, into page/ there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web_dir=${TOVRA_WEB_BUILD_DIR:-$root/build-web}
export TOVRA_WEB_DEPS_DIR=${TOVRA_WEB_DEPS_DIR:-$web_dir/deps}
prefix=$TOVRA_WEB_DEPS_DIR/prefix

"$root/tools/web/build-deps.sh"
export NODE_PATH=/usr/share/nodejs
# Only the prefix's libraries, never the machine's own.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH=
emcmake cmake -S "$root" -B "$web_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build "$web_dir" --parallel "${TOVRA_WEB_JOBS:-$(nproc)}" --target tovra_web_page tovra_web_probes
echo "web page: $web_dir/page"
