# The figure cartridge in the real binary: the window shows the bright square, the
# dim diagonal and the dot where the beam draws them and nothing else, in the
# default 330 x 410 window, at twice the scale with -x 660, and in the colour that
# -v gives.
#
# The built-in system ROM is still a placeholder that only loops, so the cartridge
# is started by the shared stand-in system ROM (tests/carts/direct_boot.asm) given with -b.
bin=$1 src=$2 check=$3 boot=$4 cart=$5
source "$src/tests/e2e/lib.sh"
e2e_init

# figure_ok SHOT: the checker's verdict on a screenshot, for the run's scale and colour.
figure_ok() { "$check" "$1" "$scale" "$colour"; }

# Rows: scale, colour, extra options.
runs=("1 ffffff" "2 ffffff -x 660" "1 00ff80 -v 00ff80")
for run in "${runs[@]}"; do
  read -r scale colour extra <<<"$run"
  e2e_start "$bin/quenrix" $extra -b "$boot" "$cart"
  wid=$(e2e_wait_window quenrix)
  e2e_wait_picture "$wid" "$E2E_TMP/shot.ppm" figure_ok
  e2e_key "$wid" Escape
  e2e_stop
  [ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
done
echo "figure picture: ok"
