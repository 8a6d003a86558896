#!/usr/bin/env bash
# Sets up, builds and runs every test, three times over:
#   build/        the full build and its tests;
#   build-asan/   the full build again under AddressSanitizer and
#                 UndefinedBehaviorSanitizer (leaks included), every test;
#   build-fuzz/   the fuzz targets under libFuzzer (clang) with the same
#                 sanitizers, each fuzzing for FUZZ_SECONDS (30) from its seeds.
# The corpus of every fuzz target also runs once in the first two builds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SAN_DIR="${SAN_DIR:-$ROOT/build-asan}"
FUZZ_DIR="${FUZZ_DIR:-$ROOT/build-fuzz}"
FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
JOBS="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$ROOT"

export QT_QPA_PLATFORM=offscreen
"$ROOT/scripts/build.sh"
cmake -S "$ROOT" -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVO_SANITIZE=ON -DLUMIVO_CORE_ONLY=OFF >/dev/null
cmake --build "$SAN_DIR" --parallel "$JOBS"
cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16 -DLUMIVO_FUZZ=ON -DLUMIVO_FUZZ_SECONDS="$FUZZ_SECONDS" >/dev/null
cmake --build "$FUZZ_DIR" --target lumivo_fuzzers --parallel "$JOBS"

# Tests get a private home, runtime folder and session bus with an unlocked
# throw-away keyring, so nothing of the user's own desktop is touched.
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/home" "$T/data" "$T/config" "$T/run"
chmod 700 "$T/run"
export HOME="$T/home" XDG_DATA_HOME="$T/data" XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1"

run_ctest() {  # build folder
  dbus-run-session -- bash -c '
    printf "%s" "throwaway-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    cd "$1" && ctest --output-on-failure -j "$2"
  ' _ "$1" "$JOBS" 2> >(grep -v "Failed to set fd limit" >&2)
}

status=0
echo "== Full build =="
run_ctest "$BUILD_DIR" || status=1
echo "== Sanitizer build =="
run_ctest "$SAN_DIR" || status=1
echo "== Fuzz targets, ${FUZZ_SECONDS} s each =="
( cd "$FUZZ_DIR" && ctest --output-on-failure -j "$JOBS" ) || status=1
exit $status
