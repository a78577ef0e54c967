#!/usr/bin/env bash
# Builds the Debian package from the default preset and checks it: its file list, its desktop
# entry and the packaged program run from an unpacked copy.
#   scripts/package.sh        -> build/package/ravelo-tablet_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh default
out=build/package
mkdir -p "$out"
(cd "$out" && cpack --config ../default/CPackConfig.cmake -B . >/dev/null)
deb=$(ls -t "$out"/ravelo-tablet_*_amd64.deb | head -n 1)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size

fail=0
check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi
}

files=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/ravelo-tablet ./usr/bin/ravelo-scoresheet-sim \
            ./usr/share/applications/ravelo-tablet.desktop \
            ./usr/share/icons/hicolor/scalable/apps/ravelo-tablet.svg; do
  check "package holds ${path#.}" grep -qxF "$path" <<<"$files"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
check "desktop-file-validate accepts the entry" \
  desktop-file-validate "$unpacked/usr/share/applications/ravelo-tablet.desktop"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/ravelo-tablet" --version)
echo "packaged ravelo-tablet --version: $version"
check "packaged ravelo-tablet --version" grep -q "^Ravelo Tablet [0-9]" <<<"$version"
exit $fail
