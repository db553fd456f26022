# VECPONG (a shared cartridge) with both controllers on the keyboard: player 1
# (the top paddle, pad 1) serves with button 4 (F), player 2 (the bottom paddle,
# pad 2) keeps away to the left (J) and misses, so player 1 scores; then the game
# waits for player 2's serve, which pad 1 cannot give and pad 2's button 4 (the
# key 4) does. The phases are told apart by whether the picture moves.
bin=$1 src=$2 headless=$3
cart=$src/../shared/carts/vecpong.bin
[ -f "$cart" ] || { echo "skipped: $cart is not there"; exit 0; }
source "$src/tests/e2e/lib.sh"
source "$src/tests/play/picture.sh"
source "$src/tests/state/slots_lib.sh"
e2e_init
slots_init
cartridge=$cart

# moving: two pictures 9 frames of the console's apart differ, the frames counted by
# F5's states in slot 0, so that a stall of a busy host is no stillness.
moving() {
  pic_shot m1; run_on 0 9; pic_shot m2
  ! pic_same m1 m2
}
still() { ! moving; }
# wait_for moving|still: polls until the picture does so.
wait_for() { e2e_wait "the picture to be $1" "$1"; }
# The playing field's left wall, a vertical line 37 pixels in, marks a game on screen.
in_game() {
  pic_shot g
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
wait_for still
# Player 2 keeps to the left: J held until the paddle stops against the wall.
xdotool keydown j
wait_for moving
wait_for still
xdotool keyup j
e2e_key "$wid" f
wait_for moving
wait_for still
# "P1 SCORED!", then the serve screen: still again after the message has changed.
wait_for moving
wait_for still
e2e_key "$wid" f
# A serve would move the ball within a few frames: watch three stretches for it.
for k in 1 2 3; do
  moving && fail "player 1's controller served player 2's ball"
done
e2e_key "$wid" 4
wait_for moving
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "vecpong serve: ok"
