# The sound follows a rewind: the test cartridge sounds a tone only while button 1
# is held. Held, then released and quiet, the console run backwards with R into
# the held stretch plays the tone again; R released, it plays on with A up and
# falls quiet. Each stretch is counted in the disk driver's file, one letter per
# 100 ms of its samples (the console's own time): a stall of a busy host holds one
# level, which breaks a run of tone, so a run of ten is a second the console played.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
source "$src/tests/e2e/audio.sh"
e2e_init

e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
e2e_focus "$wid"
audio_wait "half a second of sound" '[ "$(audio_samples)" -ge $((AUDIO_RATE / 2)) ]'
xdotool keydown a
audio_wait "the tone" '[[ "$(audio_classes 100)" == *S ]]'
audio_wait "a second of tone" '[[ "$(audio_classes 100)" =~ S{10}$ ]]'
xdotool keyup a
audio_wait "quiet after the tone" '[[ "$(audio_classes 100)" =~ S[^S]*\.{5}$ ]]'
before=$(audio_classes 100)
[[ "$before" =~ ^[^S]*\. ]] || fail "no quiet before A was pressed: $before"

# From here on the letters of the rewind and after.
xdotool keydown r
audio_wait "the tone again while rewinding" '[[ "$(audio_classes 100 | cut -c $((${#before} + 1))-)" == *S* ]]'
xdotool keyup r
audio_wait "quiet after the rewind, with A up" \
  '[[ "$(audio_classes 100 | cut -c $((${#before} + 1))-)" =~ S[^S]*\.{5}$ ]]'

e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "sound follows the rewind: ok, $(audio_classes 100)"
