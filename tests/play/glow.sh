# G switches the phosphor's look on: the picture changes and its line, one pixel
# high in the plain picture, glows several pixels high; G again gives the plain
# picture back pixel for pixel. --glow starts with the look on, and the trail a
# moving stroke leaves fades out to black: once the built-in ROM's cross is back in
# the middle, where it stood is black again, not one level above.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/play/picture.sh"
e2e_init

e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
pic_wait 20 pic_any_lit now
pic_shot plain
[ "$(pic_column plain 165)" = 1 ] || fail "the plain line is $(pic_column plain 165) pixels high"

differs() { ! pic_same now plain; }
glows() { [ "$(pic_column now 165)" -ge 3 ]; }
e2e_key "$wid" g
pic_wait 10 differs
pic_wait 10 glows
e2e_key "$wid" g
pic_wait 10 pic_same now plain
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"

e2e_start "$bin/quenrix" --glow -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
pic_wait 20 glows
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc with --glow"

e2e_start "$bin/quenrix" --glow
wid=$(e2e_wait_window quenrix)
pic_wait 20 pic_any_lit now
# Where the cross stands while the joystick is held right, inside its box.
spot() { convert "$E2E_TMP/now.png" -crop 30x20+180+330 +repage -format '%[fx:int(maxima*255)]' info:; }
lit_spot() { [ "$(spot)" -gt 100 ]; }
dark_spot() { [ "$(spot)" = 0 ]; }
pic_wait 10 dark_spot
e2e_focus "$wid"
xdotool keydown Right
pic_wait 10 lit_spot
xdotool keyup Right
pic_wait 10 dark_spot
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc on the built-in screen"
echo "glow: ok"
