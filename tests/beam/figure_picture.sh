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

# Rows: scale, colour, extra options.
runs=("1 ffffff" "2 ffffff -x 660" "1 00ff80 -v 00ff80")
for run in "${runs[@]}"; do
  read -r scale colour extra <<<"$run"
  e2e_start "$bin/quenrix" $extra -b "$boot" "$cart"
  wid=$(e2e_wait_window quenrix)
  # Frames come every 50,000 emulated cycles; poll until one has been drawn, for
  # at most 20 seconds, and keep the last verdict.
  shot=$E2E_TMP/shot.ppm
  verdict=
  for try in $(seq 1 100); do
    sleep 0.2
    import -window "$wid" -depth 8 "ppm:$shot" || fail "screenshot failed"
    verdict=$("$check" "$shot" "$scale" "$colour") && break
    verdict="FAIL $verdict"
  done
  case $verdict in FAIL*) fail "${extra:-default window}: ${verdict#FAIL }";; esac
  echo "$verdict"
  e2e_key "$wid" Escape
  e2e_stop
  [ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
done
echo "figure picture: ok"
