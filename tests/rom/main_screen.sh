# The main screen in the real window, with no cartridge: the name, the frame
# and the empty space between them lit as the display list says, and the start-up
# jingle followed by silence in the disk driver's file. With a third argument the
# screenshot is kept there (the picture in data/rom/README.md is made this way).
bin=$1 src=$2 keep=${3:-}
source "$src/tests/e2e/lib.sh"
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

t0=$(date +%s%N)
e2e_start "$bin/quenrix"
wid=$(e2e_wait_window quenrix)
shot="$E2E_TMP/main.png"
e2e_wait_picture "$wid" "$shot" main_screen_ok
# The sound checks below read the first 2.5 s of the run.
while [ $(( ($(date +%s%N) - t0) / 1000000 )) -lt 2500 ]; do sleep 0.1; done
e2e_key "$wid" Escape
e2e_stop
t1=$(date +%s%N)
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
[ -n "$keep" ] && cp "$shot" "$keep"

# The first second holds the jingle, the rest is silence: levels only.
audio="$SDL_DISKAUDIOFILE"
bytes=$(stat -c %s "$audio")
[ "$bytes" -gt 20000 ] || fail "only $bytes bytes of audio"
# SDL's disk driver writes the program's 22,050 Hz bytes or, converted, 44,100 Hz
# 16-bit stereo: tell them apart by the bytes per second of the run.
per_second=$(( bytes * 1000 / ((t1 - t0) / 1000000) ))
if [ "$per_second" -gt 60000 ]; then
  rate=176400 dump=-td2 step=256
else
  rate=22050 dump=-tu1 step=1
fi
# Range of the samples from byte $1 for $2 bytes, in 8-bit steps.
range() {
  od -An -v $dump -j "$1" -N "$2" "$audio" | tr -s ' ' '\n' | sed '/^$/d' |
    awk -v step=$step 'NR == 1 { lo = $1; hi = $1 } { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 }
      END { print int((hi - lo) / step) }'
}
# 0.1 s to 0.6 s: the jingle's square waves; from 2 s to the end: one level.
early=$(range $(( rate / 10 )) $(( rate / 2 )))
late=$(range $(( rate * 2 )) $(( bytes - rate * 2 - 64 )))
[ "$early" -ge 20 ] || fail "no jingle in the first second: a range of $early steps"
[ "$late" -le 1 ] || fail "sound after the jingle: a range of $late steps"
echo "main screen and jingle as expected"
