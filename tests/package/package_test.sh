#!/usr/bin/env bash
# The install tree and the Debian package of a build: `cmake --install` puts every file in its
# standard place, the desktop entry and the metainfo pass their validators, CPack's package
# passes lintian without errors, and the game unpacked from it runs.
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }

cmake --install "$build" --prefix "$work/tree" >/dev/null
tree=$work/tree
for file in games/tarnvelt share/applications/tarnvelt.desktop share/metainfo/tarnvelt.metainfo.xml \
  share/icons/hicolor/scalable/apps/tarnvelt.svg share/doc/tarnvelt/copyright share/doc/tarnvelt/changelog.gz; do
  [ -f "$tree/$file" ] || fail "the install tree has no $file"
done
for size in 48 64 128 256; do
  png=$tree/share/icons/hicolor/${size}x${size}/apps/tarnvelt.png
  [ -f "$png" ] || fail "no ${size} px icon"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "the ${size} px icon is $(png_size "$png")"
done
desktop-file-validate "$tree/share/applications/tarnvelt.desktop" || fail "desktop entry"
# Offline: the screenshots' addresses are not fetched.
appstreamcli validate --no-net "$tree/share/metainfo/tarnvelt.metainfo.xml" >/dev/null || fail "metainfo"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack"
deb=$(ls "$work"/deb/*.deb)
lintian --fail-on error "$deb" > "$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian reports errors"; }
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libsdl2-2.0-0*) ;; *) fail "the computed dependencies miss SDL: $depends" ;; esac
# Opened at run time, not linked: named by hand.
case "$depends" in *libsdl2-image-2.0-0*) ;; *) fail "the dependencies miss the image library: $depends" ;; esac

dpkg-deb -x "$deb" "$work/root"
game=$work/root/usr/games/tarnvelt
[ "$("$game" --version)" = "tarnvelt $version" ] || fail "--version says $("$game" --version)"
answers=$(printf 'frames 30\nstate\nquit\n' | "$game" --headless --seed 1 --data-dir "$work/data" 2>/dev/null)
[ "$(echo "$answers" | wc -l)" = 3 ] || fail "headless run answered: $answers"
case "$answers" in *'"frame":30,"values":['*) ;; *) fail "no board after 30 frames: $answers" ;; esac
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs, passes lintian and runs"
