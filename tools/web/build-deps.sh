#!/usr/bin/env bash
# Builds the libraries beneath the web build of tovra_media from Debian's own
# source packages, static, for WebAssembly with Emscripten, into
#   $TOVRA_WEB_DEPS_DIR (default build-web/deps)/prefix
# The versions are Debian 12's and pinned below; a package whose source is
# no longer that version stops the build rather than build something else.
# Each package is built once and reused while its version and the part of
# this script that builds it are unchanged.
#
# Also installs what the build and the browser tests need: emscripten,
# dpkg-dev, chromium, firefox-esr and the IPA fonts from Debian (as root;
# otherwise it says what to install), and puppeteer-core into the project's
# own node_modules from package.json and its lock file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps_dir=${TOVRA_WEB_DEPS_DIR:-$root/build-web/deps}
prefix=$deps_dir/prefix
jobs=${TOVRA_WEB_JOBS:-4}

# Source package, upstream version (Debian 12's).
sources=(
  zlib 1.2.13
  bzip2 1.0.8
  xz-utils 5.4.1
  libpng1.6 1.6.39
  freetype 2.12.1
  pixman 0.42.2
  libjpeg-turbo 2.1.5
  libogg 1.3.5
  tinyxml2 9.0.0
  openssl 3.0
  libzip 1.7.3
  libsndfile 1.2.0
  libsdl2 2.26.5
  openal-soft 1.19.1
)

# ---- Tools ----
packages=(emscripten dpkg-dev chromium firefox-esr fonts-ipafont-gothic fonts-ipafont-mincho nodejs cmake make pkg-config python3)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
# npm comes with Debian's nodejs as its own package, or inside another
# distribution's nodejs.
if ! command -v npm >/dev/null; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "npm is missing. Run as root: apt-get install -y --no-install-recommends npm" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi
if [[ ! -f $root/node_modules/.package-lock.json || $root/package-lock.json -nt $root/node_modules/.package-lock.json ]]; then
  (cd "$root" && npm ci --no-audit --no-fund)
fi

# Debian's emscripten finds its own node modules (acorn) only through this.
export NODE_PATH=/usr/share/nodejs
# emcmake's test runner passes a flag Debian's node rejects, and every
# check_type_size would then fail.
emulator="/usr/bin/node;--no-experimental-fetch"
export CFLAGS="-O2"
export CXXFLAGS="-O2"

# ---- Debian source lists of our own, made from the machine's ----
lists=$deps_dir/apt
mkdir -p "$lists/lists/partial" "$deps_dir/src" "$deps_dir/stamps" "$prefix"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
python3 - "$codename" "$lists/debian-src.sources" <<'EOF'
# Every binary source of this Debian release becomes a deb-src one with the
# same address, suites, components and keyring.
import glob, re, sys
codename, out = sys.argv[1], sys.argv[2]
ours = lambda suite: suite == codename or suite.startswith(codename + "-")
stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if "deb" not in fields.get("Types", "").split():
            continue
        suites = [s for s in fields.get("Suites", "").split() if ours(s)]
        if not suites:
            continue
        stanza = {"Types": "deb-src", "URIs": fields["URIs"], "Suites": " ".join(suites),
                  "Components": fields.get("Components", "main")}
        if "Signed-By" in fields:
            stanza["Signed-By"] = fields["Signed-By"]
        stanzas.append(stanza)
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        words = line.split("#", 1)[0].split()
        if len(words) < 3 or words[0] != "deb":
            continue
        options = {}
        if words[1].startswith("["):
            while not words[1].endswith("]"):
                words[1] += " " + words.pop(2)
            for option in words.pop(1)[1:-1].split():
                key, _, value = option.partition("=")
                options[key] = value
        if not ours(words[2]):
            continue
        stanza = {"Types": "deb-src", "URIs": words[1], "Suites": words[2], "Components": " ".join(words[3:])}
        if "signed-by" in options:
            stanza["Signed-By"] = options["signed-by"]
        stanzas.append(stanza)
if not stanzas:
    sys.exit("no Debian " + codename + " sources in /etc/apt to take source packages from")
with open(out, "w") as file:
    file.write("\n\n".join("\n".join(k + ": " + v for k, v in s.items()) for s in stanzas) + "\n")
EOF
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$lists" -o "Dir::State::Lists=$lists/lists"
  -o "Dir::Cache=$lists/cache" -o "APT::Sandbox::User=root")
mkdir -p "$lists/cache/archives/partial"
lists_stamp=$lists/lists/.updated
if [[ ! -f $lists_stamp || $lists/debian-src.sources -nt $lists_stamp ]]; then
  apt-get "${apt_options[@]}" update -qq
  touch "$lists_stamp"
fi


# Unpacks SOURCE at the pinned VERSION into src/SOURCE and enters it.
fetch() {
  local source=$1 version=$2 found
  found=$(apt-cache "${apt_options[@]}" showsrc "$source" | awk '/^Version:/ {print $2; exit}')
  # 1:1.2.13.dfsg-1 -> 1.2.13
  local upstream=${found#*:}
  upstream=${upstream%-*}
  if [[ $upstream != "$version"* ]]; then
    echo "build-deps: $source is $found in the lists, not $version" >&2
    exit 1
  fi
  rm -rf "$deps_dir/src/$source"
  mkdir -p "$deps_dir/src/$source"
  (cd "$deps_dir/src/$source" && apt-get "${apt_options[@]}" source -qq "$source=$found" >/dev/null)
  cd "$(find "$deps_dir/src/$source" -mindepth 1 -maxdepth 1 -type d | head -1)"
}

cmake_build() {
  local dir=$1
  shift
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.configure.log" 2>&1 || {
    tail -40 "$dir.configure.log" >&2
    return 1
  }
}

build_zlib() {
  emconfigure ./configure --static --prefix="$prefix" >/dev/null
  emmake make -j"$jobs" libz.a >/dev/null
  emmake make install >/dev/null
}
build_bzip2() {
  make -j"$jobs" libbz2.a CC=emcc AR=emar RANLIB=emranlib CFLAGS="-O2 -D_FILE_OFFSET_BITS=64" >/dev/null
  install -D -m644 libbz2.a "$prefix/lib/libbz2.a"
  install -D -m644 bzlib.h "$prefix/include/bzlib.h"
}
build_xz-utils() {
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --disable-threads \
    --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-scripts --disable-doc \
    --disable-nls >/dev/null
  emmake make -j"$jobs" -C src/liblzma >/dev/null
  emmake make -C src/liblzma install >/dev/null
}
build_libpng1.6() {
  cmake_build build -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_freetype() {
  # The smooth rasterizer flattens curves one way on 64-bit x86 and ARM and
  # another elsewhere: the web build takes the same way as the native one
  # (its plain C form), so that glyphs come out the same to the pixel.
  sed -i 's/^    defined( __aarch64__ ) || \\$/    defined( __aarch64__ ) || defined( __EMSCRIPTEN__ ) || \\/' src/smooth/ftgrays.c
  grep -q 'defined( __EMSCRIPTEN__ )' src/smooth/ftgrays.c
  cmake_build build -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_pixman() {
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --disable-openmp \
    --disable-gtk --disable-libpng --disable-mmx --disable-sse2 --disable-ssse3 --disable-timers >/dev/null
  emmake make -j"$jobs" -C pixman >/dev/null
  emmake make -C pixman install >/dev/null
  install -D -m644 pixman-1.pc "$prefix/lib/pkgconfig/pixman-1.pc"
}
build_libjpeg-turbo() {
  cmake_build build -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  cmake --build build -j"$jobs" --target jpeg-static >/dev/null
  install -D -m644 build/libjpeg.a "$prefix/lib/libjpeg.a"
  install -m644 jpeglib.h jmorecfg.h jerror.h build/jconfig.h "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  sed -e "s|^prefix=.*|prefix=$prefix|" -e "s|^libdir=.*|libdir=$prefix/lib|" \
    -e "s|^includedir=.*|includedir=$prefix/include|" build/pkgscripts/libjpeg.pc >"$prefix/lib/pkgconfig/libjpeg.pc"
}
build_libogg() {
  cmake_build build
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_tinyxml2() {
  cmake_build build -Dtinyxml2_BUILD_TESTING=OFF
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_openssl() {
  CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
    no-async no-sock no-tests no-ui-console no-afalgeng --prefix="$prefix" --libdir=lib >/dev/null
  make -j"$jobs" build_generated >/dev/null
  make -j"$jobs" libcrypto.a >/dev/null
  install -D -m644 libcrypto.a "$prefix/lib/libcrypto.a"
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp -r include/openssl "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/libcrypto.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: OpenSSL-libcrypto
Description: OpenSSL cryptography library
Version: $(sed -n 's/^# *define OPENSSL_VERSION_STR "\(.*\)"/\1/p' include/openssl/opensslv.h)
Libs: -L\${libdir} -lcrypto
Cflags: -I\${includedir}
EOF
}
build_libzip() {
  cmake_build build -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=ON \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_ROOT="$prefix" -DBZIP2_INCLUDE_DIR="$prefix/include" -DBZIP2_LIBRARIES="$prefix/lib/libbz2.a" \
    -DLIBLZMA_INCLUDE_DIR="$prefix/include" -DLIBLZMA_LIBRARY="$prefix/lib/liblzma.a" \
    -DOPENSSL_ROOT_DIR="$prefix" -DOPENSSL_USE_STATIC_LIBS=ON
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_libsndfile() {
  cmake_build build -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DBUILD_REGTEST=OFF
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_libsdl2() {
  cmake_build build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null
}
build_openal-soft() {
  # clang defaults to -fno-common: three tables the header declares without
  # extern are defined once, in bformatdec.c. Without threads its event
  # thread does not start, which only alEventCallbackSOFT would miss; the
  # loopback device mixes on the caller's thread. Nor is there a real-time
  # priority to ask for.
  sed -i -E 's/^const ALfloat (N3D2N3DScale|SN3D2N3DScale|FuMa2N3DScale)\[/extern &/' Alc/bformatdec.h
  cmake_build build -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
    -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EMBED_HRTF_DATA=OFF -DALSOFT_HRTF_DEFS=OFF -DALSOFT_AMBDEC_PRESETS=OFF \
    -DALSOFT_BACKEND_ALSA=OFF -DALSOFT_BACKEND_OSS=OFF -DALSOFT_BACKEND_PULSEAUDIO=OFF \
    -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_JACK=OFF -DALSOFT_BACKEND_SNDIO=OFF \
    -DALSOFT_BACKEND_SOLARIS=OFF -DALSOFT_BACKEND_QSA=OFF -DALSOFT_BACKEND_SDL2=OFF \
    -DALSOFT_BACKEND_WAVE=OFF -DALSOFT_BACKEND_OPENSL=OFF -DALSOFT_REQUIRE_SDL2=OFF \
    -DALSOFT_CPUEXT_SSE=OFF -DALSOFT_CPUEXT_SSE2=OFF -DALSOFT_CPUEXT_SSE3=OFF -DALSOFT_CPUEXT_SSE4_1=OFF \
    -DALSOFT_CPUEXT_NEON=OFF -DHAVE_PTHREAD_SETSCHEDPARAM=0 -DSIZEOF_LONG=4 -DSIZEOF_LONG_LONG=8 -DHAVE_SIZEOF_LONG=TRUE \
    -DHAVE_SIZEOF_LONG_LONG=TRUE
  cmake --build build -j"$jobs" --target OpenAL >/dev/null
  cmake --install build >/dev/null 2>&1 || true
  install -D -m644 build/libopenal.a "$prefix/lib/libopenal.a"
  mkdir -p "$prefix/include/AL" "$prefix/lib/pkgconfig"
  cp include/AL/*.h "$prefix/include/AL/"
  cat >"$prefix/lib/pkgconfig/openal.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: OpenAL
Description: OpenAL Soft, the loopback device alone
Version: 1.19.1
Libs: -L\${libdir} -lopenal
Cflags: -I\${includedir}
EOF
}

for ((i = 0; i < ${#sources[@]}; i += 2)); do
  source=${sources[i]}
  version=${sources[i + 1]}
  stamp=$deps_dir/stamps/$source
  # A package is rebuilt when its version or the way it is built changes.
  recipe="$version $( (declare -f fetch cmake_build "build_$source"; echo "$CFLAGS $emulator") | sha256sum | cut -c1-16)"
  if [[ -f $stamp && $(cat "$stamp") == "$recipe" ]]; then
    continue
  fi
  echo "build-deps: $source $version"
  started=$SECONDS
  (
    fetch "$source" "$version"
    "build_$source"
  )
  echo "$recipe" >"$stamp"
  echo "build-deps: $source built in $((SECONDS - started)) s"
done
echo "build-deps: prefix $prefix"
