#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build, then the core again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SAN_DIR="${SAN_DIR:-$ROOT/build-asan}"
export CCACHE_BASEDIR="$ROOT"

export QT_QPA_PLATFORM=offscreen
"$ROOT/scripts/build.sh"
cmake -S "$ROOT" -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLUMIVO_CORE_ONLY=ON -DLUMIVO_SANITIZE=ON >/dev/null
cmake --build "$SAN_DIR" --parallel "${JOBS:-$(nproc)}"

# Tests get a private home, runtime folder and session bus with an unlocked
# throw-away keyring, so nothing of the user's own desktop is touched.
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/home" "$T/data" "$T/config" "$T/run"
chmod 700 "$T/run"
export HOME="$T/home" XDG_DATA_HOME="$T/data" XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run"

JOBS="${JOBS:-$(nproc)}"
status=0
echo "== Sanitizer build (core) =="
( cd "$SAN_DIR" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$JOBS" ) || status=1
echo "== Full build =="
dbus-run-session -- bash -c '
  printf "%s" "throwaway-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  cd "$1" && ctest --output-on-failure -j "$2"
' _ "$BUILD_DIR" "$JOBS" 2> >(grep -v "Failed to set fd limit" >&2) || status=1
exit $status
