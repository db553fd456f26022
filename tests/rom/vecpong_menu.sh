# vecpong's menu in the real window, on our ROM: its four text lines (printed with
# Print_Str after moves at the game's own scale) start at the same column. The game
# is one of the shared cartridges next to the project; without it the test skips.
bin=$1 src=$2 carts=$3
source "$src/tests/e2e/lib.sh"
skip() { echo "SKIP: $*"; exit 77; }
cart="$carts/vecpong.bin"
[ -r "$cart" ] || skip "no $cart"
e2e_init

# The lit pixel rows of the picture grouped into text lines (rows less than 5 pixels
# apart), each given by its first row and its leftmost lit column.
text_lines() {
  convert "$1" -colorspace Gray -threshold 25% -depth 8 txt:- |
    awk -F'[,: ]+' '/#FFFFFF/ { x = $1; y = $2; if (!(y in left) || x < left[y]) left[y] = x }
      END { for (y in left) print y, left[y] }' | sort -n |
    awk 'NR == 1 || $1 - last > 4 { if (NR > 1) print top, min; top = $1; min = $2 }
      { if ($2 < min) min = $2; last = $1 } END { if (NR) print top, min }'
}

e2e_start "$bin/quenrix" "$cart"
wid=$(e2e_wait_window quenrix)
shot="$E2E_TMP/menu.png"
# The title screen's QUENRIX (rows 55-100) goes dark when the game starts; then its
# menu shows. Wait for both, up to 30 s.
n=0
while :; do
  e2e_screenshot "$wid" "$shot"
  logo=$(convert "$shot" -crop 278x45+26+55 +repage -colorspace Gray -format '%[fx:int(mean*1000)]' info:)
  lines=$(text_lines "$shot")
  [ "$logo" -le 2 ] && [ "$(echo "$lines" | grep -c .)" -eq 4 ] && break
  n=$((n + 1)); [ $n -gt 150 ] && fail "no menu of four lines; last seen: $(echo $lines)"
  sleep 0.2
done
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"

# A line's leftmost dot is at most two dots (3 pixels) right of its start.
lefts=$(echo "$lines" | awk '{ print $2 }')
spread=$(echo "$lefts" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print hi - lo }')
[ "$spread" -le 3 ] || fail "the menu's lines start at columns $(echo $lefts)"
echo "vecpong's menu lines start at columns $(echo $lefts)"
