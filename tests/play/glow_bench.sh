# The glow's benchmark under a private Xvfb with Mesa's software renderer, as the
# window tests run it: one cartridge, or the built-in ROM's screen.
bin=$1 src=$2 bench=$3
shift 3
source "$src/tests/e2e/lib.sh"
e2e_init
"$bench" "$@" || fail "the benchmark failed"
