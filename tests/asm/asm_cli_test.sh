#!/usr/bin/env bash
# quenrix-asm as the build runs it: every output on success; on failure status 1, the
# errors on standard error and no file written or left behind.
set -u
asm=$1
root=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
check() {  # check <what> <condition...>
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

cat >"$dir/good.asm" <<'ASM'
        ORG $E000
reset   LDA #1
        BRA reset
        ORG $FFFE
        FDB reset
ASM
"$asm" "$dir/good.asm" -o "$dir/good.bin" --base 0xE000 --size 8192 --fill '$FF' \
    -l "$dir/good.lst" -s "$dir/good.sym" --cpp "$dir/good.cpp" --name builtin_rom 2>"$dir/err"
status=$?
check "a good source exits 0" test $status -eq 0
check "the image has the stated size" test "$(stat -c %s "$dir/good.bin")" -eq 8192
check "the image starts with the code" test "$(od -An -tx1 -N4 "$dir/good.bin" | tr -d ' ')" = 860120fc
check "the fill byte fills the gap" test "$(od -An -tx1 -j4 -N1 "$dir/good.bin" | tr -d ' ')" = ff
check "the reset vector ends the image" test "$(od -An -tx1 -j8190 -N2 "$dir/good.bin" | tr -d ' ')" = e000
check "the listing shows address, bytes and line" grep -q '^E000  86 01 .*reset   LDA #1' "$dir/good.lst"
check "the symbol table lists reset" grep -qx 'reset \$E000' "$dir/good.sym"
check "the C++ image includes the ROM header" grep -q '#include "data/builtin_rom.h"' "$dir/good.cpp"
check "the C++ image compiles against the ROM header" \
    g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I "$root" "$dir/good.cpp"
check "nothing on standard error" test ! -s "$dir/err"

"$asm" "$dir/good.asm" -o "$dir/cart.bin" --base 0xE000 --size 0x2000 --fill 0 --cpp "$dir/cart.cpp" --name cart_image
check "another array name compiles on its own" g++ -std=c++20 -Wall -Wextra -Werror -c -o "$dir/cart.o" "$dir/cart.cpp"
check "and is visible to other files" sh -c "nm '$dir/cart.o' | grep -q ' R cart_image'"

mkdir -p "$dir/parts dir"
printf 'K       EQU 3\n' >"$dir/parts dir/k.inc"
printf '        ORG 0\n        INCLUDE "parts dir/k.inc"\n        FCB K\n' >"$dir/dep.asm"
"$asm" "$dir/dep.asm" -o "$dir/dep.bin" --base 0 --size 1 --fill 0 --depfile "$dir/dep.d"
check "the depfile names the image, the source and its INCLUDE" \
    test "$(cat "$dir/dep.d")" = "$dir/dep.bin: $dir/dep.asm $dir/parts\\ dir/k.inc"

cat >"$dir/bad.asm" <<'ASM'
        ORG $E000
        LDA #1000
        NOP
        JMP nowhere
ASM
echo old >"$dir/bad.bin"
"$asm" "$dir/bad.asm" -o "$dir/bad.bin" --base 0xE000 --size 8192 --fill 0 -l "$dir/bad.lst" \
    --depfile "$dir/bad.d" 2>"$dir/err"
status=$?
check "a bad source exits 1" test $status -eq 1
check "every error on standard error as file:line: message" \
    test "$(cat "$dir/err")" = "$dir/bad.asm:2: value 1000 does not fit in 8 bits
$dir/bad.asm:4: undefined symbol 'nowhere'"
check "the old image is left as it was" test "$(cat "$dir/bad.bin")" = old
check "no listing is written" test ! -e "$dir/bad.lst"
check "no depfile is written" test ! -e "$dir/bad.d"
check "no temporary file is left" test -z "$(find "$dir" -name '*.tmp.*')"

"$asm" "$dir/good.asm" -o "$dir/x.bin" --bogus 2>"$dir/err"
check "an unknown option is a usage error" test $? -eq 1
check "the usage text is printed" grep -q '^usage: quenrix-asm' "$dir/err"
"$asm" "$dir/good.asm" -o "$dir/x.bin" --base 0xF000 --size 0x2000 --fill 0 2>"$dir/err"
check "an image beyond 0xFFFF is refused" test $? -eq 1
"$asm" "$dir/missing.asm" -o "$dir/x.bin" --base 0 --size 16 --fill 0 2>"$dir/err"
check "an unreadable source exits 1" test $? -eq 1
check "and says which file" grep -q "missing.asm: cannot read the source file" "$dir/err"
check "no image after any of these" test ! -e "$dir/x.bin"

# Without --size the image runs from the lowest ORG (or --base) to the last byte written.
printf '        ORG $C000\n        FCB 1\n        ORG $C010\n        FCB 2\n        ORG $C004\n        RMB 4\n' >"$dir/sized.asm"
"$asm" "$dir/sized.asm" -o "$dir/sized.bin" --fill 0xEE
check "no --size: lowest ORG to the last byte written" test "$(od -An -tx1 "$dir/sized.bin" | tr -d ' \n')" = \
    "01eeeeeeeeeeeeeeeeeeeeeeeeeeeeee02"
"$asm" "$dir/sized.asm" -o "$dir/based.bin" --base 0xBFFE
check "no --size with --base: from the base, the fill 0 by default" \
    test "$(od -An -tx1 -N3 "$dir/based.bin" | tr -d ' ')" = 000001
check "and up to the last byte written" test "$(stat -c %s "$dir/based.bin")" -eq 19
"$asm" "$dir/sized.asm" -o "$dir/below.bin" --base 0xC001 2>"$dir/err"
check "code below --base is an error" grep -q "sized.asm:2: code at \$C000 outside the image \$C001-\$FFFF" "$dir/err"

# Symbols without case for sources written that way.
printf '        ORG 0\nLoop    BRA LOOP\n' >"$dir/case.asm"
"$asm" "$dir/case.asm" -o "$dir/case.bin" 2>"$dir/err"
check "symbols have case by default" grep -q "undefined symbol 'LOOP'" "$dir/err"
"$asm" "$dir/case.asm" -o "$dir/case.bin" -i -s "$dir/case.sym"
check "-i: symbols without case" test "$(od -An -tx1 "$dir/case.bin" | tr -d ' ')" = 20fe
check "-i: the symbol table in capitals" grep -qx 'LOOP \$0000' "$dir/case.sym"

# Outputs through links and to devices.
printf '        ORG $E000\nreset   LDA #1\n        BRA reset\n' >"$dir/four.asm"
ln -s real.bin "$dir/link.bin"
"$asm" "$dir/four.asm" -o "$dir/link.bin" --base 0xE000 --size 16
check "a link is written through" test "$(stat -c %s "$dir/real.bin")" -eq 16
check "and stays a link" test -L "$dir/link.bin"
check "the image on standard output" \
    test "$("$asm" "$dir/four.asm" -o /dev/stdout | od -An -tx1 | tr -d ' ')" = 860120fc
mkfifo "$dir/fifo"
( timeout 60 cat "$dir/fifo" >"$dir/from_fifo" ) &
"$asm" "$dir/four.asm" -o "$dir/fifo"
wait
check "a FIFO is written, not replaced" test -p "$dir/fifo"
check "with the image" test "$(od -An -tx1 "$dir/from_fifo" | tr -d ' ')" = 860120fc

# Sources that are no regular files end with a message instead of a hang or a crash.
mkdir -p "$dir/folder.asm"
"$asm" "$dir/folder.asm" -o "$dir/x.bin" 2>"$dir/err"
check "a directory as the source exits 1" test $? -eq 1
check "and says so" grep -q "folder.asm: cannot read the source file: it is a directory" "$dir/err"
for inc in /dev/zero "$dir/fifo" "$dir/folder.asm"; do
    printf '        INCLUDE "%s"\n' "$inc" >"$dir/inc.asm"
    timeout 20 "$asm" "$dir/inc.asm" -o "$dir/x.bin" 2>"$dir/err"
    check "INCLUDE $inc exits 1" test $? -eq 1
    check "INCLUDE $inc gives one message" test "$(wc -l <"$dir/err")" -eq 1
done
check "a device is not a regular file" grep -q "cannot read include file '/dev/zero': it is not a regular file" \
    <(printf '        INCLUDE "/dev/zero"\n' >"$dir/inc.asm"; "$asm" "$dir/inc.asm" -o "$dir/x.bin" 2>&1)
rm -f "$dir/x.bin"

"$asm" "$dir/good.asm" -o "$dir/nodir/x.bin" --base 0xE000 --size 8192 --fill 0 2>"$dir/err"
check "an unwritable output exits 1" test $? -eq 1
check "and names it" grep -q "cannot write $dir/nodir/x.bin" "$dir/err"

[ $failures -eq 0 ]
