#!/usr/bin/env bash
# Sets up, builds and starts the kiosk.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
if [[ -x "$BUILD_DIR/lumivo/lumivo" ]]; then
  exec "$BUILD_DIR/lumivo/lumivo" "$@"
fi
echo "The kiosk application is not there yet: only the libraries and tests were built."
