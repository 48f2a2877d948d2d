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
# The context-menu items: the loaders of Nautilus's and Caja's are only
# suggested, and each file manager is named as one the package enhances.
[[ $(dpkg-deb -f "$deb" Suggests) == "python3-nautilus, caja-actions" ]] \
  || { echo "Suggests: $(dpkg-deb -f "$deb" Suggests)"; exit 1; }
for file_manager in nemo dolphin nautilus caja pcmanfm-qt; do
  [[ $(dpkg-deb -f "$deb" Enhances) == *"$file_manager"* ]] || { echo "Enhances lacks $file_manager"; exit 1; }
done
dpkg-deb -c "$deb" | grep '^-rwxr-xr-x .* ./usr/share/kio/servicemenus/veritond.desktop$' >/dev/null \
  || { echo "the service menu is not in the package, or not executable"; exit 1; }

"$root/usr/bin/veritond-cli" --version | grep -x "veritond-cli $version (build $build_number)" >/dev/null
[[ -x $root/usr/bin/veritond && -f $root/usr/share/applications/org.example.veritond.desktop ]]
# Errors fail; warnings and the rest are shown.
lintian --fail-on error --display-info "$deb"
echo "$(basename "$deb"): Depends: $depends"
