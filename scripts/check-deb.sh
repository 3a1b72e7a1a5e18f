#!/usr/bin/env bash
# Checks a built Debian package as a user's system would meet it:
#   scripts/check-deb.sh build/tessival-nimbet_1.0.0_amd64.deb
# its control data, its file list, the files unpacked into a scratch root (the LV2 found there by
# lilv as a host would, the VST3 binary and the app there and stripped), and lintian: no error, and no
# warning but those the README lists as kept.
set -euo pipefail

deb=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

fail() {
    echo "check-deb: $*" >&2
    failures=$((failures + 1))
}

field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = tessival-nimbet ] || fail "package name is $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is $(field Architecture)"
[ "$(field Version)" = 1.0.0 ] || fail "version is $(field Version)"
depends=$(field Depends)
for library in libc6 libstdc++6 libasound2 libfreetype6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends does not name $library: $depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for expected in \
    "./usr/lib/vst3/Tessival Nimbet.vst3/Contents/x86_64-linux/Tessival Nimbet.so" \
    "./usr/lib/lv2/Tessival Nimbet.lv2/manifest.ttl" \
    "./usr/lib/lv2/Tessival Nimbet.lv2/Tessival Nimbet.so" \
    ./usr/bin/tessival-nimbet \
    ./usr/share/applications/tessival-nimbet.desktop \
    ./usr/share/icons/hicolor/scalable/apps/tessival-nimbet.svg \
    ./usr/share/icons/hicolor/48x48/apps/tessival-nimbet.png \
    ./usr/share/metainfo/audio.tessival.nimbet.metainfo.xml \
    ./usr/share/man/man1/tessival-nimbet.1.gz \
    ./usr/share/doc/tessival-nimbet/copyright \
    ./usr/share/doc/tessival-nimbet/changelog.gz; do
    grep -qxF "$expected" <<<"$files" || fail "the package lacks $expected"
done
if grep -v -e '^\./usr/' -e '^\./$' <<<"$files"; then
    fail "files outside /usr (above)"
fi

dpkg-deb --extract "$deb" "$root"
uri=https://tessival.audio/plugins/nimbet
found=$(LV2_PATH="$root/usr/lib/lv2" lv2ls)
[ "$found" = "$uri" ] || fail "lv2ls with LV2_PATH in the unpacked package finds '$found', not $uri"
if file "$root/usr/bin/tessival-nimbet" "$root"/usr/lib/lv2/*/*.so | grep -q "not stripped"; then
    fail "binaries are not stripped"
fi
grep -qx "Exec=tessival-nimbet" "$root/usr/share/applications/tessival-nimbet.desktop" ||
    fail "the menu entry does not run tessival-nimbet by name"

# Warnings kept on purpose would be listed here, each explained in the README's package section;
# there are none.
kept_warnings=()
lintian_out=$(lintian --no-tag-display-limit "$deb" 2>&1 || true)
if grep -E '^E: ' <<<"$lintian_out"; then
    fail "lintian reports errors (above)"
fi
unexpected=$(grep -E '^W: ' <<<"$lintian_out" || true)
for tag in "${kept_warnings[@]}"; do
    unexpected=$(grep -v ": $tag\b" <<<"$unexpected" || true)
done
if [ -n "$unexpected" ]; then
    echo "$unexpected"
    fail "lintian reports warnings the README does not list (above)"
fi

if [ "$failures" -gt 0 ]; then
    echo "check-deb: $failures check(s) failed" >&2
    exit 1
fi
echo "check-deb: $(basename "$deb") passed ($(wc -l <<<"$files") entries, Depends: $depends)"
