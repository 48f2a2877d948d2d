#!/usr/bin/env bash
# Unpacks the Debian package that build_package.sh made in the folder given
# into a clean root and runs the command line from there; its declared
# dependencies must name the libraries the programs link, a CJK font and Qt's
# translations; lintian finds no error in it.
set -euo pipefail
build=$1 version=$2 build_number=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

deb=$(ls "$build"/veritond_"$version"-*_*.deb)
dpkg-deb -x "$deb" "$root"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  [[ $depends == *"$lib"* ]] || { echo "Depends lacks $lib: $depends"; exit 1; }
done
[[ $depends == *"fonts-noto-cjk | fonts-wqy-microhei"* ]] || { echo "Depends lacks a CJK font: $depends"; exit 1; }
[[ $depends == *"qt6-translations-l10n"* ]] || { echo "Depends lacks Qt's translations: $depends"; exit 1; }
[[ $(dpkg-deb -f "$deb" Version) == "$version"-* ]]

"$root/usr/bin/veritond-cli" --version | grep -qx "veritond-cli $version (build $build_number)"
[[ -x $root/usr/bin/veritond && -f $root/usr/share/applications/org.example.veritond.desktop ]]
# Errors fail; warnings and the rest are shown.
lintian --fail-on error --display-info "$deb"
echo "$(basename "$deb"): Depends: $depends"
