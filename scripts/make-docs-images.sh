#!/usr/bin/env bash
# Regenerates the README's pictures from the real editor, so they never drift from it: builds
# nimbet-screenshots, renders the editor (with grains playing) and the preset menu at scale 1, and
# copies them into docs/. Without a display it runs under xvfb-run with openbox, since the preset
# menu is a real window and JUCE's windows need a window manager.
#   scripts/make-docs-images.sh [build folder, default: build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target nimbet-screenshots -j"$(nproc)"

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
tool="$build/tools/screenshots/nimbet-screenshots"

if [ -n "${DISPLAY:-}" ]; then
    "$tool" "$pictures" >/dev/null
else
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' _ "$tool" "$pictures" >/dev/null
fi

mkdir -p docs
cp "$pictures/editor-grains.png" docs/editor.png
cp "$pictures/preset-menu.png" docs/preset-menu.png
ls -l docs/editor.png docs/preset-menu.png
