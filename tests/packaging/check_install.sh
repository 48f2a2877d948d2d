#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what landed: both
# programs, the menu entry, the metainfo, the icons and the manual page.
set -euo pipefail
build=$1 version=$2 build_number=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr" >/dev/null

for f in bin/veritond bin/veritond-cli share/man/man1/veritond-cli.1.gz share/man/man1/veritond.1.gz \
         share/doc/veritond/copyright share/doc/veritond/changelog.Debian.gz \
         share/applications/org.example.veritond.desktop \
         share/metainfo/org.example.veritond.metainfo.xml; do
  [[ -f $root/usr/$f ]] || { echo "missing: $f"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/veritond.png
  [[ -f $icon ]] || { echo "missing icon: $icon"; exit 1; }
  # The PNG's own header must say the size the folder promises.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
  [[ $width == "$size" && $height == "$size" ]] || { echo "$icon is ${width}x$height"; exit 1; }
done

entry=$root/usr/share/applications/org.example.veritond.desktop
# Hints and warnings count too: a file manager may skip what it frowns on.
complaints=$(desktop-file-validate "$entry" 2>&1) || true
[[ -z $complaints ]] || { echo "menu entry: $complaints"; exit 1; }
# A file manager offers the program for any file ("Open with other
# application") and hands it the file's name; no file type names it, so it
# is the default program for none.
grep -qx 'Exec=veritond %f' "$entry" || { echo "menu entry takes no file"; exit 1; }
! grep -q '^MimeType=' "$entry" || { echo "menu entry claims file types"; exit 1; }
# The context-menu items, each where its file manager looks; KIO runs a
# service menu only when it is executable.
for f in nemo/actions/veritond.nemo_action kio/servicemenus/veritond.desktop \
         file-manager/actions/veritond.desktop nautilus-python/extensions/veritond.py; do
  [[ -f $root/usr/share/$f ]] || { echo "missing: share/$f"; exit 1; }
  ! grep -q '@[A-Z_]*@' "$root/usr/share/$f" || { echo "share/$f: a name left unreplaced"; exit 1; }
done
[[ $(stat -c %a "$root/usr/share/kio/servicemenus/veritond.desktop") == 755 ]] \
  || { echo "the service menu is not executable"; exit 1; }
"$(dirname "$0")/check_file_manager_action.py" "$root/usr/share/file-manager/actions/veritond.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.veritond.metainfo.xml"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.example.veritond.metainfo.xml"

for page in veritond veritond-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || { echo "man page $page: $warnings"; exit 1; }
done

"$root/usr/bin/veritond-cli" --version | grep -x "veritond-cli $version (build $build_number)" >/dev/null
echo "install tree complete and valid"
