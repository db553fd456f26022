# A cartridge that starts with 4,096 bytes of an op code that does not exist, run for
# 3,000 frames (a minute of console time, millions of reports): a few lines of
# reports and the counts of the rest, not hundreds of megabytes.
headless=$1 boot=$2
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '\001%.0s' $(seq 4096) >"$tmp/faults.bin"
"$headless" -b "$boot" --frames 3000 "$tmp/faults.bin" >"$tmp/out" || { echo "FAIL: status $?"; exit 1; }
bytes=$(stat -c %s "$tmp/out")
# Past the 4,096 bytes the processor runs into other code: other reports may show.
report='unknown page-[0-2] op code: [0-9a-f][0-9a-f]|undefined post-byte|illegal exgtfr reg [0-9a-f]'
count='[0-9]+ more (unknown op codes|undefined post-bytes|illegal exgtfr regs)'
full=$(grep -cxE "$report" "$tmp/out")
counted=$(sed -nE 's/^([0-9]+) more .*/\1/p' "$tmp/out" | awk '{ n += $1 } END { print n + 0 }')
others=$(grep -vcxE -e "$report" -e "$count" "$tmp/out")
echo "$bytes bytes: $full reports in full, $counted counted"
# Five in full per second of host time, and the run may take a few seconds on a slow machine.
[ "$bytes" -le 20000 ] || { echo "FAIL: $bytes bytes of reports"; exit 1; }
[ "$others" = 0 ] || { echo "FAIL: $others unexpected lines"; exit 1; }
[ $((full + counted)) -gt 1000000 ] || { echo "FAIL: only $((full + counted)) faults reported"; exit 1; }
echo "fault flood: ok"
