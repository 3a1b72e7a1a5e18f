#!/usr/bin/env bash
# The whole test suite: the source format; unit and host-level tests on a Release build and the Debian
# package made from it; the 64-bit ARM cross build with its unit tests and renders under qemu; and one
# clang build instrumented for AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer, which runs
# the unit tests under the sanitizers and then a short, fixed fuzzing run of the host-state and preset
# loaders. Each build has its own folder. Every stage prints its wall time and the run its total, so the
# time left under CI's limit shows in every log.
#
#   scripts/run-tests.sh                     install what is missing, then every stage
#   scripts/run-tests.sh --stage sanitize    install what is missing, then only the stages named
#
# Stages, in the order a whole run takes them: format, release (build and tests), deb, arm64, sanitize,
# fuzz. deb needs the Release build, which it makes where it is missing; sanitize and fuzz share the clang
# build.
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(format release deb arm64 sanitize fuzz)
chosen=()
while [ $# -gt 0 ]; do
    case "$1" in
        --stage)
            [ $# -ge 2 ] || { echo "--stage needs one of: ${all_stages[*]}" >&2; exit 2; }
            [[ " ${all_stages[*]} " == *" $2 "* ]] || { echo "unknown stage $2 (${all_stages[*]})" >&2; exit 2; }
            chosen+=("$2")
            shift 2 ;;
        *) echo "usage: $0 [--stage ${all_stages[*]// /|}]..." >&2; exit 2 ;;
    esac
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${all_stages[@]}")
wants() { [[ " ${chosen[*]} " == *" $1 "* ]]; }

started=$(date +%s)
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
scratch=$(mktemp -d)
report() {
    finish_stage
    rm -rf "$scratch"
    echo "== Stage times"
    if [ ${#stage_times[@]} -gt 0 ]; then printf '%s\n' "${stage_times[@]}"; fi
    echo "Whole run took $(( $(date +%s) - started )) s"
}
trap report EXIT

stage "Packages"
# Everything every stage needs, the arm64 cross tools among them, in one go.
scripts/install-deps.sh --arm64

# Everything is installed now, so a test that finds its display or a program missing fails instead
# of skipping: a skip here would hide a missing install step behind a green run.
export NIMBET_REQUIRE_EVERYTHING=1

jobs=$(nproc)

# ccache keeps whatever did not change from one run to the next. The precompiled headers are part of
# what it keeps: it may take them as they are (their macros and times are the build's own).
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# A build folder keeps the generator it was made with; new ones use Ninja.
configure() {
    local folder=$1
    shift
    local generator=()
    [ -f "$folder/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S . -B "$folder" "${generator[@]}" "${launcher[@]}" "$@"
}

# Our own sources must compile without a warning here.
strict=(-DNIMBET_WARNINGS_AS_ERRORS=ON)

# Editor and window tests need a display with a window manager on it.
with_display() {
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' _ "$@"
}

# Every C++ file of the project: the files git tracks, or in a tree that is no clone (unpacked from an
# archive) every one outside the build folders.
source_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- '*.h' '*.cpp'
    else
        find . \( -path './build*' -o -path './.git' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0
    fi
}

release_build() {
    configure build -DCMAKE_BUILD_TYPE=Release "${strict[@]}"
    cmake --build build -j"$jobs"
}

# The sanitizers and the fuzzers in one clang build: JUCE and the plug-in's library are instrumented
# once, the unit tests link the sanitizers alone and the fuzz targets libFuzzer too. Strict here too:
# clang finds a few things g++ does not (an unused variable in a test, a sign change). Line tables are
# all the reports need to name the line.
clang_build() {
    configure build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang "${strict[@]}" \
        -DCMAKE_CXX_COMPILER=clang++ -DNIMBET_SANITIZE=ON -DNIMBET_BUILD_FUZZERS=ON \
        -DNIMBET_BUILD_BENCHMARKS=OFF -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG"
    cmake --build build-clang -j"$jobs" \
        --target nimbet-tests nimbet-fuzz-state nimbet-fuzz-preset nimbet-fuzz-vst3-state
}

if wants format; then
    stage "Source format"
    source_files | xargs -0 clang-format --dry-run --Werror
fi

if wants release; then
    stage "Release build"
    release_build

    stage "Release tests"
    with_display ctest --test-dir build --output-on-failure -j"$jobs"
fi

if wants deb; then
    stage "Debian package"
    # Built from the Release build (only the packaging step is new work), then checked unpacked.
    [ -f build/build.ninja ] || [ -f build/Makefile ] || release_build
    deb=$(scripts/build-deb.sh build)
    scripts/check-deb.sh "$deb"
fi

if wants arm64; then
    stage "64-bit ARM: cross build"
    scripts/build-arm64.sh --build-tests

    stage "64-bit ARM: unit tests and renders under qemu-aarch64"
    # Compares its renders with the Release build's (building the x86-64 render tool where it is missing).
    scripts/build-arm64.sh --run-tests
fi

if wants sanitize || wants fuzz; then
    stage "Clang build for the sanitizers and the fuzzers"
    clang_build
fi

if wants sanitize; then
    stage "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    # JUCE keeps a few process-wide objects alive until exit, which the leak checker would report.
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        with_display ctest --test-dir build-clang --output-on-failure -L 'unit|display' -j"$jobs"
fi

if wants fuzz; then
    stage "Fuzzing the stored-state and preset loaders and the whole VST3 state restore"
    # A fixed seed, a time budget per target (more inputs than a fixed count in the same minutes) and a
    # dictionary of the stored XML's tokens, so mutations build markup instead of waiting for it byte by
    # byte. An input a loader takes seconds over fails the run (-timeout): a hang in a DAW is a fault.
    # New inputs go to a scratch folder so the committed seeds stay as they are. Each target runs on a
    # core of its own for its whole time, as many side by side as there are cores.
    fuzz_seconds=${NIMBET_FUZZ_SECONDS:-150}
    fuzz() {
        local target=$1
        mkdir -p "$scratch/$target"
        ASAN_OPTIONS=detect_leaks=0 build-clang/fuzz/nimbet-fuzz-$target -seed=1 \
            -max_total_time="$fuzz_seconds" -max_len=16384 -timeout=5 -dict=fuzz/stored-xml.dict \
            "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1
    }
    targets=(state preset vst3-state)
    failed=0
    for ((first = 0; first < ${#targets[@]}; first += jobs)); do
        running=()
        for target in "${targets[@]:first:jobs}"; do
            fuzz "$target" &
            running+=("$!:$target")
        done
        for entry in "${running[@]}"; do
            if ! wait "${entry%%:*}"; then
                failed=1
                echo "nimbet-fuzz-${entry#*:} failed:"
                cat "$scratch/${entry#*:}.log"
            fi
        done
    done
    for target in "${targets[@]}"; do
        echo "nimbet-fuzz-$target: $(grep -E '^Done [0-9]+ runs' "$scratch/$target.log" || tail -n 1 "$scratch/$target.log")"
    done
    [ "$failed" -eq 0 ]
fi
