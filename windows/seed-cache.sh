#!/usr/bin/env bash
# Fills an empty Windows cache from a ready-built archive of its prefix/
# folder and toolchain file (as windows/cache.sh makes them), so that
# `bash build.sh windows` goes straight to Corvane instead of building Qt for
# an hour or two. A cache that has Qt already is left alone.
#   bash windows/seed-cache.sh ARCHIVE
# The archive must be the one whose sha256 is below: anything else is refused
# before a byte of it is unpacked.
set -euo pipefail

archive="$1"
expected_sha256=dce89467005063e944d220796ecc65ae5b5d0448ad094aa47b9a1ebfe540c4e9
# The folder the archive was packed from: Qt's toolchain file names it.
packed_in=/root/.cache/corvane-windows

cache="${CORVANE_WINDOWS_CACHE:-$HOME/.cache/corvane-windows}"

say() { printf 'corvane: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }

if [ -f "$cache/prefix/.qtbase-done" ]; then
  say "the Windows cache $cache has Qt already; $archive is not unpacked"
  exit 0
fi
[ -f "$archive" ] || die "no archive at $archive"

say "checking $archive"
actual="$(sha256sum "$archive" | cut -d' ' -f1)"
[ "$actual" = "$expected_sha256" ] || die "$archive is not the expected archive of the Windows libraries:
  sha256 $actual
  expected $expected_sha256
Nothing was unpacked. Replace the archive, or remove it to build the libraries from source."

# Unpacked beside the cache and moved in whole, so that a stopped unpack
# never leaves a prefix that looks complete.
mkdir -p "$cache"
unpacking="$cache/.unpacking"
rm -rf "$unpacking"
mkdir "$unpacking"
tar -xJf "$archive" -C "$unpacking" || die "unpacking $archive failed"
[ -f "$unpacking/prefix/.qtbase-done" ] && [ -f "$unpacking/mingw-w64.cmake" ] \
  || die "$archive holds no complete prefix/ and mingw-w64.cmake"
# Qt's toolchain file refers to the toolchain file by its full path.
sed -i "s|$packed_in/mingw-w64.cmake|$cache/mingw-w64.cmake|" "$unpacking/prefix/lib/cmake/Qt6/qt.toolchain.cmake"
rm -rf "$cache/prefix"
mv "$unpacking/prefix" "$cache/prefix"
mv -f "$unpacking/mingw-w64.cmake" "$cache/mingw-w64.cmake"
rmdir "$unpacking"
say "Windows libraries unpacked into $cache/prefix from $archive"
