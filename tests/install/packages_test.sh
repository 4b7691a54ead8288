#!/usr/bin/env bash
# The Debian packages as tools/package-deb.sh builds them: the three of them
# in BUILD_DIR/packages/, lintian with no error and no warning on any, every
# file where the package's layout puts it (and the files that must be there
# present), the development package's pkg-config file resolving with nothing
# else on the search path, and every program and library hardened as
# dpkg-buildflags' hardening=+all makes them (relro, bindnow, PIE; lintian
# looks for the fortified functions) and without a search path of its own.
#   packages_test.sh SOURCE_DIR BUILD_DIR PYTHON
set -euo pipefail
source=$1 build=$2 python=$3
packages=$build/packages
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

started=$SECONDS
TOVRA_BUILD_DIR=$build "$source/tools/package-deb.sh" || fail "tools/package-deb.sh failed"
echo "tools/package-deb.sh took $((SECONDS - started)) s"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
architecture=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
names=(libtovra-media1 libtovra-media-dev tovra-game)
debs=()
for name in "${names[@]}"; do
  debs+=("$packages/${name}_${version}_${architecture}.deb")
  [[ -f ${debs[-1]} ]] || fail "no ${debs[-1]}"
done
found=$(find "$packages" -maxdepth 1 -name '*.deb' | wc -l)
[[ $found -eq 3 ]] || fail "$packages holds $found packages, not the three"

started=$SECONDS
lintian --fail-on error,warning --info --display-info "${debs[@]}" || fail "lintian reports errors or warnings"
echo "lintian took $((SECONDS - started)) s and reports no error and no warning"

# Each package's fields, and its files: every one matching a place of the
# package's layout, and those that must be there present.
for deb in "${debs[@]}"; do
  dpkg-deb -f "$deb" Package Section Multi-Arch Depends >"$scratch/$(basename "$deb").fields"
  dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||; s|/$||' | grep -v '^$' >"$scratch/$(basename "$deb").files"
done
"$python" - "$scratch" "$version" "$architecture" "$multiarch" <<'PY' || fail "a package's fields or files are not as laid out"
import re, sys
scratch, version, architecture, multiarch = sys.argv[1:]
lib = f"usr/lib/{multiarch}"
LAYOUT = {
    "libtovra-media1": {
        "fields": {"Section": "libs", "Multi-Arch": "same"},
        "places": [rf"{lib}/libtovra_media\.so\.1(\.\d+\.\d+)?"],
        "required": [f"{lib}/libtovra_media.so.1"],
    },
    "libtovra-media-dev": {
        "fields": {"Section": "libdevel", "Multi-Arch": "same"},
        "depends": f"libtovra-media1 (= {version})",
        "places": [r"usr/include/tovra_media\.h", rf"{lib}/libtovra_media\.so", rf"{lib}/pkgconfig/tovra_media\.pc",
                   rf"{lib}/cmake/tovra_media/[\w.-]+\.cmake", r"usr/share/man/man3/\w+\.3\.gz",
                   r"usr/share/doc/libtovra-media-dev/examples/[\w.]+"],
        "required": ["usr/include/tovra_media.h", f"{lib}/libtovra_media.so", f"{lib}/pkgconfig/tovra_media.pc",
                     f"{lib}/cmake/tovra_media/tovra_media-config.cmake",
                     f"{lib}/cmake/tovra_media/tovra_program_icons.cmake",
                     "usr/share/man/man3/tovra_media.3.gz", "usr/share/man/man3/dxlib_sound_play.3.gz",
                     "usr/share/doc/libtovra-media-dev/examples/window.c",
                     "usr/share/doc/libtovra-media-dev/examples/echo.c",
                     "usr/share/doc/libtovra-media-dev/examples/archive.c"],
    },
    "tovra-game": {
        "fields": {"Section": "games"},
        "places": [r"usr/games/tovra_game", r"usr/libexec/tovra_game", r"usr/share/games/tovra-game/.+",
                   r"usr/share/applications/example\.tovra\.game\.desktop",
                   r"usr/share/metainfo/example\.tovra\.game\.metainfo\.xml",
                   r"usr/share/icons/hicolor/(\d+x\d+/apps/tovra_game\.png|scalable/apps/tovra_game\.svg)",
                   r"usr/share/man/man6/tovra_game\.6\.gz"],
        "required": ["usr/games/tovra_game", "usr/libexec/tovra_game", "usr/share/games/tovra-game/xml/data.xml",
                     "usr/share/games/tovra-game/image/boss.png",
                     "usr/share/applications/example.tovra.game.desktop",
                     "usr/share/metainfo/example.tovra.game.metainfo.xml",
                     "usr/share/icons/hicolor/scalable/apps/tovra_game.svg", "usr/share/man/man6/tovra_game.6.gz"]
                    + [f"usr/share/icons/hicolor/{s}x{s}/apps/tovra_game.png" for s in (16, 32, 48, 64, 128, 256)],
    },
}
faults = []
for name, layout in LAYOUT.items():
    stem = f"{scratch}/{name}_{version}_{architecture}.deb"
    fields = dict(line.split(": ", 1) for line in open(stem + ".fields").read().splitlines())
    for field, value in layout["fields"].items():
        if fields.get(field) != value:
            faults.append(f"{name}: {field} is {fields.get(field)!r}, not {value!r}")
    if "depends" in layout and layout["depends"] not in fields.get("Depends", ""):
        faults.append(f"{name}: Depends lacks {layout['depends']}: {fields.get('Depends')}")
    files = open(stem + ".files").read().split()
    # Folders are the parents of what they hold; the package's own
    # documentation (copyright, changelog) is every package's.
    places = layout["places"] + [rf"usr/share/doc/{name}/(copyright|changelog\.gz)"]
    parents = {"/".join(path.split("/")[:i]) for path in files for i in range(1, path.count("/") + 1)}
    for path in files:
        if path not in parents and not any(re.fullmatch(place, path) for place in places):
            faults.append(f"{name}: {path} lies outside the package's layout")
    faults += [f"{name}: no {path}" for path in layout["required"] if path not in files]
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY

root=$scratch/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done

# The pkg-config file with nothing else on the search path: the unpacked
# folder holds it alone, it names /usr plainly, and its flags leave out the
# system's folders, which the compiler searches anyway. A client built with
# them finds the unpacked tree where the installed one would lie.
pc_dir=$root/usr/lib/$multiarch/pkgconfig
[[ $(ls "$pc_dir") == tovra_media.pc ]] || fail "$pc_dir holds more than tovra_media.pc: $(ls "$pc_dir")"
grep -qx "prefix=/usr" "$pc_dir/tovra_media.pc" || fail "tovra_media.pc does not name the prefix /usr"
flags=$(PKG_CONFIG_LIBDIR=$pc_dir pkg-config --cflags --libs tovra_media) || fail "tovra_media.pc does not resolve alone"
[[ ${flags// /} == -ltovra_media ]] || fail "pkg-config gives '$flags', not -ltovra_media alone"
printf 'int main(void) { return dxlib_window_exit(); }\n' >"$scratch/client.c"
# shellcheck disable=SC2086  # the flags are words on purpose
cc -include tovra_media.h -I"$root/usr/include" "$scratch/client.c" -o "$scratch/client" \
  -L"$root/usr/lib/$multiarch" $flags ||
  fail "a client does not build against the unpacked packages with '$flags'"

# Every ELF file: relocation read-only and bound at once, programs
# position-independent, and no RPATH or RUNPATH.
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  relative=${file#"$root"/}
  dynamic=$(readelf -d "$file")
  grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "$relative has a search path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
  grep -Eq 'BIND_NOW|Flags:.* NOW' <<<"$dynamic" || fail "$relative is not bound at once (bindnow)"
  grep -q GNU_RELRO <<<"$(readelf -lW "$file")" || fail "$relative has no read-only relocations (relro)"
  grep -q 'Type: *DYN' <<<"$(readelf -hW "$file")" || fail "$relative is not position-independent (PIE)"
done < <(find "$root" -type f -print0)
echo "PASS: ${names[*]} built, lintian clean, laid out, hardened, and tovra_media.pc resolves alone"
