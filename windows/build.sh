#!/usr/bin/env bash
# Cross-builds Corvane for 64-bit Windows, runs its tests under wine and makes
# the zip. Started by `bash build.sh windows`, which installs the packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf 'corvane: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }

bash windows/cache.sh
cache="${CORVANE_WINDOWS_CACHE:-$HOME/.cache/corvane-windows}"
prefix="$cache/prefix"
build_dir="${CORVANE_WINDOWS_BUILD_DIR:-build-windows}"
source windows/wine-env.sh "$cache" "$prefix"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCORVANE_TESTS=ON -DCORVANE_BENCH=ON >/dev/null || die "configuring the Windows build failed (see above)"
cmake --build "$build_dir" -j "$(nproc)" || die "the Windows build failed (see the messages above)"

bash windows/package.sh "$build_dir" "$prefix"

say "running the tests under wine"
# wine's server and its prefix are made ready once, before the tests start
# side by side. Now and then a wine process does not end after its test has
# passed (seen once in about a thousand): a test that times out runs once
# more, so only a test that hangs twice fails.
wineserver -p 60 2>/dev/null || true  # already running is as good
wine wineboot >/dev/null 2>&1 || true
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --repeat after-timeout:2)
