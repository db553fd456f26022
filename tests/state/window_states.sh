# The window's save slots, rewind and fast-forward, with real keys on the built-in
# ROM's main screen (marker 1 lights while button 1 is held). Each state's frame
# number is read back with quenrix-headless, so that "back" and "on" are numbers.
bin=$1 src=$2 headless=$3
source "$src/tests/e2e/lib.sh"
source "$src/tests/state/slots_lib.sh"
source "$src/tests/play/picture.sh"
e2e_init
slots_init

# wait_picture NAME [not]: takes pictures until one equals (or differs from) NAME.
wait_picture() {
  if [ "${2:-}" = not ]; then e2e_wait "a picture other than $1" differs_from "$1"; else e2e_wait "the picture $1" shows "$1"; fi
}
shows() { pic_shot now && pic_same now "$1"; }
differs_from() { pic_shot now && ! pic_same now "$1"; }
# wait_still NAME: takes pictures until two in a row are equal; NAME is the last.
wait_still() {
  pic_shot "$1"
  e2e_wait "the picture to hold still" still_as "$1"
}
still_as() { pic_shot now; pic_same now "$1" && return 0; cp "$E2E_TMP/now.png" "$E2E_TMP/$1.png"; return 1; }

e2e_start "$bin/quenrix"
wid=$(e2e_wait_window quenrix)
e2e_focus "$wid"

# F6 and F7 go round the ten slots.
e2e_key "$wid" F6; e2e_wait_output "State slot 9"
e2e_key "$wid" F7; e2e_wait_output "State slot 0"
e2e_key "$wid" F7; e2e_wait_output "State slot 1"

# F5 writes a state under the data folder, named by the cartridge's hash and slot.
first=$(saved_to 1)
file1=$(ls "$states"/*-1.state)
[[ "$(basename "$file1")" =~ ^[0-9a-f]{16}-1\.state$ ]] || fail "slot file named $(basename "$file1")"
grep -qxF "State saved to slot 1 ($file1)" "$E2E_TMP/stdout" || fail "no progress line naming $file1"

# Slot 2 once the console has run a second on.
e2e_key "$wid" F7; e2e_wait_output "State slot 2"
later=$(saved_to 2)
n=0
while [ "$later" -lt $((first + 30)) ]; do
  sleep 0.2; later=$(saved_to 2); n=$((n + 1)); [ $n -gt 100 ] && fail "the console does not run on"
done

# F8 goes back to slot 1's frame: a save right after it lies before slot 2's.
e2e_key "$wid" F6; e2e_wait_output "State slot 1"
e2e_key "$wid" F8; e2e_wait_output "State loaded from slot 1 ($file1)"
e2e_key "$wid" F7 F7; e2e_wait_output "State slot 3"
back=$(saved_to 3)
[ "$back" -ge "$first" ] && [ "$back" -lt "$later" ] ||
  fail "after F8 the console stood at frame $back, not from slot 1's $first on (slot 2: $later)"

# An empty slot and a damaged file: one line each on standard error, and the
# console runs on.
e2e_key "$wid" F7; e2e_wait_output "State slot 4"
e2e_key "$wid" F8
empty="$states/$(basename "$file1" -1.state)-4.state"
printf '\x55' | dd of="$file1" bs=1 seek=600 conv=notrunc status=none
e2e_key "$wid" F6 F6 F6; e2e_wait_output "State slot 1"
e2e_key "$wid" F8
n=0
until [ "$(e2e_stderr | wc -l)" -ge 2 ]; do
  sleep 0.05; n=$((n + 1)); [ $n -gt 400 ] && fail "no messages for the bad loads"
done
e2e_expect "messages of the bad loads" \
  "Slot 4: can't load state $empty: No such file or directory
Slot 1: can't load state $file1: the state file is damaged" "$(e2e_stderr)"
kill -0 "$E2E_PID" 2>/dev/null || fail "a bad load ended the program"
[ "$(ls -A "$states" | grep -vc '\.state$')" = 0 ] || fail "files left beside the states: $(ls -A "$states")"

# Rewind: marker 1 shown while A is held; released, it goes out; R held runs the
# console back into the held stretch, where the picture shows it lit again, and
# released the console plays on from there, with A up. Each stretch is counted in the
# console's frames (slot 1 is the one selected).
pic_shot idle; wait_picture idle
xdotool keydown a
wait_picture idle not
wait_still held
pic_same held idle && fail "the picture with A held is the idle one"
run_on 1 60
xdotool keyup a
wait_picture idle
run_on 1 30
before=$(saved_to 1)
xdotool keydown r
wait_picture held
xdotool keyup r
wait_picture idle
after=$(saved_to 1)
[ "$after" -lt "$before" ] || fail "rewind: frame $after after it, $before before it"

# A button released while the console runs backwards, from before it was pressed:
# the release is taken at once, and R's release after it ends the rewind; the console
# plays on with A up.
run_on 1 30
xdotool keydown a
wait_picture idle not
xdotool keydown r
wait_picture idle
xdotool keyup a
back=$(saved_to 1)
e2e_wait "the rewind to go on after A's release" frames_before 1 $((back - 3))
xdotool keyup r
wait_picture idle
run_on 1 15
pic_shot now; pic_same now idle || fail "marker 1 lit after the rewind, with A up"

# Fast-forward: Tab held runs the console on, and it answers keys after it.
xdotool keydown Tab
run_on 1 30
xdotool keyup Tab
on=$(saved_to 1)
[ "$on" -gt "$after" ] || fail "fast-forward: frame $on after it, $after before"

e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "status $E2E_STATUS after Esc"
echo "slots $first $later $back, rewind $before -> $after, fast-forward -> $on: ok"
