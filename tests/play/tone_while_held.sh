# The test cartridge sounds channel A at period 500 (93,750 / 500 = 187.5 Hz) while
# button 1 is held. The disk driver's file must hold quiet, then that tone from after
# A was pressed until after it was released, then quiet again. Every step waits for
# what it needs to hear, so a slow or busy machine only makes it take longer.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/e2e/audio.sh"
e2e_init

e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
e2e_focus "$wid"
audio_wait "half a second of sound" '[ "$(audio_samples)" -ge $((AUDIO_RATE / 2)) ]'
pressed_at=$(audio_samples)
xdotool keydown a
audio_wait "the tone" '[[ "$(audio_classes 100)" == *S ]]'
audio_wait "a second of tone" '[[ "$(audio_classes 100)" =~ S{10}$ ]]'
released_at=$(audio_samples)
xdotool keyup a
audio_wait "quiet after the tone" '[[ "$(audio_classes 100)" =~ S[^S]*\.{10}$ ]]'
e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"

# One letter per 100 ms of the file.
classes=$(audio_classes 100)
echo "100 ms stretches: $classes"
chunk=$((AUDIO_RATE / 10))
[[ "$classes" =~ ^([^S]*)(S.*S|S)([^S]*)$ ]] || fail "no tone: $classes"
before=${BASH_REMATCH[1]} tone=${BASH_REMATCH[2]}
# A stall of the emulation holds one level for as long as it lasts, which on a busy
# machine can be several stretches; the second of unbroken tone waited for above shows
# that the sound itself does not break off.
sounding=${tone//[^S]/}
[ $(( ${#sounding} * 2 )) -ge ${#tone} ] || fail "the tone keeps breaking off: $tone"
[[ "$before" =~ ^[.?]*$ ]] && [[ "$before" == *.* ]] || fail "not quiet before the tone: $before"
# The file can lag the keys, never lead them.
first=$(( ${#before} * chunk )) last=$(( (${#before} + ${#tone}) * chunk ))
[ "$first" -ge $((pressed_at - chunk)) ] || fail "tone at sample $first, before A was pressed (sample $pressed_at)"
[ "$last" -ge "$released_at" ] || fail "tone over at sample $last, A released at sample $released_at"
hz=$(audio_pitch $((first + chunk)) $(( (${#tone} - 2) * chunk )))
awk -v hz="$hz" 'BEGIN { exit !(hz > 187.5 * 0.98 && hz < 187.5 * 1.02) }' ||
  fail "the tone sounds at $hz Hz, not 187.5 Hz"
echo "tone while held: ok, $hz Hz"
