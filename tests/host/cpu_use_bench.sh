# How much of a processor core the window takes, running and paused: the real binary
# under Xvfb with the built-in ROM's main screen, its user and system time read from
# /proc over a few seconds of each; and the console's speed, its emulated cycles
# (machine_time, read from the process's memory) over the host time. Prints its
# figures; fails only if it cannot measure.
bin=$1 src=$2 seconds=${3:-5}
source "$src/tests/e2e/lib.sh"
e2e_init

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }
now_ns() { date +%s%N; }
# cpu_percent SECONDS: the process's processor time over that long, in % of one core.
cpu_percent() {
  local c0 t0 c1 t1
  c0=$(cpu_ticks) t0=$(now_ns)
  sleep "$1"
  c1=$(cpu_ticks) t1=$(now_ns)
  awk -v c=$((c1 - c0)) -v hz="$ticks" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f\n", 100 * c / hz / (ns / 1e9) }'
}

# machine_time's address in the running process: its offset in the binary plus where
# the binary is mapped.
emulated_cycles() {
  local off base
  off=$(nm "$bin/quenrix" | awk '/ machine_time$/ { print $1 }')
  base=$(grep -m1 "$(readlink -f "$bin/quenrix")" "/proc/$E2E_PID/maps" | cut -d- -f1)
  [ -n "$off" ] && [ -n "$base" ] || return 1
  dd if="/proc/$E2E_PID/mem" bs=8 count=1 skip=$((0x$base + 0x$off)) iflag=skip_bytes 2>/dev/null |
    od -An -td8 | tr -d ' '
}

e2e_start "$bin/quenrix"
wid=$(e2e_wait_window quenrix)
# Past the start-up: the progress line, then the console's clock moving.
e2e_wait_output Done
n=0
until m=$(emulated_cycles) && [ -n "$m" ] && [ "$m" -gt 0 ]; do
  sleep 0.05; n=$((n + 1)); [ $n -gt $((E2E_WAIT * 20)) ] && break
done
m0=$(emulated_cycles) t0=$(now_ns)
running=$(cpu_percent "$seconds")
m1=$(emulated_cycles) t1=$(now_ns)
speed=unknown
[ -n "$m0" ] && [ -n "$m1" ] &&
  speed=$(awk -v m=$((m1 - m0)) -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f\n", 100 * m / 1.5e6 / (ns / 1e9) }')
e2e_key "$wid" p
e2e_wait_window "quenrix - paused" >/dev/null
paused=$(cpu_percent "$seconds")
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "window_cpu_running_percent $running"
echo "window_cpu_paused_percent $paused"
echo "console_speed_percent $speed"
