#!/usr/bin/env bash
# Regenerate resources/fonts/: the ten TTF files of the editor and their OFL licences.
#
#   tools/resources/fetch_fonts.sh [--install-deps]
#
# Sources (pinned; override with the *_VERSION variables):
#   @expo-google-fonts/archivo        Archivo Regular, Medium, Italic (static TTF)
#   @expo-google-fonts/sora           Sora Light, Regular, Medium, SemiBold (static TTF)
#   @expo-google-fonts/jetbrains-mono JetBrains Mono Regular, Medium (static TTF)
#   @fontsource-variable/archivo      Archivo variable font (woff2), instanced to
#                                     Archivo Expanded SemiBold (wdth 125, wght 600)
#                                     by instance_archivo_expanded.py
# Needs: npm (with the npm registry), tar, Debian's python3-fonttools and python3-brotli.
# --install-deps runs apt-get for the Debian packages (as root).
# Packages are fetched with `npm pack` into a temporary folder that is removed
# afterwards: no node_modules, no tarballs stay behind.
set -euo pipefail

ARCHIVO_VERSION=${ARCHIVO_VERSION:-0.4.2}
SORA_VERSION=${SORA_VERSION:-0.4.2}
JETBRAINS_MONO_VERSION=${JETBRAINS_MONO_VERSION:-0.4.1}
ARCHIVO_VARIABLE_VERSION=${ARCHIVO_VARIABLE_VERSION:-5.3.0}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/resources/fonts"
py=/usr/bin/python3   # Debian's python, where python3-fonttools lives

if [[ "${1:-}" == "--install-deps" ]]; then
    apt-get update
    apt-get install -y python3-fonttools python3-brotli
fi
command -v npm >/dev/null || { echo "fetch_fonts.sh: npm is needed" >&2; exit 1; }
"$py" -c 'import fontTools, brotli' 2>/dev/null || {
    echo "fetch_fonts.sh: needs python3-fonttools and python3-brotli (apt-get install -y python3-fonttools python3-brotli, or run with --install-deps)" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# fetch PACKAGE VERSION -> prints the folder the package was unpacked into
fetch() {
    local pkg=$1 version=$2 tgz dir
    tgz=$(cd "$tmp" && npm pack --silent "$pkg@$version" | tail -n 1)
    dir="$tmp/${tgz%.tgz}"
    mkdir -p "$dir"
    tar -xzf "$tmp/$tgz" -C "$dir"
    echo "$dir/package"
}

archivo=$(fetch @expo-google-fonts/archivo "$ARCHIVO_VERSION")
sora=$(fetch @expo-google-fonts/sora "$SORA_VERSION")
mono=$(fetch @expo-google-fonts/jetbrains-mono "$JETBRAINS_MONO_VERSION")
archivo_var=$(fetch @fontsource-variable/archivo "$ARCHIVO_VARIABLE_VERSION")

mkdir -p "$out"
install -m 644 "$archivo/400Regular/Archivo_400Regular.ttf"               "$out/Archivo-Regular.ttf"
install -m 644 "$archivo/500Medium/Archivo_500Medium.ttf"                 "$out/Archivo-Medium.ttf"
install -m 644 "$archivo/400Regular_Italic/Archivo_400Regular_Italic.ttf" "$out/Archivo-Italic.ttf"
install -m 644 "$sora/300Light/Sora_300Light.ttf"                         "$out/Sora-Light.ttf"
install -m 644 "$sora/400Regular/Sora_400Regular.ttf"                     "$out/Sora-Regular.ttf"
install -m 644 "$sora/500Medium/Sora_500Medium.ttf"                       "$out/Sora-Medium.ttf"
install -m 644 "$sora/600SemiBold/Sora_600SemiBold.ttf"                   "$out/Sora-SemiBold.ttf"
install -m 644 "$mono/400Regular/JetBrainsMono_400Regular.ttf"            "$out/JetBrainsMono-Regular.ttf"
install -m 644 "$mono/500Medium/JetBrainsMono_500Medium.ttf"              "$out/JetBrainsMono-Medium.ttf"

# The OFL texts as the packages ship them (the expo packages' LICENSE is the MIT
# licence of their JavaScript wrapper, which we do not use).
install -m 644 "$archivo/LICENSE_FONT" "$out/OFL-Archivo.txt"
install -m 644 "$sora/LICENSE_FONT"    "$out/OFL-Sora.txt"
install -m 644 "$mono/LICENSE_FONT"    "$out/OFL-JetBrainsMono.txt"
diff -q -b <(tail -n +5 "$archivo_var/LICENSE") <(tail -n +5 "$archivo/LICENSE_FONT") >/dev/null ||
    echo "fetch_fonts.sh: note: the OFL text of @fontsource-variable/archivo differs from OFL-Archivo.txt" >&2

# Latin subset of the variable font with both axes (wdth 62..125, wght 100..900).
"$py" "$here/instance_archivo_expanded.py" \
    "$archivo_var/files/archivo-latin-wdth-normal.woff2" "$out/ArchivoExpanded-SemiBold.ttf"
chmod 644 "$out/ArchivoExpanded-SemiBold.ttf"

"$py" "$here/verify_fonts.py" "$out"
