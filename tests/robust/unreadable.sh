# A cartridge file that exists but may not be read (mode 000): the open fails with
# the cartridge message and status 1. Root reads any file, so as root the binary runs
# as the user nobody; the test is skipped (status 77) when that cannot be done.
bin=$1 src=$2
source "$src/tests/e2e/lib.sh"
e2e_init

skip() { echo "SKIP: $*"; exit 77; }

# A folder of its own that every user may enter, with the locked file in it.
dir=$(mktemp -d)
trap 'rm -rf "$dir"; e2e_cleanup' EXIT
chmod 755 "$dir"
head -c 1024 /dev/zero >"$dir/locked.bin"
chmod 000 "$dir/locked.bin"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "running as root and setpriv (util-linux) is missing"
  id nobody >/dev/null 2>&1 || skip "running as root and there is no user nobody"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  "${as_user[@]}" test -x "$bin/quenrix" || skip "the user nobody cannot run $bin/quenrix"
  "${as_user[@]}" test -r "$dir/locked.bin" && skip "the user nobody can read a file of mode 000"
  # What e2e_init made lies in root's own folder: give nobody its own copies.
  mkdir -m 700 "$dir/xdg" && chown nobody "$dir/xdg"
  export XDG_RUNTIME_DIR="$dir/xdg"
  cp "$E2E_TMP/tsan.supp" "$dir/tsan.supp" && chmod 644 "$dir/tsan.supp"
  export TSAN_OPTIONS="${TSAN_OPTIONS//$E2E_TMP\/tsan.supp/$dir/tsan.supp}"
else
  [ -r "$dir/locked.bin" ] && skip "this user can read a file of mode 000"
fi

e2e_start "${as_user[@]}" "$bin/quenrix" "$dir/locked.bin"
e2e_stop
e2e_expect "status" 1 "$E2E_STATUS"
e2e_expect "standard error" "Can't open cartridge image ($dir/locked.bin)." "$(e2e_stderr)"
echo "unreadable cartridge: ok"
