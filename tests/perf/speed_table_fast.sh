#!/usr/bin/env bash
# The speed table for the build that scripts/build-fast makes, in its own folder: the
# core laid out from a profile of its runs on the built-in ROM and the test cartridges.
#   speed_table_fast.sh BUILD_DIR CARTS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1/fast
QUENRIX_FAST_DIR=$dir "$here/../../scripts/build-fast" >/dev/null
exec bash "$here/speed_table.sh" "$dir/tools/headless/quenrix-headless" "$2"
