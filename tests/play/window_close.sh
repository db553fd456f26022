# Closing the window the way a window manager asks (WM_DELETE_WINDOW) ends the
# program with status 0, running or paused.
bin=$1 src=$2 wm_close=$3
source "$src/tests/e2e/lib.sh"
e2e_init
# SDL's disk audio driver announces itself on standard error with CRITICAL lines.

for state in running paused; do
  e2e_start "$bin/quenrix"
  wid=$(e2e_wait_window quenrix)
  if [ $state = paused ]; then
    e2e_key "$wid" p
    wid=$(e2e_wait_window "quenrix - paused")
  fi
  # Start-up is over once Done is printed: the close request comes to the main loop.
  e2e_wait_output Done
  "$wm_close" "$wid" || fail "could not send the close request"
  e2e_stop
  [ "$E2E_STATUS" = 0 ] || fail "window closed while $state: status $E2E_STATUS, expected 0"
  grep -qv "^CRITICAL: " "$E2E_TMP/stderr" && fail "unexpected output on standard error while $state"
done
echo "window close: ok"
