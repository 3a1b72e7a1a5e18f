#!/usr/bin/env bash
# Installs everything the build, the tools and the tests need on Debian 12.
# With --arm64 it also installs the cross compiler, qemu's user-mode emulator and the arm64
# development libraries (through multiarch) that the 64-bit ARM build links.
set -euo pipefail

packages=(
    git cmake ninja-build g++ make pkg-config patch
    juce-modules-source juce-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libxcomposite-dev libgl-dev
    libjack-jackd2-dev
    xvfb xauth openbox wmctrl xdotool
    lilv-utils lv2-dev sordi
    clang libclang-rt-14-dev clang-format
    ccache
    dpkg-dev file lintian
)

# What the plug-in, the app, the tools and the tests link on arm64 (JUCE's image and font
# libraries, ALSA, the app's codecs, GoogleTest) and the headers JUCE compiles against.
# libc6 brings the arm64 loader to /lib, where qemu-aarch64 finds it.
arm64_libraries=(
    libc6
    libasound2-dev libfreetype-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev
    libflac-dev libvorbis-dev libogg-dev
    libgtest-dev libgmock-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
    libjack-jackd2-dev
)

arm64=0
for argument in "$@"; do
    case "$argument" in
        --arm64) arm64=1 ;;
        *) echo "usage: $0 [--arm64]" >&2; exit 2 ;;
    esac
done

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "$arm64" -eq 1 ]; then
    packages+=(crossbuild-essential-arm64 qemu-user)
    for library in "${arm64_libraries[@]}"; do packages+=("$library:arm64"); done
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "Adding the arm64 architecture"
        run_as_root dpkg --add-architecture arm64
    fi
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    run_as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
