#!/bin/bash
# dis_round_trip.sh DIS ASM BUILD_DIR CARTS_DIR: every .bin image under BUILD_DIR and
# CARTS_DIR (when there) disassembled at address 0, 8 KB images also at $E000 as the
# system ROM sits, then reassembled: the bytes must come back unchanged.
set -u
dis=$1 asm=$2 build=$3 carts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 checked=0

check() {  # image base
    local image=$1 base=$2 size
    size=$(stat -c %s "$image")
    if ! "$dis" "$image" --base "$base" -o "$work/x.asm" 2>"$work/err"; then
        echo "FAIL $image at $base: quenrix-dis: $(cat "$work/err")"
        failed=$((failed + 1))
        return
    fi
    if ! "$asm" "$work/x.asm" -o "$work/x.bin" --base "$base" --size "$size" 2>"$work/err"; then
        echo "FAIL $image at $base: quenrix-asm: $(head -3 "$work/err")"
        failed=$((failed + 1))
    elif ! cmp -s "$image" "$work/x.bin"; then
        echo "FAIL $image at $base: $(cmp "$image" "$work/x.bin")"
        failed=$((failed + 1))
    fi
    checked=$((checked + 1))
}

images=$(find "$build" -name '*.bin' -size -33k -not -path '*/CMakeFiles/*'; \
         [ -d "$carts" ] && find "$carts" -name '*.bin')
for image in $images; do
    [ -s "$image" ] || continue
    size=$(stat -c %s "$image")
    [ "$size" -le 32768 ] && check "$image" 0
    [ "$size" -eq 8192 ] && check "$image" 0xE000
done
echo "$checked disassemblies checked, $failed failed"
[ "$checked" -gt 0 ] && [ "$failed" -eq 0 ]
