# Shared by the window tests: a private Xvfb, SDL's disk audio driver in a temporary
# folder, and small helpers to find the window, send keys and take screenshots.
#
#   source "$(dirname "$0")/../e2e/lib.sh"; e2e_init
#   e2e_start [quenrix args...]       starts the binary; its pid in E2E_PID
#   wid=$(e2e_wait_window quenrix)    waits for the window by its exact title
#   e2e_focus WID                     gives the window the keyboard
#   e2e_wait_output TEXT              waits for a line of the binary's stdout
#   e2e_stop                          waits for the process; its status in E2E_STATUS
#   e2e_kill                          ends a process that would run for ever
#   e2e_expect WHAT EXPECTED GOT      fails, naming WHAT, unless the two are equal
#   e2e_wait_picture WID FILE CHECK   screenshots until CHECK FILE passes (a frame drawn)
#   e2e_wait_caption WID TITLE        waits until the window bears that title
#   e2e_wait WHAT CHECK [args...]     runs CHECK until it succeeds
#   e2e_stderr                        the binary's stderr less SDL's disk-driver notices
#
# Nothing here reads standard input or needs a real display or sound card. Every wait
# is for the thing it checks, bounded by E2E_WAIT seconds (default 60) so that a busy
# machine, or a sanitizer build whose first frame takes seconds, still passes.

set -u
E2E_TMP=$(mktemp -d)
E2E_XVFB_PID=
E2E_PID=
E2E_STATUS=
E2E_WAIT=${E2E_WAIT:-60}

e2e_cleanup() {
  # SDL turns SIGTERM into a quit event that a stuck program may never read: KILL.
  [ -n "$E2E_PID" ] && kill -KILL "$E2E_PID" 2>/dev/null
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
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup --tests)"
  exec 9>"$E2E_TMP/display"
  # -noreset: the server must not restart between the test's programs.
  Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp -noreset >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  exec 9>&-
  local n=0
  while [ ! -s "$E2E_TMP/display" ]; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    sleep 0.05; n=$((n + 1))
    [ $n -gt 400 ] && fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  done
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export SDL_AUDIODRIVER=disk
  export SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
  export SDL_VIDEODRIVER=x11
  # Mesa's software OpenGL draws on the calling thread: no worker threads competing with
  # parallel tests, and none for ThreadSanitizer to see through an uninstrumented driver.
  export LP_NUM_THREADS=0
  # A private runtime folder, so that no library complains about a missing one.
  mkdir -m 700 "$E2E_TMP/xdg"
  export XDG_RUNTIME_DIR="$E2E_TMP/xdg"
  # In a sanitizer build, leaks are checked by the unit tests: at exit SDL, X and Mesa
  # keep memory of libraries they have already unloaded, which no suppression can name.
  export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  # SDL takes two of its own locks in both orders on the main thread (start and quit).
  echo 'deadlock:libSDL2' >"$E2E_TMP/tsan.supp"
  export TSAN_OPTIONS="suppressions=$E2E_TMP/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
}

# e2e_stderr: the binary's stderr without the notices SDL's disk driver always prints.
e2e_stderr() {
  grep -v '^CRITICAL: ' "$E2E_TMP/stderr" || true
}

# e2e_start BINARY [args...]: runs it in the background, output in $E2E_TMP/stdout, stderr.
e2e_start() {
  : >"$E2E_TMP/stdout"; : >"$E2E_TMP/stderr"
  "$@" </dev/null >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
  E2E_PID=$!
}

# e2e_stop [timeout seconds]: waits for the started process to end.
e2e_stop() {
  [ -n "$E2E_PID" ] || fail "e2e_stop: no process was started"
  local limit=$(( ${1:-$E2E_WAIT} * 20 )) n=0
  while kill -0 "$E2E_PID" 2>/dev/null; do
    sleep 0.05; n=$((n + 1))
    [ $n -gt $limit ] && fail "the process did not end in time"
  done
  wait "$E2E_PID"; E2E_STATUS=$?
  E2E_PID=
}

# e2e_kill: ends the started process at once and forgets it.
e2e_kill() {
  [ -n "$E2E_PID" ] || return 0
  kill -KILL "$E2E_PID" 2>/dev/null
  wait "$E2E_PID" 2>/dev/null
  E2E_PID=
}

# e2e_wait_window TITLE [timeout seconds]: prints the id of the window with that exact name.
e2e_wait_window() {
  local limit=$(( ${2:-$E2E_WAIT} * 20 )) n=0 wid=
  while :; do
    wid=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null && fail "the process ended before its window appeared"
    sleep 0.05; n=$((n + 1))
    [ $n -gt $limit ] && fail "no window titled '$1'"
  done
}

# e2e_wait_output LINE [timeout seconds]: waits until the binary has printed that whole line.
e2e_wait_output() {
  local limit=$(( ${2:-$E2E_WAIT} * 20 )) n=0
  until grep -qxF -- "$1" "$E2E_TMP/stdout" 2>/dev/null; do
    [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null && fail "the process ended before printing '$1'"
    sleep 0.05; n=$((n + 1))
    [ $n -gt $limit ] && fail "no line '$1' on stdout"
  done
}

# e2e_expect WHAT EXPECTED GOT: compares two texts and fails showing both.
e2e_expect() {
  [ "$2" = "$3" ] && return 0
  fail "$1
--- expected
$2
--- got
$3"
}

# e2e_focus WID: gives the window the keyboard, waiting for it where the server can say.
e2e_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# e2e_key WID KEY...: focuses the window and sends real key presses and releases.
e2e_key() {
  local wid=$1; shift
  e2e_focus "$wid"
  xdotool key --delay 50 "$@"
}

# e2e_screenshot WID FILE: the window's contents, 8 bits a channel, in the format of
# FILE's suffix (.png, .ppm).
e2e_screenshot() {
  import -window "$1" -depth 8 "$2" || fail "screenshot failed"
}

# e2e_wait_caption WID TITLE [timeout seconds]: waits until the window has that name.
e2e_wait_caption() {
  local limit=$(( ${3:-$E2E_WAIT} * 20 )) n=0 name=
  while :; do
    name=$(xdotool getwindowname "$1" 2>/dev/null)
    [ "$name" = "$2" ] && return 0
    n=$((n + 1)); [ $n -gt $limit ] && fail "caption: expected '$2', got '$name'"
    sleep 0.05
  done
}

# e2e_wait WHAT CHECK [args...]: runs "CHECK [args...]" until it succeeds, for at most
# E2E_WAIT seconds; WHAT names what the test waits for, in the failure's message.
e2e_wait() {
  local what=$1 end=$((SECONDS + E2E_WAIT))
  shift
  until "$@"; do
    [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null && fail "the process ended while waiting for $what"
    [ $SECONDS -ge $end ] && fail "waited ${E2E_WAIT} s for $what"
    sleep 0.05
  done
}

# e2e_wait_picture WID FILE CHECK [args...]: takes screenshots of the window into FILE
# until "CHECK [args...] FILE" succeeds, that is until a frame showing what the test
# expects has been drawn, for at most E2E_WAIT seconds. Prints CHECK's output of the
# picture that passed; fails with its last output otherwise.
e2e_wait_picture() {
  local wid=$1 file=$2; shift 2
  local end=$((SECONDS + E2E_WAIT)) verdict=
  while :; do
    [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null && fail "the process ended before its picture was drawn"
    e2e_screenshot "$wid" "$file"
    verdict=$("$@" "$file" 2>&1) && { [ -n "$verdict" ] && echo "$verdict"; return 0; }
    [ $SECONDS -ge $end ] && fail "no frame as expected in ${E2E_WAIT} s: $verdict"
    sleep 0.1
  done
}
