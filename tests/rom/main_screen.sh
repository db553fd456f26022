# The main screen in the real window, with no cartridge: the name, the frame
# and the empty space between them lit as the display list says, and the start-up
# jingle followed by quiet in the disk driver's file, waited for in the file itself.
# With a third argument the screenshot is kept there (the picture in
# data/rom/README.md is made this way).
bin=$1 src=$2 keep=${3:-}
source "$src/tests/e2e/lib.sh"
source "$src/tests/e2e/audio.sh"
e2e_init

e2e_start "$bin/quenrix"
wid=$(e2e_wait_window quenrix)
sleep 2.5
shot="$E2E_TMP/main.png"
e2e_screenshot "$wid" "$shot"
audio_wait "jingle followed by a second of quiet" '[[ "$(audio_classes 100)" =~ S.*\.{10}$ ]]'
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
[ -n "$keep" ] && cp "$shot" "$keep"

size=$(identify -format '%wx%h' "$shot")
e2e_expect "window size" "330x410" "$size"

# Mean brightness (0-1000) of a region given as WxH+X+Y.
mean() { convert "$shot" -crop "$1" +repage -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }
lit() { local m; m=$(mean "$2"); [ "$m" -ge "$3" ] || fail "$1: mean brightness $m, expected at least $3"; }
dark() { local m; m=$(mean "$2"); [ "$m" -le "$3" ] || fail "$1: mean brightness $m, expected at most $3"; }

# The display maps 100 beam units to a pixel: the logo spans rows 55-100 and
# columns 26-304, the frame runs 5 pixels inside every edge.
lit "the logo" 278x45+26+55 40
lit "the frame's left side" 3x380+4+15 100
lit "the frame's top side" 300x3+15+4 100
dark "the space under the status line" 280x45+25+185 2
dark "outside the frame" 3x380+0+15 2

# One letter per 100 ms of the file: quiet, the jingle (about a second of the
# console's time), then quiet to the end but for the output stage settling.
classes=$(audio_classes 100)
[[ "$classes" =~ ^([^S]*)(S.*S)([^S]*)$ ]] || fail "no jingle: $classes"
jingle=${BASH_REMATCH[2]} after=${BASH_REMATCH[3]}
[ ${#jingle} -ge 5 ] || fail "a jingle of only ${#jingle} stretches of 100 ms: $classes"
[ ${#jingle} -le 25 ] || fail "a jingle of ${#jingle} stretches of 100 ms: $classes"
[[ "$after" =~ ^\??\??\.+$ ]] || fail "sound after the jingle: $classes"
echo "main screen and jingle as expected: $classes"
