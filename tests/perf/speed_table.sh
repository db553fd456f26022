#!/usr/bin/env bash
# The speed of the core on one host core, over the built-in system ROM and each
# cartridge in the shared folder: emulated MHz and the ratio to the console's 1.5 MHz
# (the median of three runs of 3,000 frames), and, where callgrind is installed, the
# host instructions per emulated cycle (one run of 300 frames). Prints a table;
# fails only when the runner itself fails.
#   speed_table.sh HEADLESS CARTS_DIR
set -euo pipefail
headless=$1
carts=$2
frames=3000
runs=3

# One core: the last one this process may run on.
pin=()
if command -v taskset >/dev/null; then
  cpus=$(taskset -pc $$ | sed 's/.*: //')
  last=${cpus##*,}
  pin=(taskset -c "${last##*-}")
fi

images=(built-in)
for c in "$carts"/*.bin; do [ -e "$c" ] && images+=("$c"); done

figure() { sed -n "s/^$1 //p"; }

printf '| %-20s | %13s | %12s | %24s |\n' image "emulated MHz" "x real time" "host instr. per cycle"
printf '|%s|%s|%s|%s|\n' ---------------------- --------------- -------------- --------------------------
for image in "${images[@]}"; do
  args=()
  name=$image
  if [ "$image" != built-in ]; then args=("$image"); name=$(basename "$image" .bin); fi
  ratios=()
  mhzs=()
  for _ in $(seq $runs); do
    out=$("${pin[@]}" "$headless" --bench --frames $frames "${args[@]}")
    ratios+=("$(figure realtime_ratio <<<"$out")")
    mhzs+=("$(figure emulated_mhz <<<"$out")")
  done
  ratio=$(printf '%s\n' "${ratios[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  mhz=$(printf '%s\n' "${mhzs[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  per_cycle=-
  if command -v valgrind >/dev/null; then
    log=$(mktemp)
    out=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$headless" --bench --frames 300 "${args[@]}" 2>"$log")
    total=$(sed -n 's/.*Collected : //p' "$log")
    rm -f "$log"
    cycles=$(figure emulated_cycles <<<"$out")
    per_cycle=$(awk -v i="$total" -v c="$cycles" 'BEGIN { printf "%.1f", i / c }')
  fi
  printf '| %-20s | %13.0f | %12.0f | %24s |\n' "$name" "$mhz" "$ratio" "$per_cycle"
done
