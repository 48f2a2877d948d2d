#!/usr/bin/env bash
# Makes the Debian package of this build tree once it is known to be the one
# script/package makes in a folder of its own: the package preset, configured
# afresh for the two programs alone, runs no command that this tree did not
# run the same way, and builds everything its install rules take.
#   build_package.sh SOURCE_DIR BUILD_DIR OUT_DIR CMAKE CPACK NINJA
set -euo pipefail
source=$1 build=$2 out=$3 cmake=$4 cpack=$5 ninja=$6
fresh=$out/package-preset
rm -rf "$out"
(cd "$source" && "$cmake" --preset package -B "$fresh" >/dev/null)

# The commands that build a folder's `all`, its own name and the names
# derived from it taken out.
commands() {
  "$ninja" -C "$1" -t commands all |
    sed -E "s|$1|BUILD|g; s|CMakeFiles/d/[0-9a-f]+\.d|CMakeFiles/d/DEPFILE.d|g" | sort -u
}
differing=$(comm -23 <(commands "$fresh") <(commands "$build"))
if [[ -n $differing ]]; then
  echo "the package preset builds these otherwise than $build:"
  echo "$differing"
  exit 1
fi

# Each file the install rules take from the package build is made by its
# configuring or by its `all`.
built=$("$ninja" -C "$fresh" -t graph all | grep -oE 'label="[^"]*"' | sed -E 's/^label="|"$//g')
while IFS= read -r file; do
  [[ -e $fresh/$file ]] || grep -qxF "$file" <<<"$built" ||
    { echo "installed, but the package preset never makes it: $file"; exit 1; }
done < <(find "$fresh" -name cmake_install.cmake -exec grep -hE 'file\(INSTALL|^ +"' {} + |
           grep -o "\"$fresh/[^\"]*\"" | sed "s|^\"$fresh/||; s|\"$||" | sort -u)

"$cpack" --config "$build/CPackConfig.cmake" -B "$out"
