#!/usr/bin/env bash
# A newcomer's first run: install, build the plug-in in Release, install it into ~/.vst3 and
# render the demo phrase through the installed copy.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNIMBET_BUILD_TESTS=OFF -DNIMBET_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target TessivalNimbet_VST3 nimbet-render -j"$(nproc)"

bundle=$(find "$build" -type d -name "Tessival Nimbet.vst3" -path "*/VST3/*" | head -n 1)
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tessival Nimbet.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed: $HOME/.vst3/Tessival Nimbet.vst3"

"$build/tools/render/nimbet-render" --plugin "$HOME/.vst3/Tessival Nimbet.vst3" --output "$PWD/nimbet-demo.wav"
