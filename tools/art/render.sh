#!/usr/bin/env bash
# Renders every picture of the game and the card database into assets/.
# Needs the Debian packages below; as root it installs what is missing,
# otherwise it prints the apt-get line to run and fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
art=$root/tools/art

packages=(librsvg2-bin python3-pil fonts-ipafont-gothic fonts-dejavu-core libc-bin)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} > 0)); then
  command="apt-get install -y --no-install-recommends ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get update && $command" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  $command
fi

# Debian's own interpreter, which is the one python3-pil belongs to.
/usr/bin/python3 -B "$art/render.py" "$root/assets"

# The card database: its UTF-8 source in code page 932, with a declaration
# that says so. iconv fails on any character that code page 932 lacks.
database=$root/assets/xml/data.xml
{
  printf '<?xml version="1.0" encoding="Shift_JIS"?>\n'
  iconv -f UTF-8 -t CP932 "$art/data.xml.utf8"
} >"$database.tmp"
mv "$database.tmp" "$database"
echo "xml/data.xml: $(grep -c '<hero ' "$art/data.xml.utf8") heroes"
