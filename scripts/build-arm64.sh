#!/usr/bin/env bash
# Builds the effect for 64-bit ARM Linux (Raspberry Pi 4 and 5 class machines) on Debian 12 x86-64,
# in build-arm64/: the VST3 bundle (aarch64-linux), the LV2 bundle, the app and nimbet-render.
#
#   scripts/build-arm64.sh                install what is missing, build
#   scripts/build-arm64.sh --test         also build the unit tests and run them under qemu-aarch64, and
#                                         render the reference settings through the arm64 VST3 and LV2
#                                         under qemu and compare each with the x86-64 build's render
#                                         (build/, built here where it is missing)
#   scripts/build-arm64.sh --build-tests  the build of --test alone
#   scripts/build-arm64.sh --run-tests    the tests and renders of --test alone, on what was built
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
build_tests=0
run_tests=0
for argument in "$@"; do
    case "$argument" in
        --test) build_tests=1; run_tests=1 ;;
        --build-tests) build_tests=1 ;;
        --run-tests) build=0; run_tests=1 ;;
        *) echo "usage: $0 [--test | --build-tests | --run-tests]" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh --arm64

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # The precompiled headers may be taken from the cache as they are (see scripts/run-tests.sh).
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# A build folder keeps the generator it was made with; new ones use Ninja.
configure() {
    local folder=$1
    shift
    local generator=()
    [ -f "$folder/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S . -B "$folder" "${generator[@]}" "${launcher[@]}" "$@"
}

artefacts=build-arm64/TessivalNimbet_artefacts/Release

if [ "$build" -eq 1 ]; then
    configure build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
        -DNIMBET_BUILD_BENCHMARKS=OFF
    # Only what is shipped and what is tested here: the format tests, the host tests and the picture
    # tools need a display or the x86-64 host around them.
    targets=(TessivalNimbet_VST3 TessivalNimbet_LV2 TessivalNimbet_Standalone nimbet-render)
    [ "$build_tests" -eq 1 ] && targets+=(nimbet-tests)
    cmake --build build-arm64 --target "${targets[@]}" -j"$jobs"

    echo "Built for aarch64:"
    echo "  $artefacts/VST3/Tessival Nimbet.vst3"
    echo "  $artefacts/LV2/Tessival Nimbet.lv2"
    echo "  $artefacts/Standalone/Tessival Nimbet"
    echo "  build-arm64/tools/render/nimbet-render"
fi

[ "$run_tests" -eq 1 ] || exit 0

echo "== Unit tests under qemu-aarch64"
# Every unit test, in one emulated process per core rather than one per test: starting the emulator and
# the test program costs more than most tests. The tests that need a display are left out (their suites
# end in OnDisplay: see tests/CMakeLists.txt); qemu runs none.
shards=$jobs
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((shard = 0; shard < shards; ++shard)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard qemu-aarch64 build-arm64/tests/nimbet-tests \
        --gtest_filter='-*OnDisplay.*' --gtest_brief=1 >"$logs/$shard.log" 2>&1 &
    pids+=("$!")
done
failed=0
passed=0
for ((shard = 0; shard < shards; ++shard)); do
    if ! wait "${pids[$shard]}"; then
        failed=1
        cat "$logs/$shard.log"
    fi
    count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$logs/$shard.log")
    passed=$((passed + ${count:-0}))
done
echo "$passed unit tests passed under qemu-aarch64"
[ "$failed" -eq 0 ] || exit 1

echo "== Renders through the arm64 VST3 and LV2 against the x86-64 build's"
configure build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target nimbet-render nimbet-compare -j"$jobs"

# Five settings that between them use both engines, every window shape, pitch scales and free pitch,
# reverse grains, feedback, freeze and the void from small to full.
settings=(
    "--program|Nimbet Bloom"
    "--program|Glass Pollen|--set|Free Pitch=On"
    "--program|Under Moss|--set|Shape=Sloped|--set|Void Mix=80|--set|Size=250"
    "--program|Backwards Fog|--set|Freeze=On"
    "--program|Abyssal Swarm|--set|Grain Engine=Density"
)

renders=$(mktemp -d)
trap 'rm -rf "$logs" "$renders"' EXIT
emulator=(qemu-aarch64)

# One setting in one format: both renders, then the comparison, its line in a file of its own.
render_and_compare() {
    local index=$1 format=$2
    IFS='|' read -r -a arguments <<<"${settings[$index]}"
    local common=(--format "$format" --float --tail 2 "${arguments[@]}")
    local out="$renders/$index-$format"
    build/tools/render/nimbet-render "${common[@]}" -o "$out-x86_64.wav" >/dev/null || return 1
    "${emulator[@]}" build-arm64/tools/render/nimbet-render "${common[@]}" -o "$out-aarch64.wav" >/dev/null ||
        return 1
    local verdict status=0
    verdict=$(build/tools/compare/nimbet-compare "$out-x86_64.wav" "$out-aarch64.wav" --tolerance 1e-5) || status=1
    printf '%-60s %-4s %s\n' "${arguments[*]}" "$format" "$verdict" >"$out.txt"
    return "$status"
}

# Each render runs on one core: as many side by side as there are cores.
pairs=()
for index in "${!settings[@]}"; do
    for format in vst3 lv2; do pairs+=("$index $format"); done
done
failed=0
for ((first = 0; first < ${#pairs[@]}; first += jobs)); do
    running=()
    for pair in "${pairs[@]:first:jobs}"; do
        # shellcheck disable=SC2086
        render_and_compare $pair &
        running+=("$!")
    done
    for pid in "${running[@]}"; do wait "$pid" || failed=1; done
done
for pair in "${pairs[@]}"; do
    set -- $pair
    cat "$renders/$1-$2.txt" 2>/dev/null || { echo "${settings[$1]} $2: no comparison"; failed=1; }
done
exit "$failed"
