#!/usr/bin/env bash
# A newcomer's first run: install, build the plug-in in Release, install the VST3 into ~/.vst3, the
# LV2 into ~/.lv2 and the app into ~/.local/bin (with its menu entry), and render the demo phrase
# through the installed VST3.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNIMBET_BUILD_TESTS=OFF -DNIMBET_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target nimbet-render -j"$(nproc)"
# Builds the three formats and says where each one went.
cmake --build "$build" --target nimbet-install-for-user -j"$(nproc)"

"$build/tools/render/nimbet-render" --plugin "$HOME/.vst3/Tessival Nimbet.vst3" --output "$PWD/nimbet-demo.wav"
