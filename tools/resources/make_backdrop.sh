#!/usr/bin/env bash
# Regenerate resources/backdrop.jpg (resource name backdrop_jpg): a dark, soft,
# cloud-like picture in deep blue-green with a faint glow of the effect's accent
# colour 0xFF47C797, drawn behind the whole editor.
#
#   tools/resources/make_backdrop.sh [--install-deps] [OUTPUT.jpg]
#
# Reproducible: every random source (plasma fractals, grain) takes a fixed seed and
# ImageMagick runs single-threaded, so the same ImageMagick gives the same bytes.
# Needs Debian's imagemagick (6.9, the `convert` command); --install-deps installs it.
# Size 1400 x 960, the aspect of the editor's design size 688 x 472.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ "${1:-}" == "--install-deps" ]]; then
    apt-get update
    apt-get install -y imagemagick
    shift
fi
out=${1:-"$root/resources/backdrop.jpg"}

convert=/usr/bin/convert   # Debian's ImageMagick 6 (not a stand-in earlier on PATH)
[[ -x "$convert" ]] || { echo "make_backdrop.sh: needs ImageMagick (apt-get install -y imagemagick)" >&2; exit 1; }
export MAGICK_THREAD_LIMIT=1   # threaded noise would not be reproducible

W=1400 H=960            # final size
w=700 h=480             # working size (the picture is soft; it is scaled up at the end)
SEED=${SEED:-4797}

tmp=$(mktemp -d)
[[ -n "${KEEP_TMP:-}" ]] && echo "make_backdrop.sh: intermediate files kept in $tmp" >&2 || trap 'rm -rf "$tmp"' EXIT
im() { "$convert" -limit thread 1 "$@"; }

# 1. Cloud density: three plasma octaves, large soft masses over finer billows and wisps,
#    with a little top-left lighting (shade) on the billows for volume.
im -seed "$SEED"       -size 88x60   plasma:grey50-grey50 -colorspace gray -resize "${w}x${h}!" -blur 0x14 -auto-level "$tmp/o1.png"
im -seed $((SEED + 1)) -size 233x160 plasma:grey50-grey50 -colorspace gray -resize "${w}x${h}!" -blur 0x5  -auto-level "$tmp/o2.png"
im -seed $((SEED + 2)) -size ${w}x${h} plasma:grey50-grey50 -colorspace gray -blur 0x1.6 -auto-level "$tmp/o3.png"
im "$tmp/o1.png" "$tmp/o2.png" "$tmp/o3.png" -poly "0.48,1 0.38,1 0.14,1" \
   -auto-level -sigmoidal-contrast 4x55% "$tmp/mass.png"
im "$tmp/mass.png" -blur 0x3 -shade 135x38 -auto-level -blur 0x2 "$tmp/relief.png"
im "$tmp/mass.png" "$tmp/relief.png" -compose soft-light -composite "$tmp/density.png"

# 2. Light falloff: an elliptical pool of light a little below the middle, darker
#    towards the top (header band) and the corners, never quite black.
im -size 800x800 radial-gradient:white-black -resize "${w}x${h}!" -roll +40+70 \
   -level 0%,100%,0.8 +level 62%,100% \
   \( -size ${w}x${h} gradient:grey62-white \) -compose multiply -composite "$tmp/light.png"
im "$tmp/density.png" "$tmp/light.png" -compose multiply -composite "$tmp/lum.png"

# 3. Colour grading: near-black through deep blue-green to a muted teal (row 0 of the
#    vertical CLUT is luminance 0).
im \( -size 1x72 gradient:'#040709'-'#07131b' \) \
   \( -size 1x80 gradient:'#07131b'-'#0c2529' \) \
   \( -size 1x64 gradient:'#0c2529'-'#143a37' \) \
   \( -size 1x40 gradient:'#143a37'-'#1f4f47' \) \
   -append "$tmp/clut.png"
im "$tmp/lum.png" "$tmp/clut.png" -clut "$tmp/graded.png"

# 4. Accent glow: 0xFF47C797 lighting the cloud from within, right of the middle, faintly.
im -size ${w}x${h} xc:black \
   \( -size 520x520 radial-gradient:white-black -evaluate pow 1.4 \) -geometry +230+40 -compose lighten -composite \
   \( "$tmp/density.png" -level 10%,100% \) -compose multiply -composite \
   \( -size ${w}x${h} xc:'#47C797' \) -compose multiply -composite \
   -evaluate multiply 0.30 "$tmp/glow.png"
im "$tmp/graded.png" "$tmp/glow.png" -compose screen -composite "$tmp/colour.png"

# 5. Full size, a fine film grain against banding, JPEG without metadata.
im "$tmp/colour.png" -filter Lanczos -resize "${W}x${H}!" \
   \( -size ${W}x${H} xc:grey50 -seed $((SEED + 3)) -attenuate 0.25 +noise Gaussian -colorspace gray \) \
   -compose overlay -composite \
   -strip -sampling-factor 4:2:0 -interlace none -quality 86 "$out"

echo "$out: $(stat -c %s "$out") bytes, $("$convert" "$out" -format '%wx%h, mean %[fx:mean]' info:)"
