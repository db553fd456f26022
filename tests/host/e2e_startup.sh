# The real binary's ways out during start-up: help, option errors, a cartridge that
# cannot be loaded (after the window opened), and an audio driver that does not exist.
set -u
bin=$1/quenrix
source "$2/tests/e2e/lib.sh"
e2e_init

usage='Usage: quenrix [options] [file]
Options:
  -b <file>         Load BIOS image from file
                    If the -b parameter is omitted,
                    a built-in BIOS image will be used.
  -h                Display this help
  -l <#>            Set line width (default is 1)
  -o <file>         Load overlay from file
  -t <#>            Overlay transparency (0.0 to 1.0, default is 0.5)
  -v <######>       Vector color (hex, 6 digits, default is ffffff)
  -x <xsize>        Window x size (default is 330)
  -y <ysize>        Window y size (default is 410)'

# Each row: name | arguments | status | stdout | stderr. Nothing reaches stdout before
# the window, so an empty stdout shows that no window was opened.
missing=$E2E_TMP/no-such-cartridge.bin
# A named pipe nobody writes to: refused at once, not waited on in open().
fifo=$E2E_TMP/cartridge.fifo
mkfifo "$fifo"
rows=(
  "help|-h|0||$usage"
  "help wins over a bad option|-x 0 -h|0||$usage"
  "option error|-v ff80|1||$usage

Error : invalid format for vector color."
  "missing cartridge|$missing|1|Initializing SDL
Initializing DevIL|Can't open cartridge image ($missing)."
  "missing system ROM|-b $missing|1|Initializing SDL
Initializing DevIL|Can't open bios image ($missing)."
  "system ROM is loaded before the cartridge|$missing.cart -b $missing.rom|1|Initializing SDL
Initializing DevIL|Can't open bios image ($missing.rom)."
  "cartridge that is a named pipe|$fifo|1|Initializing SDL
Initializing DevIL|$fifo is not a valid Vectrex cartridge.
It's a named pipe."
)
for row in "${rows[@]}"; do
  IFS='|' read -r -d '' name args status out err <<<"$row" || true
  err=${err%$'\n'}
  # shellcheck disable=SC2086
  e2e_start "$bin" $args
  e2e_stop
  e2e_expect "$name: status" "$status" "$E2E_STATUS"
  e2e_expect "$name: stdout" "$out" "$(cat "$E2E_TMP/stdout")"
  e2e_expect "$name: stderr" "$err" "$(cat "$E2E_TMP/stderr")"
done

# Opening the audio device fails: the program ends at once with status -1.
SDL_AUDIODRIVER=nonesuch e2e_start "$bin"
e2e_stop
e2e_expect "no audio: status" 255 "$E2E_STATUS"
e2e_expect "no audio: stdout" "Initializing SDL
Initializing DevIL" "$(cat "$E2E_TMP/stdout")"
case $(cat "$E2E_TMP/stderr") in
  "Couldn't open audio: "?*) ;;
  *) fail "no audio: stderr should start with \"Couldn't open audio: \"" ;;
esac
echo PASS
