#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for longer than the test run.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default 600), or RUNS executions if fewer; TARGETs out
# of date_time, record_json, server_reply, money_mask, scanned_code (default
# all), JOBS at a time.
# New inputs collect in build-fuzz/fuzz/corpus/<target>/; an input that makes
# a target fail is written to build-fuzz/fuzz-artifacts/ (add it to the
# target's corpus in the source tree once its fault is fixed).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
FUZZ_DIR="${FUZZ_DIR:-$ROOT/build-fuzz}"
JOBS="${JOBS:-$(nproc)}"
SECONDS_EACH="${1:-600}"
shift || true
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(date_time record_json server_reply money_mask scanned_code)
export CCACHE_BASEDIR="$ROOT"
# AddressSanitizer keeps 256 MB of freed memory in quarantine by default;
# over hours, with its allocation records, that creeps towards libFuzzer's
# memory limit although nothing leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"

"$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16 -DLUMIVO_FUZZ=ON >/dev/null
cmake --build "$FUZZ_DIR" --target lumivo_fuzzers --parallel "$JOBS"

fuzz_one() {  # target
  local t="$1" seeds
  seeds=("$ROOT"/fuzz/*/corpus/"$t")
  mkdir -p "$FUZZ_DIR/fuzz/corpus/$t" "$FUZZ_DIR/fuzz-artifacts"
  if "$FUZZ_DIR/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -runs="${RUNS:--1}" -timeout=25 -rss_limit_mb=3072 -print_final_stats=1 \
      -artifact_prefix="$FUZZ_DIR/fuzz-artifacts/$t-" "$FUZZ_DIR/fuzz/corpus/$t" "${seeds[0]}" \
      >"$FUZZ_DIR/fuzz-$t.log" 2>&1; then
    echo "$t: ok, $(grep -E '^stat::number_of_executed_units' "$FUZZ_DIR/fuzz-$t.log" | awk '{print $2}') runs," \
         "$(grep -E '^#[0-9]+' "$FUZZ_DIR/fuzz-$t.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')"
  else
    echo "$t: FAILED, see $FUZZ_DIR/fuzz-$t.log"
    return 1
  fi
}

status=0
running=0
for t in "${TARGETS[@]}"; do
  fuzz_one "$t" &
  if ((++running >= JOBS)); then wait -n || status=1; running=$((running - 1)); fi
done
while ((running > 0)); do wait -n || status=1; running=$((running - 1)); done
exit $status
