#!/usr/bin/env bash
# Builds, once, the Windows libraries Corvane links: Qt's base modules,
# QScintilla for Qt 6 and GoogleTest, cross-compiled with mingw-w64 from
# Debian's own source packages into a cache folder outside the repository.
# Each piece is skipped when its stamp is present, so a second run costs
# nothing; a piece whose build stopped half way resumes where it stopped.
#   bash windows/cache.sh            build what is missing
# The cache folder is CORVANE_WINDOWS_CACHE (default ~/.cache/corvane-windows);
# the libraries are installed into its prefix/ folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

cache="${CORVANE_WINDOWS_CACHE:-$HOME/.cache/corvane-windows}"
prefix="$cache/prefix"
src="$cache/src"
work="$cache/build"
logs="$cache/logs"
jobs="$(nproc)"
mkdir -p "$prefix" "$src" "$work" "$logs"

say() { printf 'corvane: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }

# Runs a long step with its output in a log, so a failure names the log.
logged() {
  local log="$logs/$1.log"; shift
  "$@" >>"$log" 2>&1 || die "failed: $* (last lines of $log below)
$(tail -n 30 "$log")"
}

# The toolchain file is copied into the cache: Qt's own toolchain file refers
# to it by path, so the cache must not depend on where this clone lives.
toolchain="$cache/mingw-w64.cmake"
cp "$here/mingw-w64.cmake" "$toolchain"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# apt-get source needs source entries. They are made from this machine's own
# package sources: each entry for the release itself (not its updates or
# security suites) is copied as a deb-src entry with the same address.
ensure_source_entries() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base' && return 0
  local codename entries
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"
  entries="$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v rel="$codename" '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " rel " ") && uris != "") {
            print "Types: deb-src"; print "URIs: " uris; print "Suites: " rel
            print "Components: " comps; if (signed != "") print "Signed-By: " signed; print ""
          }
          types = uris = suites = comps = signed = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        { key = $1; sub(/^[^:]*:[ \t]*/, "") }
        key == "Types:" { types = $0 } key == "URIs:" { uris = $0 } key == "Suites:" { suites = $0 }
        key == "Components:" { comps = $0 } key == "Signed-By:" { signed = $0 }
        END { flush() }' "$f"
    done)"
  local lines
  lines="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
    | awk -v rel="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i == rel) { $1 = "deb-src"; print; break } }')"
  [ -n "$entries$lines" ] || die "no package source for $codename found to copy as a deb-src entry"
  say "adding deb-src entries for $codename (copied from this machine's package sources)"
  [ -n "$entries" ] && printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/corvane-deb-src.sources >/dev/null
  [ -n "$lines" ] && printf '%s\n' "$lines" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/corvane-deb-src.list >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq || die "apt-get update failed after adding the deb-src entries"
}

# Prints the folder of an unpacked source package, fetching it when missing.
source_dir() {
  local package="$1" pattern="$2" dir
  dir="$(ls -d "$src"/$pattern 2>/dev/null | head -n 1 || true)"
  if [ -z "$dir" ]; then
    ensure_source_entries >&2
    say "fetching the source of $package" >&2
    (cd "$src" && logged "source-$package" apt-get source -qq "$package")
    dir="$(ls -d "$src"/$pattern 2>/dev/null | head -n 1 || true)"
    [ -n "$dir" ] || die "apt-get source $package left no folder matching $pattern"
  fi
  printf '%s\n' "$dir"
}

build_qtbase() {
  local stamp="$prefix/.qtbase-done"
  [ -f "$stamp" ] && return 0
  local dir build="$work/qtbase"
  dir="$(source_dir qt6-base 'qt6-base-[0-9]*')"
  mkdir -p "$build"
  say "building Qt's base modules for Windows (about 40 minutes on two cores; log: $logs/qtbase.log)"
  # tabletevent is off because the source package lacks the tablet headers
  # the windows platform plugin needs; direct2d stays on, since the
  # DirectWrite font engine (and so PrintSupport) is built only with it.
  if [ ! -f "$build/build.ninja" ]; then
    (cd "$build" && logged qtbase "$dir/configure" -prefix "$prefix" \
      -release -shared -qt-host-path /usr -nomake examples -nomake tests \
      -no-pkg-config -no-dbus -no-opengl \
      -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
      -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml \
      -no-feature-tabletevent -no-feature-vulkan \
      -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)")
  fi
  logged qtbase cmake --build "$build" --parallel "$jobs"
  logged qtbase cmake --install "$build"
  touch "$stamp"
}

build_qscintilla() {
  local stamp="$prefix/.qscintilla-done"
  [ -f "$stamp" ] && return 0
  local dir
  dir="$(source_dir qscintilla2 'qscintilla2-[0-9]*')"
  say "building QScintilla for Windows (a few minutes; log: $logs/qscintilla.log)"
  # The cross Qt's qmake takes its compilers from the device settings.
  grep -q '^CROSS_COMPILE' "$prefix/mkspecs/qdevice.pri" 2>/dev/null \
    || echo 'CROSS_COMPILE = x86_64-w64-mingw32-' >>"$prefix/mkspecs/qdevice.pri"
  # Built in a copy: the project refers to the folders beside src/.
  local build="$work/qscintilla"
  rm -rf "$build" && cp -a "$dir" "$build"
  # The posix thread model's compilers, as everywhere else in this build.
  (cd "$build/src" && logged qscintilla "$prefix/bin/qmake" qscintilla.pro CONFIG+=release \
      QMAKE_CC=x86_64-w64-mingw32-gcc-posix QMAKE_CXX=x86_64-w64-mingw32-g++-posix \
      QMAKE_LINK=x86_64-w64-mingw32-g++-posix QMAKE_LINK_C=x86_64-w64-mingw32-gcc-posix \
    && logged qscintilla make -j "$jobs" release && logged qscintilla make release-install)
  cp "$prefix"/lib/qscintilla2_qt6.dll "$prefix/bin/"
  touch "$stamp"
}

build_googletest() {
  local stamp="$prefix/.googletest-done"
  [ -f "$stamp" ] && return 0
  [ -d /usr/src/googletest ] || die "/usr/src/googletest is missing (package googletest)"
  say "building GoogleTest for Windows (log: $logs/googletest.log)"
  local build="$work/googletest"
  logged googletest cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix"
  logged googletest cmake --build "$build" --parallel "$jobs"
  logged googletest cmake --install "$build"
  touch "$stamp"
}

# The tests run on Qt's offscreen platform, which on Windows reads its fonts
# from lib/fonts only (and wine passes no QT_ variable through to name
# another folder). Without fonts every letter is a wide box and no window is
# as small as on a desktop. The same DejaVu faces as on Linux serve.
install_test_fonts() {
  local fonts="$prefix/lib/fonts" face
  mkdir -p "$fonts"
  for face in DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold; do
    [ -f "$fonts/$face.ttf" ] && continue
    cp "/usr/share/fonts/truetype/dejavu/$face.ttf" "$fonts/" \
      || die "font $face.ttf missing in /usr/share/fonts/truetype/dejavu (package fonts-dejavu-core)"
  done
}

build_qtbase
build_qscintilla
build_googletest
install_test_fonts
say "Windows libraries ready in $prefix"
