# Helpers of the picture tests, on top of tests/e2e/lib.sh; $wid is the window.
#
#   pic_shot NAME            the window now, as $E2E_TMP/NAME.png
#   pic_size NAME            "W H" of a shot
#   pic_lit NAME             the box around every lit pixel: "X Y W H" (W 0: nothing lit)
#   pic_column NAME X        how many pixels of column X are lit
#   pic_any_lit NAME         true when something is lit
#   pic_same A B             true when two shots are equal pixel for pixel
#   pic_wait SECONDS CHECK   runs CHECK (a function) on fresh shots named "now" until it holds,
#                            for at least SECONDS and E2E_WAIT

# With no window id, import would wait for a click on a window: fail instead.
pic_shot() {
  [ -n "${wid:-}" ] || fail "no window to take a picture of"
  e2e_screenshot "$wid" "$E2E_TMP/$1.png"
}
pic_size() { identify -format '%w %h' "$E2E_TMP/$1.png"; }
pic_lit() {
  convert "$E2E_TMP/$1.png" -threshold 10% -format '%@' info: 2>/dev/null | sed 's/[x+]/ /g' | awk '{print $3, $4, $1, $2}'
}
pic_column() {
  local h; h=$(identify -format '%h' "$E2E_TMP/$1.png")
  convert "$E2E_TMP/$1.png" -crop "1x$h+$2+0" +repage -threshold 10% -format '%[fx:int(mean*h+0.5)]' info:
}
pic_any_lit() { read -r _ _ w _ < <(pic_lit "$1"); [ "$w" -gt 0 ]; }
pic_same() { [ "$(compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1)" = 0 ]; }
pic_wait() {
  # Never less than the window tests' common bound, so a sanitizer build has its time.
  local seconds=$1
  [ "$seconds" -lt "$E2E_WAIT" ] && seconds=$E2E_WAIT
  local limit=$(( seconds * 10 )) n=0
  shift
  until pic_shot now && "$@"; do
    n=$((n + 1)); [ $n -gt $limit ] && fail "$* did not hold within $(( limit / 10 )) s"
    sleep 0.1
  done
}
