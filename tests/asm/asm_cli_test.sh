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

"$asm" "$dir/good.asm" -o "$dir/x.bin" --base 0xE000 2>"$dir/err"
check "a missing --size is a usage error" test $? -eq 1
check "the usage text is printed" grep -q '^usage: quenrix-asm' "$dir/err"
"$asm" "$dir/good.asm" -o "$dir/x.bin" --base 0xF000 --size 0x2000 --fill 0 2>"$dir/err"
check "an image beyond 0xFFFF is refused" test $? -eq 1
"$asm" "$dir/missing.asm" -o "$dir/x.bin" --base 0 --size 16 --fill 0 2>"$dir/err"
check "an unreadable source exits 1" test $? -eq 1
check "and says which file" grep -q "missing.asm: cannot read the source file" "$dir/err"
check "no image after any of these" test ! -e "$dir/x.bin"

"$asm" "$dir/good.asm" -o "$dir/nodir/x.bin" --base 0xE000 --size 8192 --fill 0 2>"$dir/err"
check "an unwritable output exits 1" test $? -eq 1
check "and names it" grep -q "cannot write $dir/nodir/x.bin" "$dir/err"

[ $failures -eq 0 ]
