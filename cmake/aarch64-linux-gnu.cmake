# Cross build for 64-bit ARM Linux on a Debian x86-64 machine: Debian's cross compiler
# (crossbuild-essential-arm64), the arm64 libraries installed through multiarch, and qemu's
# user-mode emulator to run what the build makes (JUCE's LV2 Turtle step, test discovery, ctest).
# scripts/install-deps.sh --arm64 installs all of it; scripts/build-arm64.sh uses this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries and their CMake packages live in /usr/lib/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 C library installed through multiarch brings its loader to /lib, where arm64 programs
# look for it, so qemu needs no prefix. Not the cross C library's prefix (-L /usr/aarch64-linux-gnu):
# its loader would be paired with the multiarch libc of another build, and the first thread a
# program starts then loops for ever in the C library.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian packages JUCE's CMake files for the build machine only; they are the same for every target
# but for juceaide, which runs at build time and so is rightly the build machine's.
if(NOT JUCE_DIR)
    file(GLOB _nimbet_juce_dirs /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/JUCE-*)
    if(_nimbet_juce_dirs)
        list(GET _nimbet_juce_dirs 0 _nimbet_juce_dir)
        set(JUCE_DIR "${_nimbet_juce_dir}" CACHE PATH "JUCE's CMake package (the build machine's)")
    endif()
endif()
