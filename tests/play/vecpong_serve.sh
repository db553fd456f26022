# VECPONG (a shared cartridge) with both controllers on the keyboard: player 1
# (the top paddle, pad 1) serves with button 4 (F), player 2 (the bottom paddle,
# pad 2) keeps away to the left (J) and misses, so player 1 scores; then the game
# waits for player 2's serve, which pad 1 cannot give and pad 2's button 4 (the
# key 4) does. The phases are told apart by whether the picture moves.
bin=$1 src=$2 headless=$3 carts=$4
cart=$carts/vecpong.bin
[ -f "$cart" ] || { echo "skipped: $cart is not there"; exit 0; }
source "$src/tests/e2e/lib.sh"
source "$src/tests/play/picture.sh"
source "$src/tests/state/slots_lib.sh"
e2e_init
slots_init
cartridge=$cart

# changes_within N: true as soon as a picture differs from the first, false once it
# has held for N of the console's frames (counted by F5's states in slot 0), so that
# a stall of a busy host is never taken for stillness.
changes_within() {
  local from at
  pic_shot ref
  from=$(saved_to 0) || exit 1
  while :; do
    at=$(saved_to 0) || exit 1
    pic_shot now
    pic_same now ref || return 0
    [ $((at - from)) -ge "$1" ] && return 1
  done
}
holds_for() { ! changes_within "$1"; }
moves() { changes_within 9; }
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
e2e_wait "the game to hold still" holds_for 9
# Player 2 keeps to the left: J held until the paddle stops against the wall.
xdotool keydown j
e2e_wait "the paddle to move" moves
e2e_wait "the paddle to stop" holds_for 9
xdotool keyup j
e2e_key "$wid" f
e2e_wait "the ball to move" moves
# "P1 SCORED!" for about a second, then the serve screen: two seconds unchanged.
e2e_wait "the serve screen" holds_for 60
e2e_key "$wid" f
# A serve would move the ball within a few frames.
changes_within 27 && fail "player 1's controller served player 2's ball"
e2e_key "$wid" 4
e2e_wait "player 2's serve" moves
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "vecpong serve: ok"
