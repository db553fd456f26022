# VECPONG (a shared cartridge) with both controllers on the keyboard: player 1
# (the top paddle, pad 1) serves with button 4 (F), player 2 (the bottom paddle,
# pad 2) keeps away to the left (J) and misses, so player 1 scores; then the game
# waits for player 2's serve, which pad 1 cannot give and pad 2's button 4 (the
# key 4) does. The phases are told apart by whether the picture moves.
bin=$1 src=$2
cart=$src/../shared/carts/vecpong.bin
[ -f "$cart" ] || { echo "skipped: $cart is not there"; exit 0; }
source "$src/tests/e2e/lib.sh"
e2e_init

shot() { import -window "$wid" "$E2E_TMP/$1.png" 2>/dev/null || fail "screenshot failed"; }
# moving: two pictures 0.3 s apart differ.
moving() {
  shot m1; sleep 0.3; shot m2
  [ "$(compare -metric AE "$E2E_TMP/m1.png" "$E2E_TMP/m2.png" null: 2>&1)" != 0 ]
}
# wait_for STATE SECONDS: polls until moving (or still) holds.
wait_for() {
  local n=0
  while :; do
    if [ "$1" = moving ]; then moving && return 0; else moving || return 0; fi
    n=$((n + 1)); [ $n -gt $(( $2 * 2 )) ] && fail "the picture was not $1 within $2 s"
  done
}
# The playing field's left wall, a vertical line 37 pixels in, marks a game on screen.
in_game() {
  shot g
  [ "$(convert "$E2E_TMP/g.png" -crop 4x200+35+100 -threshold 30% -format '%[fx:int(maxima*255)]' info:)" = 255 ]
}

e2e_start "$bin/quenrix" "$cart"
wid=$(e2e_wait_window quenrix)
# The system ROM's title, then the cartridge's menu: button 1 starts a game.
n=0
until in_game; do
  e2e_key "$wid" a
  n=$((n + 1)); [ $n -gt 60 ] && fail "no game after pressing A for 60 s"
  sleep 0.5
done
wait_for still 20
# Player 2 keeps to the left: J held until the paddle stops against the wall.
xdotool keydown j
wait_for moving 10
wait_for still 20
xdotool keyup j
e2e_key "$wid" f
wait_for moving 10
wait_for still 30
# "P1 SCORED!", then the serve screen: still again after the message has changed.
wait_for moving 10
wait_for still 10
e2e_key "$wid" f
# A serve would move the ball within a few frames: watch three stretches for it.
for k in 1 2 3; do
  moving && fail "player 1's controller served player 2's ball"
done
e2e_key "$wid" 4
wait_for moving 10
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "vecpong serve: ok"
