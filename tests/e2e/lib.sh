# Shared by the window tests: a private Xvfb, SDL's disk audio driver in a temporary
# folder, and small helpers to find the window, send keys and take screenshots.
#
#   source "$(dirname "$0")/../e2e/lib.sh"; e2e_init
#   e2e_start [quenrix args...]       starts the binary; its pid in E2E_PID
#   wid=$(e2e_wait_window quenrix)    waits for the window by its exact title
#   e2e_stop                          waits for the process; its status in E2E_STATUS

set -u
E2E_TMP=$(mktemp -d)
E2E_XVFB_PID=
E2E_PID=
E2E_STATUS=

e2e_cleanup() {
  [ -n "$E2E_PID" ] && kill "$E2E_PID" 2>/dev/null
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$E2E_TMP"
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$E2E_TMP/stdout" ] && { echo "--- stdout"; cat "$E2E_TMP/stdout"; } >&2
  [ -f "$E2E_TMP/stderr" ] && { echo "--- stderr"; cat "$E2E_TMP/stderr"; } >&2
  exit 1
}

# e2e_init [screen]: starts Xvfb on a free display (it picks the number itself).
e2e_init() {
  trap e2e_cleanup EXIT
  local screen=${1:-1024x1024x24}
  exec 9>"$E2E_TMP/display"
  Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local n=0
  while [ ! -s "$E2E_TMP/display" ]; do
    sleep 0.05; n=$((n + 1))
    [ $n -gt 200 ] && fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  done
  exec 9>&-
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export SDL_AUDIODRIVER=disk
  export SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
  export SDL_VIDEODRIVER=x11
}

# e2e_start BINARY [args...]: runs it in the background, output in $E2E_TMP/stdout, stderr.
e2e_start() {
  "$@" </dev/null >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
  E2E_PID=$!
}

# e2e_stop [timeout seconds]: waits for the started process to end.
e2e_stop() {
  local limit=$(( ${1:-20} * 20 )) n=0
  while kill -0 "$E2E_PID" 2>/dev/null; do
    sleep 0.05; n=$((n + 1))
    [ $n -gt $limit ] && fail "the process did not end in time"
  done
  wait "$E2E_PID"; E2E_STATUS=$?
  E2E_PID=
}

# e2e_wait_window TITLE [timeout seconds]: prints the id of the window with that exact name.
e2e_wait_window() {
  local limit=$(( ${2:-20} * 20 )) n=0 wid=
  while :; do
    wid=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null && fail "the process ended before its window appeared"
    sleep 0.05; n=$((n + 1))
    [ $n -gt $limit ] && fail "no window titled '$1'"
  done
}

# e2e_key WID KEY...: focuses the window and sends real key presses and releases.
e2e_key() {
  local wid=$1; shift
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key --delay 50 "$@"
}

# e2e_screenshot WID FILE: the window's contents as a PNG.
e2e_screenshot() {
  import -window "$1" "$2" || fail "screenshot failed"
}
