# With no -o, a picture named like the cartridge beside it is the overlay: the
# bands picture of overlay.sh beside the test cartridge shows its red and blue
# bands, at the default brightness, behind the line.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/play/picture.sh"
e2e_init

cp "$cart" "$E2E_TMP/game.bin"
convert -size 100x200 xc:'#00ff00' -size 150x200 xc:'#ff0000' -size 150x200 xc:'#0000ff' \
  -size 100x200 xc:'#ffff00' +append "$E2E_TMP/game.png" || fail "could not make the picture"

e2e_start "$bin/quenrix" -b "$boot" "$E2E_TMP/game.bin"
wid=$(e2e_wait_window quenrix)
e2e_wait_output "Loading overlay (this may take a while)"
pixel() { convert "$E2E_TMP/now.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
bands() { [ "$(pixel 80 300)" = "128 0 0" ] && [ "$(pixel 250 300)" = "0 0 128" ]; }
pic_wait 20 bands
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "overlay beside: ok"
