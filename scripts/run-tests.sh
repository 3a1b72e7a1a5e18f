#!/usr/bin/env bash
# The whole test suite: unit and host-level tests on a Release build, then the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short, fixed fuzzing run of the
# host-state and preset loaders (clang). Each build has its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Everything is installed now, so a test that finds its display or a program missing fails instead
# of skipping: a skip here would hide a missing install step behind a green run.
export NIMBET_REQUIRE_EVERYTHING=1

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

echo "== Debian package"
# Built from the Release build above (only the packaging step is new work), then checked unpacked.
deb=$(scripts/build-deb.sh build)
scripts/check-deb.sh "$deb"

echo "== 64-bit ARM: cross build, unit tests and renders under qemu-aarch64"
# Builds only what it ships and tests (through ccache where it is installed), then compares its
# renders with the Release build's.
arm64_started=$(date +%s)
scripts/build-arm64.sh --test
echo "64-bit ARM stage took $(( $(date +%s) - arm64_started )) s"

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBET_SANITIZE=ON \
    -DNIMBET_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --target nimbet-tests -j"$jobs"
# JUCE keeps a few process-wide objects alive until exit, which the leak checker would report.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    with_display ctest --test-dir build-sanitize --output-on-failure -L 'unit|display' -j"$jobs"

echo "== Fuzzing the stored-state and preset loaders and the whole VST3 state restore"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DNIMBET_BUILD_FUZZERS=ON -DNIMBET_BUILD_TESTS=OFF \
    -DNIMBET_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz --target nimbet-fuzz-state nimbet-fuzz-preset nimbet-fuzz-vst3-state -j"$jobs"
# A fixed seed, a time budget per target (more inputs than a fixed count in the same minutes) and a
# dictionary of the stored XML's tokens, so mutations build markup instead of waiting for it byte by
# byte. An input a loader takes seconds over fails the run (-timeout): a hang in a DAW is a fault.
# New inputs go to a scratch folder so the committed seeds stay as they are.
fuzz_seconds=${NIMBET_FUZZ_SECONDS:-150}
fuzz_scratch=$(mktemp -d)
trap 'rm -rf "$fuzz_scratch"' EXIT
for target in state preset vst3-state; do
    mkdir -p "$fuzz_scratch/$target"
    ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/nimbet-fuzz-$target -seed=1 -max_total_time="$fuzz_seconds" \
        -max_len=16384 -timeout=5 -dict=fuzz/stored-xml.dict "$fuzz_scratch/$target" "fuzz/corpus/$target"
done

echo "Whole run took $(( $(date +%s) - started )) s"
