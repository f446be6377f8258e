#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short fixed time on a
# copy of its seed corpus. A crash fails the run and leaves its input in the
# build folder: add it to the corpus once the fault is mended.
#   CORVANE_FUZZ_SECONDS        seconds per target (default 15)
#   CORVANE_FUZZ_TOTAL_SECONDS  instead: this many seconds shared by all targets
#   CORVANE_FUZZ_BUILD_DIR      build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${CORVANE_FUZZ_SECONDS:-15}"
# Undefined behaviour ends the run like a crash.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
build="${CORVANE_FUZZ_BUILD_DIR:-build-fuzz}"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target corvane_fuzzers -j "$(nproc)"
targets=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
if [ -n "${CORVANE_FUZZ_TOTAL_SECONDS:-}" ]; then
  seconds=$(( CORVANE_FUZZ_TOTAL_SECONDS / ${#targets[@]} ))
  [ "$seconds" -ge 5 ] || seconds=5
fi
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"${name#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  (cd "$build" && "./tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "corpus/$name" > "$name.log" 2>&1) \
    || { tail -40 "$build/$name.log"; echo "fuzzing $name found a fault"; exit 1; }
  tail -1 "$build/$name.log"
done
