# Files and window sizes a user may hand the real binary that it cannot use: each run
# ends with its one message on standard error and status 1, and nothing else (no
# crash, no sanitizer report).
bin=$1 src=$2
source "$src/tests/e2e/lib.sh"
e2e_init
t=$E2E_TMP

head -c 32769 /dev/zero >"$t/big.bin"
mkdir "$t/cartridges"
: >"$t/empty.rom"
# A real picture cut off inside its image data.
convert -size 330x410 gradient:red-blue "$t/whole.png" || fail "ImageMagick could not make a picture"
head -c $(( $(stat -c %s "$t/whole.png") / 2 )) "$t/whole.png" >"$t/cut.png"
# Reproducible noise with a picture's name.
awk 'BEGIN { srand(10); for (i = 0; i < 4096; i++) printf "%c", int(rand() * 256) }' </dev/null >"$t/noise.png"
[ "$(stat -c %s "$t/noise.png")" -ge 4096 ] || fail "could not write the noise file"
# A 4 x 4 binary PPM with 10 of its 48 pixel bytes.
{ printf 'P6\n4 4\n255\n'; head -c 10 /dev/zero; } >"$t/short.ppm"
# A named pipe that nobody writes to: opening it for reading would wait for ever.
mkfifo "$t/pipe.bin"
# Headers of pictures of 20,000 x 20,000 pixels (1.2 GB of pixels), with no pixels:
# refused before the library sets out to load them.
printf 'P6\n20000 20000\n255\n' >"$t/huge.ppm"
# BITMAPINFOHEADER: 20,000 (0x4e20) wide and high, 24 bits a pixel, uncompressed.
{ printf 'BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x20\x4e\0\0\x20\x4e\0\0\x01\0\x18\0'; head -c 24 /dev/zero; } \
  >"$t/huge.bmp"
# A TGA header of 28,672 x 28,014 pixels with 24 bytes of them: the library loads it
# as if whole, in a block far smaller than the pixels it claims.
{ printf '\0\0\2\0\0\0\0\0\0\3\0\3\0\160\156\155\30\0'; head -c 24 /dev/zero; } >"$t/claims.tga"
# A 6 x 4 PNG whose last image data chunk claims four bytes more than the file has:
# the image library's PNG reading loops for ever on it, so the load gives up after
# its 30 seconds.
base64 -d >"$t/endless.png" <<'PNG' || fail "could not write the PNG"
iVBORw0KGgoAAAANSUhEUgAAAAYAAAAEBAMAAABfKlNwAAAABGdBTUEAALGPC/xhBQAAACBjSFJN
AAB6JgAAgIQAAPoAAACA6AAAdTAAAOpgAAA6mAAAF3CculE8AAAAD1BMVEX/AACqAFVVAKoAAP//
//+bBLeIAAAAAWJLR0QEj2jZUQAAAHR0SU1FB+oMFQ0IMUjjwYkAAAAWSURBVAjXY2AAAkFBQQYl
JSUGYwAAAElFTkSuQmCC
PNG
# A well-formed X pixmap: the image library's reader of these crashes on any of them.
printf '/* XPM */\nstatic char *x[] = {\n"2 2 2 1",\n"a c #FF0000",\n"b c #0000FF",\n"ab",\n"ba"};\n' >"$t/tiles.xpm"

# name | status | standard error | arguments
rows=(
  "cartridge one byte too large|1|$t/big.bin is not a valid Vectrex cartridge.
It's larger that 32768 bytes.|$t/big.bin"
  "cartridge that is a directory|1|$t/cartridges is not a valid Vectrex cartridge.
It's a directory.|$t/cartridges"
  "cartridge that is a device|1|/dev/zero is not a valid Vectrex cartridge.
It's a device.|/dev/zero"
  "system ROM that is a directory|1|$t/cartridges is not a valid Vectrex BIOS.
It's a directory.|-b $t/cartridges"
  "system ROM that is a named pipe|1|$t/pipe.bin is not a valid Vectrex BIOS.
It's a named pipe.|-b $t/pipe.bin"
  "overlay that is a named pipe|1|Can't load overlay ($t/pipe.bin).
It's a named pipe.|-o $t/pipe.bin"
  "overlay that is a directory|1|Can't load overlay ($t/cartridges).
It's a directory.|-o $t/cartridges"
  "overlay BMP of 20,000 x 20,000 pixels|1|Can't load overlay ($t/huge.bmp).
It needs more than 256 MB of memory.|-o $t/huge.bmp"
  "overlay PPM of 20,000 x 20,000 pixels|1|Can't load overlay ($t/huge.ppm).
It needs more than 256 MB of memory.|-o $t/huge.ppm"
  "system ROM of no bytes|1|$t/empty.rom is not a valid Vectrex BIOS.
It's smaller than 8192 bytes.|-b $t/empty.rom"
  "overlay PNG cut in half|1|Can't load overlay ($t/cut.png).|-o $t/cut.png"
  "overlay of random bytes named .png|1|Can't load overlay ($t/noise.png).|-o $t/noise.png"
  "overlay PPM with its pixels cut short|1|Can't load overlay ($t/short.ppm).|-o $t/short.ppm"
  "overlay TGA that claims 2.4 GB of pixels|1|Can't load overlay ($t/claims.tga).
It needs more than 256 MB of memory.|-o $t/claims.tga"
  "overlay PNG the image library reads for ever|1|Can't load overlay ($t/endless.png).
It took longer than 30 seconds.|-o $t/endless.png"
  "overlay X pixmap|1|Can't load overlay ($t/tiles.xpm).|-o $t/tiles.xpm"
  "window one pixel wider than SDL allows|1|Video mode set failed: Window is too large.|-x 16385 -y 100"
  "window of the largest width, height derived|1|Video mode set failed: Window is too large.|-x 2147483647"
  "window of the largest width and height|1|Video mode set failed: Window is too large.|-x 2147483647 -y 2147483647"
)

for row in "${rows[@]}"; do
  IFS='|' read -r -d '' name status message args <<<"$row" || true
  args=${args%$'\n'}
  # shellcheck disable=SC2086 # the arguments are words without spaces
  e2e_start "$bin/quenrix" $args
  e2e_stop
  e2e_expect "$name: status" "$status" "$E2E_STATUS"
  e2e_expect "$name: standard error" "$message" "$(e2e_stderr)"
done
echo "bad input: ${#rows[@]} cases ok"
