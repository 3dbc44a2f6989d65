#!/usr/bin/env bash
# Runs each fuzz program of a fuzz build for a number of executions, side by side, from the inputs kept
# under tests/fuzz/data/<target>/ (the corpus grows in build-fuzz/corpus/<target>/, outside the tree).
# An input that makes a program fail is written to build-fuzz/crashes/<target>/ and the run fails; keep
# it under tests/fuzz/data/<target>/ once the fault is mended, so every build replays it.
# Usage: tools/run-fuzz.sh BUILD_DIR RUNS TARGET...
set -u
build=$1 runs=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
pids=() names=()
for target in "$@"; do
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  ( "$build/fuzz/fuzz_$target" -runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/crashes/$target/" -print_final_stats=1 \
      "$build/corpus/$target" "$root/tests/fuzz/data/$target" > "$build/fuzz-$target.log" 2>&1 ) &
  pids+=($!) names+=("$target")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    execs=$(grep -m1 'stat::number_of_executed_units' "$build/fuzz-${names[$i]}.log" | awk '{print $2}')
    echo "fuzz ${names[$i]}: clean, ${execs:-?} executions"
  else
    echo "fuzz ${names[$i]}: FAILED, see $build/fuzz-${names[$i]}.log and $build/crashes/${names[$i]}/" >&2
    failed=1
  fi
done
exit $failed
