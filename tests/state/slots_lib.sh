# Shared by the window's state tests, after tests/e2e/lib.sh: the slot files in a
# private data folder, and the frame number each one was saved at.
#
#   slots_init                 XDG_DATA_HOME in the test's folder; $states the slot folder
#   frames_of FILE             the frame number a state file was saved at
#   saved_to SLOT              presses F5 in $wid, waits for its line, prints the frame
#   frames_from SLOT FRAME     true when F5 finds the console at FRAME or later
#   frames_before SLOT FRAME   true when F5 finds it before FRAME (running backwards)
#   run_on SLOT N              waits until the console has run N frames on from now
#
# The frame numbers are the console's own time: a held key's stretch is counted in
# them, so that a busy host only makes the test take longer.
#
# $headless is quenrix-headless, which reads the files back; $cartridge, when set, the
# cartridge the window runs, which it needs to load them.

slots_init() {
  export XDG_DATA_HOME="$E2E_TMP/data"
  states="$XDG_DATA_HOME/quenrix/states"
}

# frames_of FILE: the frame number a state was saved at.
frames_of() {
  "$headless" ${cartridge:+"$cartridge"} --load-state "$1" --frames 0 --dump - | sed -n 's/^frames //p'
}

# saved_to SLOT: presses F5, waits for its line, prints the file's frame number.
saved_to() {
  local done n=0
  done=$(grep -c "^State saved to slot $1 " "$E2E_TMP/stdout")
  e2e_key "$wid" F5
  until [ "$(grep -c "^State saved to slot $1 " "$E2E_TMP/stdout")" -gt "$done" ]; do
    sleep 0.05; n=$((n + 1)); [ $n -gt $((E2E_WAIT * 20)) ] && fail "F5 said nothing for slot $1"
  done
  frames_of "$(sed -n "s/^State saved to slot $1 (\(.*\))$/\1/p" "$E2E_TMP/stdout" | tail -n1)"
}

# A failure inside $(saved_to) has said why: it ends the test.
frames_from() { local f; f=$(saved_to "$1") || exit 1; [ "$f" -ge "$2" ]; }
frames_before() { local f; f=$(saved_to "$1") || exit 1; [ "$f" -lt "$2" ]; }

run_on() {
  local to
  to=$(saved_to "$1") || exit 1
  to=$((to + $2))
  e2e_wait "the console to reach frame $to" frames_from "$1" "$to"
}

