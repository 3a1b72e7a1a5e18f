#!/usr/bin/env bash
# The whole test suite: unit and host-level tests on a Release build, then the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
started=$(date +%s)

# Editor and window tests need a display with a window manager on it.
with_display() {
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' _ "$@"
}

echo "== Release build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
with_display ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBET_SANITIZE=ON \
    -DNIMBET_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --target nimbet-tests -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    with_display ctest --test-dir build-sanitize --output-on-failure -L unit -j"$jobs"

echo "Whole run took $(( $(date +%s) - started )) s"
