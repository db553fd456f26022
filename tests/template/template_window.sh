# The cartridge template in the real window: past the title screen its box and its
# line of text appear where the program draws them.
bin=$1 src=$2 cart=$3
source "$src/tests/e2e/lib.sh"
e2e_init

e2e_start "$bin/quenrix" "$cart"
wid=$(e2e_wait_window quenrix)
shot="$E2E_TMP/template.png"
# Mean brightness (0-1000) of a region given as WxH+X+Y.
mean() { convert "$shot" -crop "$1" +repage -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }

# 100 beam units a pixel: the box's left side is column 144, rows 184-225, once the
# title screen (three seconds) is over.
box=0
for _ in $(seq 1 240); do
  e2e_screenshot "$wid" "$shot"
  box=$(mean 3x38+143+186)
  [ "$box" -ge 100 ] && break
  sleep 0.25
done
[ "$box" -ge 100 ] || fail "the box never appeared (left side brightness $box)"
text=$(mean 180x12+84+140)
[ "$text" -ge 20 ] || fail "no text above the box (brightness $text)"
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "ok: box $box, text $text"
