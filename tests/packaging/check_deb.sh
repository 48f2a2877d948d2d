#!/usr/bin/env bash
# Unpacks the Debian package that script/package made in the build folder
# into a clean root and runs the command line from there; its declared
# dependencies must name the libraries the programs link, and a CJK font.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

deb=$(ls "$build"/veritond_2.1_*.deb)
dpkg-deb -x "$deb" "$root"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  [[ $depends == *"$lib"* ]] || { echo "Depends lacks $lib: $depends"; exit 1; }
done
[[ $depends == *"fonts-noto-cjk | fonts-wqy-microhei"* ]] || { echo "Depends lacks a CJK font: $depends"; exit 1; }
[[ $(dpkg-deb -f "$deb" Version) == 2.1 ]]

"$root/usr/bin/veritond-cli" --version | grep -qx 'veritond-cli 2.1 (build 090112)'
[[ -x $root/usr/bin/veritond && -f $root/usr/share/applications/org.example.veritond.desktop ]]
echo "$(basename "$deb"): Depends: $depends"
