#!/usr/bin/env bash
# Builds the Debian package from a Release build folder (default: build), for example
#   scripts/build-deb.sh            ->  build/tessival-nimbet_1.0.0_amd64.deb
# and prints the package's path on stdout (the build's own output goes to stderr). The formats are
# built first when they are not up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$build" -j"$(nproc)" --target TessivalNimbet_VST3 TessivalNimbet_LV2 TessivalNimbet_Standalone \
    nimbet-package-files >&2
(cd "$build" && cpack -G DEB -B "$PWD/package-out" >/dev/null)
deb=$(ls "$build"/package-out/tessival-nimbet_*_"$(dpkg --print-architecture)".deb)
mv "$deb" "$build/"
echo "$build/$(basename "$deb")"
