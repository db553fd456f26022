# How much faster than the console the window runs while Tab is held: the frames a
# slot save reports before and after a stretch of host time, with and without Tab,
# on the built-in ROM's main screen and on vecpong when the shared folder has it.
# Prints one line per program; passes on any figures.
bin=$1 src=$2 headless=$3 carts=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/state/slots_lib.sh"
e2e_init
slots_init
seconds=3

now() { date +%s.%N; }

# stretch KEY: the console's speed over $seconds of host time, KEY held (or none).
stretch() {
  local f0 f1 t0 t1
  f0=$(saved_to 0); t0=$(now)
  [ "$1" != none ] && xdotool keydown "$1"
  sleep "$seconds"
  [ "$1" != none ] && xdotool keyup "$1"
  t1=$(now); f1=$(saved_to 0)
  awk -v f="$((f1 - f0))" -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
    'BEGIN { printf "%.2f", f / 30 / t }'
}

printf '%-12s %10s %14s\n' program real_time fast_forward
for cartridge in "" "$carts/vecpong.bin"; do
  [ -z "$cartridge" ] || [ -f "$cartridge" ] || continue
  e2e_start "$bin/quenrix" ${cartridge:+"$cartridge"}
  wid=$(e2e_wait_window quenrix)
  e2e_focus "$wid"
  plain=$(stretch none)
  fast=$(stretch Tab)
  printf '%-12s %10s %14s\n' "$(basename "${cartridge:-built-in.bin}" .bin)" "${plain}x" "${fast}x"
  e2e_key "$wid" Escape
  e2e_stop
done
