# -o with a file that is missing or is not a picture: the window opens, then the
# load fails with the overlay message and status 1.
bin=$1 src=$2
source "$src/tests/e2e/lib.sh"
e2e_init

printf 'this is not a picture\n' > "$E2E_TMP/notes.png"
: > "$E2E_TMP/empty.bmp"
for pic in "$E2E_TMP/missing.png" "$E2E_TMP/notes.png" "$E2E_TMP/empty.bmp"; do
  e2e_start "$bin/quenrix" -o "$pic"
  e2e_stop
  [ "$E2E_STATUS" = 1 ] || fail "$pic: status $E2E_STATUS, expected 1"
  [ "$(cat "$E2E_TMP/stderr")" = "Can't load overlay ($pic)." ] || fail "$pic: wrong message on standard error"
  # The window came first: start-up got past SDL and DevIL before the load.
  grep -qx "Initializing DevIL" "$E2E_TMP/stdout" || fail "$pic: the failure came before the window opened"
  tail -n1 "$E2E_TMP/stdout" | grep -qx "Loading overlay (this may take a while)" \
    || fail "$pic: expected the loading message last on standard output"
done
echo "overlay errors: ok"
