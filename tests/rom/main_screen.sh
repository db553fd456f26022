# The main screen in the real window, with no cartridge: the name, the frame
# and the empty space between them lit as the display list says, and the start-up
# jingle followed by quiet in the disk driver's file, waited for in the file itself.
# With a third argument the screenshot is kept there (the picture in
# data/rom/README.md is made this way).
bin=$1 src=$2 keep=${3:-}
source "$src/tests/e2e/lib.sh"
source "$src/tests/e2e/audio.sh"
e2e_init

# Mean brightness (0-1000) of a region given as WxH+X+Y of the screenshot.
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }
lit() { local m; m=$(mean "$1" "$3"); [ "$m" -ge "$4" ] || { echo "$2: mean brightness $m, expected at least $4"; return 1; }; }
dark() { local m; m=$(mean "$1" "$3"); [ "$m" -le "$4" ] || { echo "$2: mean brightness $m, expected at most $4"; return 1; }; }
# The display maps 100 beam units to a pixel: the logo spans rows 55-100 and
# columns 26-304, the frame runs 5 pixels inside every edge.
main_screen_ok() {  # main_screen_ok SHOT
  local size; size=$(identify -format '%wx%h' "$1")
  [ "$size" = 330x410 ] || { echo "window size $size, expected 330x410"; return 1; }
  lit "$1" "the logo" 278x45+26+55 40 &&
  lit "$1" "the frame's left side" 3x380+4+15 100 &&
  lit "$1" "the frame's top side" 300x3+15+4 100 &&
  dark "$1" "the space under the status line" 280x45+25+185 2 &&
  dark "$1" "outside the frame" 3x380+0+15 2
}

e2e_start "$bin/quenrix"
wid=$(e2e_wait_window quenrix)
shot="$E2E_TMP/main.png"
e2e_wait_picture "$wid" "$shot" main_screen_ok
audio_wait "jingle followed by a second of quiet" '[[ "$(audio_classes 100)" =~ S.*\.{10}$ ]]'
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
[ -n "$keep" ] && cp "$shot" "$keep"

# One letter per 100 ms of the file: quiet, the jingle (about a second of the
# console's time), then quiet to the end but for the output stage settling.
classes=$(audio_classes 100)
[[ "$classes" =~ ^([^S]*)(S.*S)([^S]*)$ ]] || fail "no jingle: $classes"
jingle=${BASH_REMATCH[2]} after=${BASH_REMATCH[3]}
[ ${#jingle} -ge 5 ] || fail "a jingle of only ${#jingle} stretches of 100 ms: $classes"
[ ${#jingle} -le 25 ] || fail "a jingle of ${#jingle} stretches of 100 ms: $classes"
[[ "$after" =~ ^\??\??\.+$ ]] || fail "sound after the jingle: $classes"
echo "main screen and jingle as expected: $classes"
