#!/usr/bin/env bash
# install.sh BUILD_DIR: installs the build into a fresh prefix and checks that the
# program, its menu entry, icon and metadata land where desktops look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/qvl-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for f in bin/prjqvl bin/prjqvl-marks share/applications/prjqvl.desktop \
  share/icons/hicolor/scalable/apps/prjqvl.svg share/metainfo/org.prjqvl.PrjQVL.metainfo.xml \
  share/man/man1/prjqvl.1; do
  [ -f "$prefix/$f" ] || { echo "FAIL: $f was not installed" >&2; status=1; }
done
[ $status -eq 0 ] || exit 1
for p in prjqvl prjqvl-marks; do
  [ -x "$prefix/bin/$p" ] || { echo "FAIL: bin/$p is not executable" >&2; exit 1; }
done
"$prefix/bin/prjqvl-marks" --version >/dev/null || { echo "FAIL: the installed prjqvl-marks does not run" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$prefix/bin/prjqvl" --version >/dev/null || { echo "FAIL: the installed program does not run" >&2; exit 1; }
desktop-file-validate "$prefix/share/applications/prjqvl.desktop"
# A Chinese desktop's menu reads the entry in Chinese.
for key in Name GenericName Comment Keywords; do
  grep -q "^$key\[zh_CN\]=.*[^ -~]" "$prefix/share/applications/prjqvl.desktop" ||
    { echo "FAIL: the menu entry has no Chinese $key" >&2; exit 1; }
done
man -l "$prefix/share/man/man1/prjqvl.1" 2>/dev/null | grep -q "prjqvl - study the Quorvel English course" ||
  { echo "FAIL: the installed manual page does not read" >&2; exit 1; }
echo "ok"
