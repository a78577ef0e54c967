#!/usr/bin/env bash
# Builds the Debian package from the default preset and checks it: its file list, Debian's
# package checker (lintian: no error, no warning), its desktop entry, its AppStream data, its
# manual pages rendered without warnings, and the packaged program run from an unpacked copy.
#   scripts/package.sh        -> build/package/ravelo-tablet_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what the package holds is built.
scripts/setup.sh --no-build
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" \
  --target ravelo-tablet ravelo-scoresheet-sim ravelo_packaged_docs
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
metainfo=usr/share/metainfo/example.orvane.RaveloTablet.metainfo.xml
pages=(usr/share/man/man1/ravelo-tablet.1.gz usr/share/man/man1/ravelo-scoresheet-sim.1.gz)
for path in ./usr/bin/ravelo-tablet ./usr/bin/ravelo-scoresheet-sim \
            ./usr/share/applications/ravelo-tablet.desktop \
            ./usr/share/icons/hicolor/scalable/apps/ravelo-tablet.svg \
            "./$metainfo" "${pages[@]/#/./}" \
            ./usr/share/doc/ravelo-tablet/copyright ./usr/share/doc/ravelo-tablet/changelog.gz; do
  check "package holds ${path#.}" grep -qxF "$path" <<<"$files"
done

# Every tag lintian prints is a finding: the package must leave it silent.
lintian_clean() {
  local report
  report=$(lintian --fail-on error,warning "$deb" \
             2> >(grep -v "running with root privileges is not recommended" >&2)) ||
    { echo "$report"; return 1; }
  [ -z "$report" ] || { echo "$report"; return 1; }
}
check "lintian finds nothing" lintian_clean

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
check "desktop-file-validate accepts the entry" \
  desktop-file-validate "$unpacked/usr/share/applications/ravelo-tablet.desktop"
check "appstreamcli validate accepts the metadata" \
  appstreamcli validate --no-net "$unpacked/$metainfo"
renders_cleanly() {  # <page>: man shows it, and says nothing on its standard error
  local warnings
  warnings=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null) && [ -z "$warnings" ] ||
    { echo "$warnings"; return 1; }
}
for page in "${pages[@]}"; do
  check "man renders ${page##*/} without warnings" renders_cleanly "$unpacked/$page"
done
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/ravelo-tablet" --version)
echo "packaged ravelo-tablet --version: $version"
check "packaged ravelo-tablet --version" grep -q "^Ravelo Tablet [0-9]" <<<"$version"
exit $fail
