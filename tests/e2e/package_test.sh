# The portable folder: CPack packs it; unpacked into a folder whose path has a blank and
# Chinese characters, it holds the program with its data and icon, and starts and draws the
# board there: run directly, and through the desktop entries that install-desktop-entry
# writes for the folder's place (again after moving the folder), each time in its own folder.
# `cmake --install` lays out the same folder with its entry written for the prefix.
source "$(dirname "$0")/lib.sh" "$@"

command -v cpack >/dev/null || e2e_fail "cpack is missing"
command -v gio >/dev/null || e2e_fail "gio is missing (run scripts/setup)"
[[ -f $E2E_BUILD_DIR/CPackConfig.cmake ]] || e2e_fail "no CPackConfig.cmake in $E2E_BUILD_DIR"

cpack -G TGZ --config "$E2E_BUILD_DIR/CPackConfig.cmake" -B "$E2E_TMP/pack" >"$E2E_TMP/cpack.log" 2>&1 ||
  { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
archives=("$E2E_TMP"/pack/scoreboard-*.tar.gz)
[[ ${#archives[@]} -eq 1 && -f ${archives[0]} ]] || e2e_fail "cpack made no single archive: ${archives[*]}"
e2e_log "archive: $(basename "${archives[0]}"), $(stat -c %s "${archives[0]}") bytes"

unpacked="$E2E_TMP/解压 到这里"
mkdir -p "$unpacked"
tar -xzf "${archives[0]}" -C "$unpacked"
tops=("$unpacked"/*)
[[ ${#tops[@]} -eq 1 && -d ${tops[0]} ]] || e2e_fail "the archive should hold one folder: ${tops[*]}"
folder=${tops[0]}

failures=()
expect() { local what=$1; shift; "$@" || failures+=("$what"); }
expect "executable program" test -x "$folder/scoreboard"
for f in opt/opt.ini opt/dm.txt pic/背景.jpg pic/01.png yx/加分.wav yx/减分.wav; do
  expect "$f as in the program folder" cmp -s "$folder/$f" "$E2E_APP_DIR/$f"
done
for f in scoreboard.png README.txt; do
  expect "$f in the folder" test -s "$folder/$f"
done
expect "install-desktop-entry executable" test -x "$folder/install-desktop-entry"
for d in "$folder" "$folder/opt"; do
  expect "$d writable by its owner" test "$(( 0$(stat -c %a "$d") & 0200 ))" -ne 0
done
expect "opt.ini writable by its owner" test "$(( 0$(stat -c %a "$folder/opt/opt.ini") & 0200 ))" -ne 0
expect "icon 128 x 128 with alpha, 8 bits a channel" \
  test "$(/usr/bin/identify -format '%w %h %[channels] %z' "$folder/scoreboard.png")" = "128 128 srgba 8"
# No file of the archive names the place where CPack staged it.
expect "no staging path in the archive" test -z "$(grep -rl _CPack_Packages "$folder" || true)"

# cmake --install: the same folder, with the entry beside the program naming the prefix.
prefix="$E2E_TMP/安装 目录/记分牌"
cmake --install "$E2E_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }
for f in scoreboard opt/opt.ini opt/dm.txt pic/背景.jpg pic/01.png yx/加分.wav yx/减分.wav \
         scoreboard.png README.txt install-desktop-entry; do
  expect "$f installed" test -e "$prefix/$f"
done
expect "installed entry names the prefix" grep -qxF "Path=$prefix" "$prefix/scoreboard.desktop"
if command -v desktop-file-validate >/dev/null; then
  expect "valid installed entry" desktop-file-validate "$prefix/scoreboard.desktop"
fi

e2e_start_display
e2e_prepare_folders
E2E_PROG_DIR=$folder
export HOME=$E2E_HOME XDG_CONFIG_HOME=$E2E_HOME/.config XDG_DATA_HOME=$E2E_HOME/.local/share
export XDG_RUNTIME_DIR=$E2E_TMP/runtime QT_QPA_PLATFORM=xcb

# The board is drawn: tile 1 covers its place, the background shows beside the grid. The
# shipped settings lay the board out over the screen; the places looked at hold on the
# designed grid too: inside tile 1 on both, and the strip along the right edge.
check_board() {
  local how=$1 shot=$E2E_TMP/$1.png expected=$E2E_TMP/expected.png
  e2e_geometry "$E2E_WINDOW"
  e2e_wait_drawn
  e2e_screenshot "$shot" >/dev/null
  /usr/bin/convert -size "${E2E_SCREEN_W}x${E2E_SCREEN_H}" xc:black \
    \( "$folder/pic/背景.jpg" -resize "${E2E_W}x${E2E_H}!" \) -geometry "+$E2E_X+$E2E_Y" -composite "$expected"
  local tile beside
  tile=$(e2e_differing_pixels "$shot" "$expected" "120x180+$(( E2E_X + 120 ))+$(( E2E_Y + 170 ))" 8)
  beside=$(e2e_differing_pixels "$shot" "$expected" "30x500+$(( E2E_X + E2E_W - 36 ))+$(( E2E_Y + 150 ))" 8)
  expect "$how: tile 1 drawn ($tile of 21600 pixels differ from the background)" test "$tile" -ge 19000
  expect "$how: background beside the grid ($beside of 15000 pixels differ)" test "$beside" -le 300
}
# The program behind the board window runs in the folder; then it is ended.
check_folder_and_end() {
  local how=$1 pid
  pid=$(xdotool getwindowpid "$E2E_WINDOW")
  expect "$how: runs in its folder (it runs in $(readlink "/proc/$pid/cwd"))" \
    test "$(readlink "/proc/$pid/cwd")" = "$folder"
  kill "$pid"
  e2e_wait_exit "$pid" 10 || kill -KILL "$pid"
  e2e_wait_window_gone "$E2E_BOARD_TITLE" 10 || e2e_fail "$how: the board did not close"
}

# 1. Started by hand in the folder.
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "unpacked program: no board window"
check_board unpacked
cp "$E2E_TMP/unpacked.png" "$E2E_BUILD_DIR/e2e-package.png"
e2e_log "screenshot: $E2E_BUILD_DIR/e2e-package.png"
check_folder_and_end unpacked

# 2. Given its entries where it was unpacked: the one beside the program starts it there.
"$folder/install-desktop-entry" --desktop >"$E2E_TMP/entry.log" 2>&1 ||
  { cat "$E2E_TMP/entry.log" >&2; e2e_fail "install-desktop-entry failed"; }
menu_entry=$XDG_DATA_HOME/applications/scoreboard.desktop
for entry in "$folder/scoreboard.desktop" "$menu_entry" "$E2E_DESKTOP/scoreboard.desktop"; do
  expect "entry $entry written" test -f "$entry"
  if command -v desktop-file-validate >/dev/null; then
    expect "valid entry $entry" desktop-file-validate "$entry"
  fi
done
expect "desktop icon executable" test -x "$E2E_DESKTOP/scoreboard.desktop"
(cd / && exec timeout 30 gio launch "$folder/scoreboard.desktop") >>"$E2E_TMP/program.log" 2>&1 ||
  e2e_fail "gio could not launch $folder/scoreboard.desktop"
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "folder entry: no board window"
check_board "folder entry"
check_folder_and_end "folder entry"

# 3. Moved elsewhere and given its entries again: the menu entry starts it at the new place.
moved="$E2E_TMP/搬到 别处"
mkdir -p "$moved"
mv "$folder" "$moved/"
folder=$moved/$(basename "$folder")
E2E_PROG_DIR=$folder
"$folder/install-desktop-entry" >"$E2E_TMP/entry.log" 2>&1 ||
  { cat "$E2E_TMP/entry.log" >&2; e2e_fail "install-desktop-entry failed after the move"; }
expect "menu entry names the new place" grep -qxF "Path=$folder" "$menu_entry"
(cd / && exec timeout 30 gio launch "$menu_entry") >>"$E2E_TMP/program.log" 2>&1 ||
  e2e_fail "gio could not launch $menu_entry"
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "menu entry: no board window"
check_board "menu entry"
check_folder_and_end "menu entry"

"$folder/install-desktop-entry" --remove >/dev/null
expect "entries removed" test ! -e "$menu_entry" -a ! -e "$E2E_DESKTOP/scoreboard.desktop"

if (( ${#failures[@]} > 0 )); then
  printf '  not as expected: %s\n' "${failures[@]}" >&2
  e2e_fail "${#failures[@]} checks of the package failed"
fi
e2e_pass
