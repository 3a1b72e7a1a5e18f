#!/usr/bin/env bash
# Builds the effect for 64-bit ARM Linux (Raspberry Pi 4 and 5 class machines) on Debian 12 x86-64,
# in build-arm64/: the VST3 bundle (aarch64-linux), the LV2 bundle, the app and nimbet-render.
#
#   scripts/build-arm64.sh          install what is missing, build
#   scripts/build-arm64.sh --test   also build the unit tests and run them under qemu-aarch64, and
#                                   render the reference settings through the arm64 VST3 and LV2
#                                   under qemu and compare each with the x86-64 build's render
#                                   (build/, built here where it is missing)
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=0
for argument in "$@"; do
    case "$argument" in
        --test) run_tests=1 ;;
        *) echo "usage: $0 [--test]" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh --arm64

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
    -DNIMBET_BUILD_BENCHMARKS=OFF "${launcher[@]}"
# Only what is shipped and what is tested here: the format tests, the host tests and the picture
# tools need a display or the x86-64 host around them.
targets=(TessivalNimbet_VST3 TessivalNimbet_LV2 TessivalNimbet_Standalone nimbet-render)
[ "$run_tests" -eq 1 ] && targets+=(nimbet-tests)
cmake --build build-arm64 --target "${targets[@]}" -j"$jobs"

artefacts=build-arm64/TessivalNimbet_artefacts/Release
echo "Built for aarch64:"
echo "  $artefacts/VST3/Tessival Nimbet.vst3"
echo "  $artefacts/LV2/Tessival Nimbet.lv2"
echo "  $artefacts/Standalone/Tessival Nimbet"
echo "  build-arm64/tools/render/nimbet-render"

[ "$run_tests" -eq 1 ] || exit 0

echo "== Unit tests under qemu-aarch64"
# The tests that open a real window are left out (label "display"): see tests/CMakeLists.txt.
ctest --test-dir build-arm64 -L unit --output-on-failure -j"$jobs"

echo "== Renders through the arm64 VST3 and LV2 against the x86-64 build's"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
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
trap 'rm -rf "$renders"' EXIT
emulator=(qemu-aarch64)
failed=0
for index in "${!settings[@]}"; do
    IFS='|' read -r -a arguments <<<"${settings[$index]}"
    for format in vst3 lv2; do
        common=(--format "$format" --float --tail 2 "${arguments[@]}")
        build/tools/render/nimbet-render "${common[@]}" -o "$renders/$index-$format-x86_64.wav" >/dev/null
        "${emulator[@]}" build-arm64/tools/render/nimbet-render "${common[@]}" \
            -o "$renders/$index-$format-aarch64.wav" >/dev/null
        printf '%-60s %-4s ' "${arguments[*]}" "$format"
        build/tools/compare/nimbet-compare "$renders/$index-$format-x86_64.wav" \
            "$renders/$index-$format-aarch64.wav" --tolerance 1e-5 || failed=1
    done
done
exit "$failed"
