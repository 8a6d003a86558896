#!/usr/bin/env bash
# Sets up, builds and starts the kiosk.
#   bash scripts/run.sh          the kiosk
#   bash scripts/run.sh --demo   the kiosk and, beside it, the demo back-office
#                                on 127.0.0.1:8080 with a small sample catalogue
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

demo=0
if [[ "${1:-}" == "--demo" ]]; then demo=1; shift; fi

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

KIOSK="$BUILD_DIR/lumivo/lumivo"
DEMO="$BUILD_DIR/tests/lumivo_demo_server"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if ((demo)); then
  [[ -x "$DEMO" ]] || { echo "demo server not built: $DEMO" >&2; exit 1; }
  "$DEMO" --port 8080 &
  pids+=($!)
  sleep 0.5
fi

# The token lives in the Secret Service. Without a desktop session there is
# no bus to reach it, so start a private one with a keyring unlocked by a
# password made up for this run (the session then lasts for this run only).
run_kiosk() {
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting the kiosk on a virtual screen (xvfb)."
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$KIOSK" "$@"
  fi
  exec "$KIOSK" "$@"
}

if [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
  ( run_kiosk "$@" )
else
  KEYRING_HOME="$(mktemp -d)"
  export KEYRING_HOME KIOSK
  export -f run_kiosk
  dbus-run-session -- bash -c '
    head -c 24 /dev/urandom | base64 | XDG_DATA_HOME="$KEYRING_HOME" \
      gnome-keyring-daemon --unlock --components=secrets >/dev/null
    run_kiosk "$@"
  ' _ "$@" 2> >(grep -v "Failed to set fd limit" >&2)
  rm -rf "$KEYRING_HOME"
fi
