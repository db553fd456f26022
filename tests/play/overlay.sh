# An overlay picture 500 x 200 pixels in four bands: green 0-99, red 100-249, blue
# 250-399, yellow 400-499, with a white stripe over its top 40 rows. Only columns
# 100 to 400 show, stretched across the window: red on the left half, blue on the
# right half, at the -t brightness, the stripe at the top (the picture upright),
# and the cartridge's white line through the middle drawn over it.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
e2e_init

pic=$E2E_TMP/bands.png
convert -size 100x200 xc:'#00ff00' -size 150x200 xc:'#ff0000' -size 150x200 xc:'#0000ff' \
  -size 100x200 xc:'#ffff00' +append -fill white -draw 'rectangle 0,0 499,39' "$pic" \
  || fail "could not make the picture"

# Each check prints what is wrong and fails, so that the picture can be waited for.
# pixel SHOT X Y: "R G B" of the screenshot.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 12 ]; }
check() {  # check SHOT NAME X Y R G B
  local got; got=$(pixel "$1" "$3" "$4"); read -r r g b <<<"$got"
  near "$r" "$5" && near "$g" "$6" && near "$b" "$7" && return 0
  echo "$2 at ($3,$4): expected $5 $6 $7, got $got"; return 1
}
# The line lies on the middle row, y 20,500 of 41,000; which of the rows next to
# it the rasteriser lights is the driver's affair.
line_at() {  # line_at SHOT NAME X
  local y got
  for y in 203 204 205 206 207; do
    got=$(pixel "$1" "$3" $y); read -r r g b <<<"$got"
    near "$r" 253 && near "$g" 253 && near "$b" 253 && return 0
  done
  echo "$2: no white line pixel in column $3 near row 205"; return 1
}
picture_ok() {  # picture_ok SHOT
  local shot=$1 w h greens
  read -r w h < <(identify -format '%w %h\n' "$shot")
  [ "$w" = 330 ] && [ "$h" = 410 ] || { echo "screenshot is ${w}x${h}, expected 330x410"; return 1; }
  check "$shot" "top stripe, left" 40 30 128 128 128 &&
  check "$shot" "top stripe, right" 290 60 128 128 128 &&
  check "$shot" "left edge: column 100, red at half" 1 120 128 0 0 &&
  check "$shot" "left quarter: red" 80 300 128 0 0 &&
  check "$shot" "just left of the middle: red" 161 100 128 0 0 &&
  check "$shot" "just right of the middle: blue" 168 100 0 0 128 &&
  check "$shot" "right quarter: blue" 250 320 0 0 128 &&
  check "$shot" "right edge: column 399, blue" 328 120 0 0 128 &&
  line_at "$shot" "the line over the red half" 100 &&
  line_at "$shot" "the line over the blue half" 230 || return 1
  # Nothing of the outer bands anywhere: no green or yellow pixel.
  greens=$(convert "$shot" -fx 'g > 0.2 && b < 0.2 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$greens" = 0 ] || { echo "$greens pixels of the green or yellow bands are visible"; return 1; }
}

e2e_start "$bin/quenrix" -t 0.5 -o "$pic" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
e2e_wait_picture "$wid" "$E2E_TMP/shot.png" picture_ok
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
grep -qx "Loading overlay (this may take a while)" "$E2E_TMP/stdout" || fail "no loading message"
echo "overlay: ok"
