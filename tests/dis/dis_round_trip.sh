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
    # A copy, in case a test running beside this one rewrites the image.
    cp "$image" "$work/in.bin"
    size=$(stat -c %s "$work/in.bin")
    if ! "$dis" "$work/in.bin" --base "$base" -o "$work/x.asm" 2>"$work/err"; then
        echo "FAIL $image at $base: quenrix-dis: $(cat "$work/err")"
        failed=$((failed + 1))
        return
    fi
    if ! "$asm" "$work/x.asm" -o "$work/x.bin" --base "$base" --size "$size" 2>"$work/err"; then
        echo "FAIL $image at $base: quenrix-asm: $(head -3 "$work/err")"
        failed=$((failed + 1))
    elif ! cmp -s "$work/in.bin" "$work/x.bin"; then
        echo "FAIL $image at $base: $(cmp "$work/in.bin" "$work/x.bin")"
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
# Bad command lines: status 1, the usage and one message, no output file.
printf '\x12\x12' > "$work/two.bin"
bad() {  # message args...
    local message=$1
    shift
    rm -f "$work/out.asm"
    if "$dis" "$@" -o "$work/out.asm" 2>"$work/err"; then
        echo "FAIL quenrix-dis $*: status 0"
        failed=$((failed + 1))
    elif [ "$(tail -1 "$work/err")" != "quenrix-dis: $message" ] || ! grep -q '^usage: quenrix-dis' "$work/err" ||
         [ -e "$work/out.asm" ]; then
        echo "FAIL quenrix-dis $*: $(cat "$work/err")"
        failed=$((failed + 1))
    fi
}
bad "no image"
bad "unknown option --bogus" --bogus "$work/two.bin"
bad "can't read $work/none.bin" "$work/none.bin"
bad "bad --base value" "$work/two.bin" --base 0x10000
bad "bad --range, not FROM-TO" "$work/two.bin" --range 5-1
bad "--range lies outside the image" "$work/two.bin" --range 0-2
bad "$work/two.bin goes beyond \$FFFF at this --base" "$work/two.bin" --base 0xFFFF
bad "more than one image" "$work/two.bin" "$work/two.bin"

echo "$checked disassemblies checked, $failed failed"
[ "$checked" -gt 0 ] && [ "$failed" -eq 0 ]
