# F12 writes the window's picture into the working directory as the next free
# quenrix-NNNN.png, equal to a screenshot of the window, with one line naming it;
# a file already there is skipped and left as it was. Paused, the picture holds
# still, and F12 still works.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/play/picture.sh"
e2e_init

mkdir "$E2E_TMP/work" && cd "$E2E_TMP/work" || fail "no working folder"
echo keep >quenrix-0001.png
e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
pic_wait 20 pic_any_lit now
e2e_key "$wid" p
e2e_wait_window "quenrix - paused" >/dev/null
pic_shot window
e2e_key "$wid" F12
e2e_wait_output "Screenshot saved to quenrix-0002.png"
[ "$(compare -metric AE "$E2E_TMP/window.png" quenrix-0002.png null: 2>&1)" = 0 ] \
  || fail "quenrix-0002.png differs from the window: $(compare -metric AE "$E2E_TMP/window.png" quenrix-0002.png null: 2>&1) pixels"
[ "$(cat quenrix-0001.png)" = keep ] || fail "quenrix-0001.png was overwritten"
e2e_key "$wid" F12
e2e_wait_output "Screenshot saved to quenrix-0003.png"
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
[ "$(grep -c '^Screenshot saved to' "$E2E_TMP/stdout")" = 2 ] || fail "not one line per screenshot"
echo "screenshot: ok"
