#!/usr/bin/env bash
# The whole test suite: unit and host-level tests on a Release build, then the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short, fixed fuzzing run of the
# host-state and preset loaders (clang). Each build has its own folder. Every stage prints its wall
# time and the run its total, so the time left under CI's limit shows in every log.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Everything is installed now, so a test that finds its display or a program missing fails instead
# of skipping: a skip here would hide a missing install step behind a green run.
export NIMBET_REQUIRE_EVERYTHING=1

jobs=$(nproc)
started=$(date +%s)

# JUCE's modules are compiled into each of the three builds; ccache keeps them (and everything else
# that did not change) from one run to the next.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Our own sources must compile without a warning here.
strict=(-DNIMBET_WARNINGS_AS_ERRORS=ON)

stage_started=$started
stage_times=()
stage() {
    finish_stage
    stage_name=$1
    stage_started=$(date +%s)
    echo "== $stage_name"
}
finish_stage() {
    if [ -n "${stage_name:-}" ]; then
        local took=$(( $(date +%s) - stage_started ))
        stage_times+=("$(printf '%5d s  %s' "$took" "$stage_name")")
        echo "== $stage_name took $took s"
    fi
    stage_name=
}
# Printed on the way out, so a failing run shows how far it got and how long each stage took.
report() {
    finish_stage
    echo "== Stage times"
    if [ ${#stage_times[@]} -gt 0 ]; then printf '%s\n' "${stage_times[@]}"; fi
    echo "Whole run took $(( $(date +%s) - started )) s"
}
trap report EXIT

# Editor and window tests need a display with a window manager on it.
with_display() {
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' _ "$@"
}

stage "Source format"
# Every C++ file in the repository is ours; the build folders and JUCE are not in it.
git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

stage "Release build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "${strict[@]}"
cmake --build build -j"$jobs"

stage "Release tests"
with_display ctest --test-dir build --output-on-failure -j"$jobs"

stage "Debian package"
# Built from the Release build above (only the packaging step is new work), then checked unpacked.
deb=$(scripts/build-deb.sh build)
scripts/check-deb.sh "$deb"

stage "64-bit ARM: cross build, unit tests and renders under qemu-aarch64"
# Builds only what it ships and tests (through ccache where it is installed), then compares its
# renders with the Release build's.
scripts/build-arm64.sh --test

stage "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBET_SANITIZE=ON \
    -DNIMBET_BUILD_BENCHMARKS=OFF "${launcher[@]}" "${strict[@]}"
cmake --build build-sanitize --target nimbet-tests -j"$jobs"
# JUCE keeps a few process-wide objects alive until exit, which the leak checker would report.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    with_display ctest --test-dir build-sanitize --output-on-failure -L 'unit|display' -j"$jobs"

stage "Fuzzing the stored-state and preset loaders and the whole VST3 state restore"
# Not strict here: the warning set is g++'s, and clang words some of it differently.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DNIMBET_BUILD_FUZZERS=ON -DNIMBET_BUILD_TESTS=OFF \
    -DNIMBET_BUILD_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build-fuzz --target nimbet-fuzz-state nimbet-fuzz-preset nimbet-fuzz-vst3-state -j"$jobs"
# A fixed seed, a time budget per target (more inputs than a fixed count in the same minutes) and a
# dictionary of the stored XML's tokens, so mutations build markup instead of waiting for it byte by
# byte. An input a loader takes seconds over fails the run (-timeout): a hang in a DAW is a fault.
# New inputs go to a scratch folder so the committed seeds stay as they are.
fuzz_seconds=${NIMBET_FUZZ_SECONDS:-150}
fuzz_scratch=$(mktemp -d)
trap 'rm -rf "$fuzz_scratch"; report' EXIT
for target in state preset vst3-state; do
    mkdir -p "$fuzz_scratch/$target"
    ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/nimbet-fuzz-$target -seed=1 -max_total_time="$fuzz_seconds" \
        -max_len=16384 -timeout=5 -dict=fuzz/stored-xml.dict "$fuzz_scratch/$target" "fuzz/corpus/$target"
done

