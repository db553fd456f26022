# The sound follows a rewind: the test cartridge sounds a tone only while button 1
# is held. Held, then released and quiet, the console run backwards with R into
# the held stretch plays the tone again; R released, it plays on with A up and
# falls quiet. The disk driver's file is read in stretches as it grows, in groups
# of four bytes (one sample frame of 16-bit stereo, four of 8-bit mono), whatever
# format SDL chose.
bin=$1 src=$2 boot=$3 cart=$4
source "$src/tests/e2e/lib.sh"
e2e_init

audio_size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# sounds FROM TO: true when the file's bytes FROM..TO hold more than a few distinct
# four-byte groups: a tone through SDL's converter gives many, quiet one or two.
sounds() {
  [ "$(tail -c +$(($1 + 1)) "$SDL_DISKAUDIOFILE" | head -c $(($2 - $1)) | od -An -v -tx1 -w4 | sort -u | wc -l)" -gt 8 ]
}
# wait_audio BYTES: until the file has grown by that much.
wait_audio() {
  local target=$(( $(audio_size) + $1 )) n=0
  until [ "$(audio_size)" -ge "$target" ]; do
    sleep 0.05; n=$((n + 1)); [ $n -gt 400 ] && fail "the audio file stopped growing"
  done
}

e2e_start "$bin/quenrix" -b "$boot" "$cart"
wid=$(e2e_wait_window quenrix)
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
wait_audio 1
xdotool keydown a
sleep 2
xdotool keyup a
sleep 1.5
quiet_from=$(audio_size)
sleep 0.5
rewind_at=$(audio_size)
sounds "$quiet_from" "$rewind_at" && fail "sound before the rewind, with A up"
sounds 0 "$quiet_from" || fail "no tone while A was held"

xdotool keydown r
n=0
until sounds "$rewind_at" "$(audio_size)"; do
  sleep 0.1; n=$((n + 1)); [ $n -gt 100 ] && { xdotool keyup r; fail "the tone did not come back while rewinding"; }
done
xdotool keyup r
sleep 1.5
end_from=$(audio_size)
sleep 0.5
sounds "$end_from" "$(audio_size)" && fail "sound after the rewind, with A up"

e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "sound follows the rewind: ok"
