#!/usr/bin/env bash
# Set up, build and run Corvane on Debian.
#   bash build.sh run    install what is missing, build in Release, start the program
#   bash build.sh test   install what is missing, build, run every test through CTest
#   bash build.sh package  install what is missing, build in Release, make the Debian package and check it
#                          with lintian, appstreamcli and desktop-file-validate
#   bash build.sh fuzz   install what is missing (clang too), build the fuzz targets, run each a short while
#   bash build.sh windows  install what is missing, cross-build for 64-bit Windows with mingw-w64 (Qt and
#                        QScintilla are built once into a cache), run the tests under wine, make the zip
# Each can be run again at any time; they only install and rebuild what is missing.
set -euo pipefail
cd "$(dirname "$0")"

command="${1:-}"
build_dir="${CORVANE_BUILD_DIR:-build}"
# dpkg-dev gives Debian's hardening flags (dpkg-buildflags) to every build and,
# with file, finds the package's library dependencies (dpkg-shlibdeps).
# libssl-dev gives libcrypto's SHA-256 for the checksum files.
packages=(cmake g++ ninja-build pkg-config qt6-base-dev libqscintilla2-qt6-dev libgl-dev libgtest-dev libgmock-dev
          libssl-dev desktop-file-utils dpkg-dev file)

say() { printf 'corvane: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }

case "$command" in
  run) ;;
  # The package is checked as Debian checks packages, by the tests too; the
  # desktop close test runs the program on a virtual X server (Xvfb) under a
  # window manager (openbox) that wmctrl asks to close its windows.
  test|package) packages+=(lintian appstream xvfb openbox wmctrl) ;;
  # clang with its runtime libraries (libFuzzer, AddressSanitizer).
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  # The cross compilers, wine to run the tests, dpkg-dev for apt-get source,
  # GoogleTest's sources, make for QScintilla, fonts for the tests' offscreen
  # platform and zip for the archive.
  windows) packages+=(g++-mingw-w64-x86-64-posix wine64 dpkg-dev googletest make perl fonts-dejavu-core zip) ;;
  *) die "usage: bash build.sh run | test | package | fuzz | windows" ;;
esac

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  command -v apt-get >/dev/null || die "apt-get not found: this script sets up Debian; install ${missing[*]} by hand"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || die "missing packages (${missing[*]}) and no sudo: run this script as root"
    sudo=(sudo)
  fi
  say "installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || die "apt-get update failed: check the network and the package sources"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" \
    || die "could not install ${missing[*]}"
}

build() {
  local type="$1"; shift
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null \
    || die "configuring failed (see the messages above)"
  cmake --build "$build_dir" -j "$(nproc)" || die "the build failed (see the messages above)"
}

install_missing

if [ "$command" = run ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    die "no display: Corvane is a desktop program and DISPLAY / WAYLAND_DISPLAY are not set.
  Start it from a desktop session, or on a machine without one run it on a virtual display:
    apt-get install xvfb && xvfb-run -a bash build.sh run"
  fi
  build Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
  say "starting $build_dir/corvane"
  exec "$build_dir/corvane"
fi

if [ "$command" = windows ]; then
  exec bash windows/build.sh
fi

if [ "$command" = fuzz ]; then
  exec bash tests/fuzz/run.sh
fi

if [ "$command" = package ]; then
  build Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
  (cd "$build_dir" && cpack -G DEB) || die "making the package failed (see the messages above)"
  bash desktop/check-package.sh "$build_dir"/corvane_*.deb || die "the package does not pass Debian's checks"
  exit 0
fi

build "${CORVANE_BUILD_TYPE:-Release}" -DCORVANE_TESTS=ON ${CORVANE_CMAKE_ARGS:-}
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
