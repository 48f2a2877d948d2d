#!/usr/bin/env bash
# Makes the package with script/package in a build folder made afresh.
set -euo pipefail
build=$1
rm -rf "$build"
"$(dirname "$0")/../../script/package" "$build"
