#!/usr/bin/env bash
# Builds the fuzz preset (clang + libFuzzer) and runs every fuzz target for a
# short time on a copy of its seeds, so that the targets can neither stop
# building nor start failing unnoticed. Any finding (crash, leak, timeout,
# running out of memory) fails the run and is kept under build/fuzz/findings.
#   VITREL_FUZZ_SECONDS   time per target (default 10)
#   VITREL_FUZZ_RUNS      at most this many executions per target (default: no bound)
#   VITREL_FUZZ_JOBS      targets run at once (default 4); the build uses every core
#   VITREL_FUZZ_TARGETS   a regular expression choosing targets by name (default: all)
#   VITREL_FUZZ_SEED      libFuzzer's random seed (default 1, so that a run bounded by
#                         VITREL_FUZZ_RUNS does the same every time; 0: a new one)
# Each target's line gives its executions and coverage (libFuzzer's cov and
# ft counts at the end of the run).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${VITREL_FUZZ_SECONDS:-10}
seed=${VITREL_FUZZ_SEED:-1}
runs=${VITREL_FUZZ_RUNS:--1}
jobs=${VITREL_FUZZ_JOBS:-4}
chosen=${VITREL_FUZZ_TARGETS:-.}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

findings=build/fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
  local binary=$1 name
  name=$(basename "$binary")
  mkdir -p "$work/$name" "$findings/$name"
  # New inputs go to the scratch copy; the seeds in the tree stay as they are.
  if "$binary" -max_total_time="$seconds" -runs="$runs" -seed="$seed" -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name/" "$work/$name" "fuzz/corpus/$name" \
    >"$findings/$name.log" 2>&1; then
    local done cov
    done=$(grep -o 'Done [0-9]* runs' "$findings/$name.log" | tr -dc 0-9)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$findings/$name.log" | tail -n 1)
    echo "fuzz-smoke: $name: $done runs, $cov, no finding"
    rm -rf "${findings:?}/$name" "$findings/$name.log"
  else
    echo "fuzz-smoke: $name: FINDING, see $findings/$name.log and $findings/$name/"
    return 1
  fi
}
export -f run_target
export seconds runs seed findings work
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

targets=$(find build/fuzz/fuzz -type f -executable -not -path '*/CMakeFiles/*' | sort |
  while read -r t; do if basename "$t" | grep -Eq "$chosen"; then echo "$t"; fi; done)
count=$(echo "$targets" | wc -l)
echo "fuzz-smoke: $count targets, ${seconds}s each, $jobs at a time"
echo "$targets" | xargs -P "$jobs" -I{} bash -c 'run_target {}'
