#!/usr/bin/env bash
# Installs everything the build, the tools and the tests need on Debian 12.
set -euo pipefail

packages=(
    cmake g++ make pkg-config patch
    juce-modules-source juce-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libxcomposite-dev libgl-dev
    libjack-jackd2-dev
    xvfb xauth openbox wmctrl
    lilv-utils lv2-dev sordi
    clang libclang-rt-14-dev clang-format
    ccache
    dpkg-dev file lintian
)

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    run_as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
