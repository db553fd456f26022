#!/usr/bin/env bash
# run_fuzz.sh TARGET WORKDIR SECONDS [libFuzzer flags...] -- SEED_DIR...
# Fuzzes TARGET for SECONDS, starting from the seed folders, which it only reads: new
# inputs go to WORKDIR/corpus and a crashing input to WORKDIR/crash-*. Fails when the
# target crashed or a sanitizer reported; prints executions and executions per second.
set -u
target=$1 work=$2 seconds=$3
shift 3
flags=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do flags+=("$1"); shift; done
shift
seeds=()
for d in "$@"; do [ -d "$d" ] && seeds+=("$d"); done
mkdir -p "$work/corpus"
log="$work/fuzz.log"
"$target" "$work/corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$work/" "${flags[@]}" >"$log" 2>&1 </dev/null
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
# In fork mode (-fork=N) only the progress lines "#RUNS: ... exec/s RATE" count.
if [ -z "$runs" ]; then
  last=$(grep -E '^#[0-9]+: .*exec/s' "$log" | tail -n1)
  runs=$(echo "$last" | sed -n 's/^#\([0-9]*\):.*/\1/p')
  [ -n "$runs" ] && rate=$(( runs / seconds ))
fi
echo "$(basename "$target"): ${runs:-?} executions in ${seconds} s, ${rate:-?} per second, corpus $(ls "$work/corpus" | wc -l) inputs" \
  | tee "$work/summary"
if [ $status -ne 0 ]; then
  echo "FAIL: $(basename "$target") ended with status $status; its log ($log):"
  tail -n 60 "$log"
  ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null
  exit 1
fi
