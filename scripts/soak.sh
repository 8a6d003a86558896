#!/usr/bin/env bash
# Soak run (not part of the tests): the real kiosk on a virtual screen
# against the demo back-office, signed in, scan after scan; prints the
# kiosk's resident memory after every block of scans and the per-scan
# medians of each block.
#   bash scripts/soak.sh [--scans 10000] [--block 1000] [--quiet-every 250]
#                        [--port P] [--codes A,B]
# SOAK_DISPLAY picks the virtual screen (default :60). The kiosk's own
# output goes to $SOAK_LOG (default: a file in the run's temporary folder,
# removed afterwards).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

SOAK="$BUILD_DIR/bench/lumivo_kiosk_soak"
KIOSK="$BUILD_DIR/lumivo/lumivo"
[[ -x "$SOAK" ]] || { echo "soak driver not built: $SOAK (X11/XTest headers missing?)" >&2; exit 1; }
[[ -x "$KIOSK" ]] || { echo "kiosk not built: $KIOSK" >&2; exit 1; }

DISPLAY_NAME="${SOAK_DISPLAY:-:60}"
T="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$T"
}
trap cleanup EXIT

# A home of the run's own: the kiosk's preferences and the keyring live there.
mkdir -p "$T/home" "$T/data" "$T/config" "$T/run"
chmod 700 "$T/run"
export HOME="$T/home" XDG_DATA_HOME="$T/data" XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run"
LOG="${SOAK_LOG:-$T/kiosk.log}"

Xvfb "$DISPLAY_NAME" -screen 0 1280x800x24 -nolisten tcp >"$T/xvfb.log" 2>&1 &
xvfb_pid=$!
socket="/tmp/.X11-unix/X${DISPLAY_NAME#:}"
for _ in $(seq 50); do [[ -S "$socket" ]] && break; sleep 0.1; done
[[ -S "$socket" ]] && kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start on $DISPLAY_NAME:" >&2; cat "$T/xvfb.log" >&2; exit 1; }
export DISPLAY="$DISPLAY_NAME"

dbus-run-session -- bash -c '
  printf "%s" "throwaway-soak-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"
' _ "$SOAK" --kiosk "$KIOSK" --log "$LOG" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
