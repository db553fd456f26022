# The test cartridge sounds channel A at period 500 (22,050 / 20 = about 1,100 Hz)
# while button 1 is held: the disk driver's file must hold silence, then that
# tone only for as long as A is held, then silence again. Only levels and their
# rises are compared, never exact bytes.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
e2e_init

audio_size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }

e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 1
pressed_at=$(audio_size)
xdotool keydown a
sleep 1.5
xdotool keyup a
released_at=$(audio_size)
sleep 1.5
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"

# SDL may hand the disk driver another format than the program asked for: this
# build writes 44,100 Hz signed 16-bit stereo. Tell the two apart by the rate.
rate=$(( (released_at - pressed_at) * 2 / 3 ))
if [ "$rate" -gt 150000 ] && [ "$rate" -lt 200000 ]; then
  chunk=3528 dump="-td2" fields=2 per_chunk=882   # 20 ms: 882 frames of two channels
  unit=frames
elif [ "$rate" -gt 18000 ] && [ "$rate" -lt 26000 ]; then
  chunk=441 dump="-tu1" fields=1 per_chunk=441    # 20 ms: the program's own buffers
  unit=bytes
else
  fail "unexpected audio file rate of $rate bytes a second"
fi

# One letter per 20 ms: '.' silent, 'T' the expected tone (18 to 26 rises through
# the stretch's mean: 900 to 1,300 Hz, and a swing of at least 20 of the 8-bit
# steps), '?' anything else. 16-bit samples are scaled to 8-bit steps; the first
# channel is the one looked at.
classes=$(od -An -v $dump -w$chunk "$SDL_DISKAUDIOFILE" | awk -v fields=$fields -v n=$per_chunk '
  NF == n * fields {
    min = 1e9; max = -1e9; sum = 0
    for (k = 0; k < n; k++) {
      v = $(k * fields + 1); if (fields == 2) v = (v + 32768) / 256
      x[k] = v; sum += v; if (v < min) min = v; if (v > max) max = v
    }
    mean = sum / n; rises = 0
    for (k = 1; k < n; k++) if (x[k - 1] < mean && x[k] >= mean) rises++
    if (max - min < 2) c = "."
    else if (rises >= 18 && rises <= 26 && max - min >= 20) c = "T"
    else c = "?"
    printf "%s", c
  }')
echo "buffers: $classes"
# A stretch that straddles the start or the end of the tone may be neither, and so
# may the very first one, where SDL's resampler settles.
[[ "$classes" =~ ^(\??\.+\??)(T+)(\??\.+)$ ]] || fail "expected silence, one stretch of tone, silence: $classes"
before=${#BASH_REMATCH[1]} tone=${#BASH_REMATCH[2]}
first=$before last=$((before + tone))
press_buf=$((pressed_at / chunk)) release_buf=$((released_at / chunk))
held=$((release_buf - press_buf))
# The file may lag the driver by a stdio buffer, and a key takes effect at the next
# burst and the next audio buffer: allow 12 stretches (240 ms) of slack.
[ "$first" -ge "$press_buf" ] || fail "tone began in buffer $first, before A was pressed (buffer $press_buf)"
[ "$last" -le $((release_buf + 12)) ] || fail "tone lasted to buffer $last, A released at buffer $release_buf"
[ "$tone" -ge $((held - 12)) ] || fail "tone of $tone buffers for $held buffers held"
[ "${#BASH_REMATCH[3]}" -ge 20 ] || fail "too little silence after the release"
echo "tone while held: ok"
