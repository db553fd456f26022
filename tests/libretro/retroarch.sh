# RetroArch itself runs the core under Xvfb with a shared cartridge (or, without the
# shared folder, the built-in ROM's own screen) and takes its own screenshot at the
# last frame: the picture must show the game's strokes.
retroarch=$1 core=$2 src=$3 carts=$4
source "$src/tests/e2e/lib.sh"
e2e_init

cart="$carts/vecpong.bin"
content=()
[ -f "$cart" ] && content=("$cart")

# Everything RetroArch writes stays in the test's folder.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME" "$E2E_TMP/system"
cat >"$E2E_TMP/retroarch.cfg" <<CFG
audio_driver = "null"
audio_enable = "false"
video_driver = "gl"
menu_driver = "null"
input_joypad_driver = "null"
config_save_on_exit = "false"
video_vsync = "false"
video_threaded = "false"
pause_nonactive = "false"
video_fullscreen = "false"
system_directory = "$E2E_TMP/system"
savestate_directory = "$E2E_TMP"
screenshot_directory = "$E2E_TMP"
CFG

shot="$E2E_TMP/shot.png"
e2e_start "$retroarch" --config="$E2E_TMP/retroarch.cfg" -L "$core" "${content[@]}" \
  --max-frames=240 --max-frames-ss --max-frames-ss-path="$shot"
e2e_stop 150
[ "$E2E_STATUS" = 0 ] || fail "retroarch ended with status $E2E_STATUS"
[ -s "$shot" ] || fail "retroarch wrote no screenshot"

# Lit pixels: the strokes of the menu or the court, and nothing over most of the screen.
lit=$(convert "$shot" -colorspace Gray -threshold 25% -format '%[fx:mean]' info:)
awk -v lit="$lit" 'BEGIN { exit !(lit > 0.002 && lit < 0.3) }' ||
  fail "the screenshot's lit share is $lit"
echo "retroarch screenshot: lit share $lit"
