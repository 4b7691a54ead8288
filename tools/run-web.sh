#!/usr/bin/env bash
# Builds the game's web page (its libraries first, when they are missing)
# and serves it on this machine, printing the address to open in a browser:
#   tools/run-web.sh [PORT]     (default 8800; 0 for any free port)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web_dir=${TOVRA_WEB_BUILD_DIR:-$root/build-web}
TOVRA_WEB_BUILD_DIR=$web_dir "$root/tools/web/build-page.sh"
exec python3 "$root/tools/web/serve.py" "$web_dir/page" --port "${1:-8800}"
