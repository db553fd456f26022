# The window a user sees: titled "quenrix", 330 x 410 by default, other sizes from -x/-y.
set -u
bin=$1/quenrix
source "$2/tests/e2e/lib.sh"
e2e_init

# name | arguments | width | height
rows=(
  "default||330|410"
  "-x alone derives the height|-x 660|660|820"
  "-y alone derives the width|-y 500|402|500"
  "both sides given|-x 400 -y 300|400|300"
  "-y 1 derives a width of 1, not 0|-y 1|1|1"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name args width height <<<"$row"
  # shellcheck disable=SC2086
  e2e_start "$bin" $args
  wid=$(e2e_wait_window quenrix) || exit 1
  # Done comes last in start-up: the window and the sound are both up.
  e2e_wait_output "Done"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  e2e_expect "$name: size" "${width}x${height}" "${WIDTH}x${HEIGHT}"
  e2e_expect "$name: stdout" "Initializing SDL
Initializing DevIL
Done" "$(cat "$E2E_TMP/stdout")"
  e2e_expect "$name: stderr" "" "$(e2e_stderr)"
  e2e_kill
done
echo PASS
