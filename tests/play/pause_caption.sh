# P released pauses and retitles the window, P again resumes; Esc quits with
# status 0 while paused.
bin=$1 src=$2
source "$src/tests/e2e/lib.sh"
e2e_init
# SDL's disk audio driver announces itself on standard error with CRITICAL lines.

e2e_start "$bin/quenrix"
wid=$(e2e_wait_window quenrix)
for title in "quenrix - paused" "quenrix" "quenrix - paused"; do
  e2e_key "$wid" p
  e2e_wait_caption "$wid" "$title"
done
# Held keys and other keys do not change the caption. F7 after them answers on
# standard output once the keys before it have been taken.
e2e_key "$wid" a Left w F7
e2e_wait_output "State slot 1"
[ "$(xdotool getwindowname "$wid")" = "quenrix - paused" ] || fail "other keys changed the caption"
kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended on keys that only the controller uses"

e2e_key "$wid" Escape
e2e_stop
[ "$E2E_STATUS" = 0 ] || fail "Esc while paused: status $E2E_STATUS, expected 0"
grep -qv "^CRITICAL: " "$E2E_TMP/stderr" && fail "unexpected output on standard error"
echo "pause and Esc: ok"
