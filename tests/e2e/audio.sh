# Reading the sound that SDL's disk driver wrote, for the window tests. Sourced after
# lib.sh. The file holds what the audio thread took from the ring, so its samples are
# the console's own time: 22,050 of them an emulated second, except where the ring ran
# dry (the last sample held) or was full (samples dropped) on a busy machine.
#
#   audio_format               sets AUDIO_DUMP, AUDIO_FIELDS, AUDIO_RATE from the file
#   audio_levels [FROM] [N]    the samples as 8-bit levels (128 = silence), one a line
#   audio_classes MS           one letter per MS ms of file: '.' quiet, 'S' sound, '?' between
#   audio_pitch FROM N         the pitch in Hz of the tone in that stretch of samples
#   audio_wait WHAT CONDITION  waits until the condition holds for the file so far
#
# This SDL converts the program's 22,050 Hz unsigned 8-bit mono stream to 44,100 Hz
# signed 16-bit stereo for the disk driver; another build may write it unconverted.
# The stream begins with silence, 128 unconverted or 0 converted: the first byte tells.

audio_format() {
  local first
  first=$(od -An -tu1 -N1 "$SDL_DISKAUDIOFILE" 2>/dev/null | tr -d ' ')
  case $first in
  128) AUDIO_DUMP=-tu1 AUDIO_FIELDS=1 AUDIO_RATE=22050 AUDIO_FRAME=1 ;;
  0) AUDIO_DUMP=-td2 AUDIO_FIELDS=2 AUDIO_RATE=44100 AUDIO_FRAME=4 ;;
  *) fail "the audio file does not start with silence (first byte '$first')" ;;
  esac
}

# audio_levels [FROM] [N]: N samples (default: all) from sample FROM, as 8-bit levels.
audio_levels() {
  local from=${1:-0} n=${2:-}
  local args=(-An -v $AUDIO_DUMP -w$((AUDIO_FRAME)) -j $((from * AUDIO_FRAME)))
  [ -n "$n" ] && args+=(-N $((n * AUDIO_FRAME)))
  od "${args[@]}" "$SDL_DISKAUDIOFILE" | awk -v fields=$AUDIO_FIELDS '
    NF == fields { v = $1; if (fields == 2) v = (v + 32768) / 256; printf "%d\n", v }'
}

audio_samples() { echo $(( $(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0) / AUDIO_FRAME )); }

# audio_classes MS: one letter per stretch of MS milliseconds: '.' when it keeps within
# 2 levels, 'S' when it swings by 20 or more, '?' otherwise.
audio_classes() {
  audio_levels | awk -v n=$(( AUDIO_RATE * $1 / 1000 )) '
    { k = (NR - 1) % n; if (k == 0) { lo = $1; hi = $1 } if ($1 < lo) lo = $1; if ($1 > hi) hi = $1
      if (k == n - 1) printf "%s", (hi - lo <= 2 ? "." : hi - lo >= 20 ? "S" : "?") }'
}

# audio_pitch FROM N: the median distance between rising crossings of the stretch's
# mean, as a frequency. A held or dropped stretch spoils one period, not the median.
audio_pitch() {
  audio_levels "$1" "$2" | awk -v rate=$AUDIO_RATE '
    { x[NR] = $1; sum += $1 }
    END {
      mean = sum / NR; m = 0; last = 0
      for (k = 2; k <= NR; k++)
        if (x[k - 1] < mean && x[k] >= mean) {
          at = k - 1 + (mean - x[k - 1]) / (x[k] - x[k - 1])
          if (last) d[++m] = at - last
          last = at
        }
      if (m < 3) { print 0; exit }
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (d[j] < d[i]) { t = d[i]; d[i] = d[j]; d[j] = t }
      printf "%.1f\n", rate / d[int((m + 1) / 2)]
    }'
}

# audio_wait WHAT CONDITION [timeout seconds]: polls the condition (a shell command,
# evaluated) until it holds; the format is known from the first byte on.
audio_wait() {
  local limit=$(( ${3:-90} * 10 )) n=0
  while :; do
    if [ -s "$SDL_DISKAUDIOFILE" ]; then
      [ -n "${AUDIO_RATE:-}" ] || audio_format
      eval "$2" && return 0
    fi
    [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null && fail "the process ended while waiting for $1"
    sleep 0.1; n=$((n + 1))
    [ $n -gt $limit ] && fail "no $1 in the audio file: $(audio_classes 100 2>/dev/null)"
  done
}
