#!/usr/bin/env bash
# The whole test suite: unit and host-level tests on a Release build. The sanitizer build
# (-DNIMBET_SANITIZE=ON, unit tests only) and the fuzzers (-DNIMBET_BUILD_FUZZERS=ON with clang)
# run from their own build folders; see the README.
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

echo "Whole run took $(( $(date +%s) - started )) s"
