#!/usr/bin/env bash
# Runs COMMAND in a desktop session of its own and nothing of the user's:
# a scratch home and XDG folders, the file-manager items installed from the
# build folder BUILD into a scratch data folder first in XDG_DATA_DIRS, a
# virtual X display, a D-Bus session bus (which starts AT-SPI's on demand)
# and, first on PATH, a stand-in `veritond` that writes the arguments it
# gets to $VERITOND_RECORD, NUL-terminated, and starts no window.
#
#   session.sh BUILD COMMAND...
set -euo pipefail
build=$1
shift
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

cmake --install "$build" --component file-managers --prefix "$scratch/prefix" >/dev/null
mkdir -p "$scratch"/{home,runtime,bin}
chmod 700 "$scratch/runtime"
cat >"$scratch/bin/veritond" <<'STAND_IN'
#!/bin/sh
# Written whole, then renamed: a reader never sees half a record.
printf '%s\0' "$@" >"$VERITOND_RECORD.part" && mv "$VERITOND_RECORD.part" "$VERITOND_RECORD"
STAND_IN
chmod +x "$scratch/bin/veritond"

# Xvfb picks a free display itself and writes its number to descriptor 3.
# It must not reset when its last client leaves: AT-SPI's launcher puts its
# bus's address on the root window, where Qt 5 programs look for it.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || { echo "Xvfb did not start"; exit 1; }

# Set before the bus starts: the services it starts (AT-SPI's bus among
# them) take this environment, and Qt finds AT-SPI's bus only through them.
env -i \
  PATH="$scratch/bin:/usr/bin:/bin" \
  HOME="$scratch/home" \
  XDG_RUNTIME_DIR="$scratch/runtime" \
  XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" \
  XDG_CACHE_HOME="$scratch/home/.cache" \
  XDG_DATA_DIRS="$scratch/prefix/share:/usr/share" \
  XDG_CONFIG_DIRS=/etc/xdg \
  DISPLAY=":$(cat "$scratch/display")" \
  LC_ALL=C.UTF-8 \
  GSETTINGS_BACKEND=memory \
  GDK_BACKEND=x11 \
  QT_QPA_PLATFORM=xcb \
  VERITOND_RECORD="$scratch/record" \
  SCRATCH="$scratch" \
  dbus-run-session -- "$@"
