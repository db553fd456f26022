# The picture keeps the proportions of the window the options asked for: a window
# resized by hand shows it centred between black bars, at the largest size that
# fits, lines scaled with its height; F11 and Alt+Enter make the window the
# screen's size (Xvfb's 1024 x 1024 here) and give the old one back.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/play/picture.sh"
e2e_init 1024x1024x24

e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
# No window manager places it: at the top-left corner, the tall sizes fit the screen.
xdotool windowmove "$wid" 0 0
pic_wait 20 pic_any_lit now
read -r x0 y0 w0 h0 < <(pic_lit now)
# The test cartridge's line: most of the way across, one pixel high, mid-screen.
[ "$w0" -gt 280 ] && [ "$(pic_column now 165)" = 1 ] || fail "the line at the default size is ${w0}x${h0} at ($x0,$y0)"

near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le "${3:-1}" ]; }
# resized W H X Y LINE_W: a shot of that size whose line starts at (X, Y), LINE_W wide.
resized() {
  [ "$(pic_size now)" = "$1 $2" ] || return 1
  read -r x y w h < <(pic_lit now)
  near "$x" "$3" && near "$y" "$4" 2 && near "$w" "$5" 2
}
xdotool windowsize "$wid" 600 410
pic_wait 10 resized 600 410 $((x0 + 135)) "$y0" "$w0"
# Nothing lit in the bars beside the 330-pixel picture.
[ "$(convert "$E2E_TMP/now.png" -crop 135x410+0+0 -threshold 10% -format '%[fx:int(maxima*255)]' info:)" = 0 ] \
  || fail "the left bar is not black"
[ "$(convert "$E2E_TMP/now.png" -crop 135x410+465+0 -threshold 10% -format '%[fx:int(maxima*255)]' info:)" = 0 ] \
  || fail "the right bar is not black"

xdotool windowsize "$wid" 330 820
pic_wait 10 resized 330 820 "$x0" $((y0 + 205)) "$w0"

xdotool windowsize "$wid" 660 820
pic_wait 10 resized 660 820 $((x0 * 2)) $((y0 * 2)) $((w0 * 2))
[ "$(pic_column now 330)" -ge 2 ] || fail "at twice the size the line is $(pic_column now 330) pixel(s) high"

geometry() { xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}'; }
wait_geometry() {
  local n=0
  until [ "$(geometry)" = "$1" ]; do
    n=$((n + 1)); [ $n -gt 100 ] && fail "after $2 the window is $(geometry), expected $1"
    sleep 0.1
  done
}
e2e_key "$wid" F11
wait_geometry 1024x1024 F11
e2e_key "$wid" F11
wait_geometry 660x820 "F11 again"
e2e_key "$wid" alt+Return
wait_geometry 1024x1024 Alt+Enter
e2e_key "$wid" alt+Return
wait_geometry 660x820 "Alt+Enter again"
pic_wait 10 resized 660 820 $((x0 * 2)) $((y0 * 2)) $((w0 * 2))

e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "scale: ok"
