# Relative paths in the settings count from the folder the program was started in, also after
# the restart that a save makes: a board started from a folder holding rel-bg.jpg shows that
# picture before and after the save. The board's taskbar text is the application title while
# its caption keeps the version.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start_display
e2e_prepare_folders
run="$E2E_TMP/运行 目录"
mkdir -p "$run"
/usr/bin/convert -size 320x200 xc:'#1060d0' "$run/rel-bg.jpg"
LC_ALL=C sed -i 's|^beijing_pic=.*\r$|beijing_pic=rel-bg.jpg\r|' "$E2E_PROG_DIR/opt/opt.ini"
grep -q $'^beijing_pic=rel-bg.jpg\r$' "$E2E_PROG_DIR/opt/opt.ini" || e2e_fail "could not set beijing_pic"
# The program's own folder holds no rel-bg.jpg: there the fallback, 背景.jpg, would show.
[[ ! -e $E2E_PROG_DIR/rel-bg.jpg ]] || e2e_fail "rel-bg.jpg lies in the program folder"

e2e_start_program "$run"
e2e_wait_board
old_pid=$E2E_APP_PID

# The taskbar text and the caption.
[[ $(xprop -id "$E2E_WINDOW" _NET_WM_ICON_NAME) == *'= "岚朔记分牌"' ]] ||
  e2e_fail "taskbar text: $(xprop -id "$E2E_WINDOW" _NET_WM_ICON_NAME)"
[[ $(xprop -id "$E2E_WINDOW" _NET_WM_NAME) == *'= "岚朔记分牌V1.1"' ]] ||
  e2e_fail "caption: $(xprop -id "$E2E_WINDOW" _NET_WM_NAME)"

# Whether the background right of the tile grid shows rel-bg.jpg's blue.
shows_relative_background() {
  local r g b
  e2e_screenshot >/dev/null
  e2e_geometry "$E2E_WINDOW"
  read -r r g b <<<"$(e2e_pixel "$E2E_SHOT" $(( E2E_X + 1500 )) $(( E2E_Y + 800 )))"
  e2e_log "background at 1500,800: $r $g $b"
  (( r < 60 && g > 60 && g < 140 && b > 170 ))
}
[[ $(readlink "/proc/$old_pid/cwd") == "$run" ]] || e2e_fail "the program does not run in $run"
shows_relative_background || e2e_fail "the board started from $run does not show its rel-bg.jpg"

# Save the unchanged settings: the first Tab in the dialog reaches 保存设置.
e2e_open_settings $(( E2E_X + 1500 )) $(( E2E_Y + 800 )) >/dev/null
e2e_keys Tab space
e2e_wait_window "岚朔记分牌" 10 >/dev/null || { e2e_screenshot >/dev/null; e2e_fail "no message after saving"; }
e2e_keys Return
e2e_wait_exit "$old_pid" 15 || { e2e_screenshot >/dev/null; e2e_fail "the old instance did not end"; }
new_pid=$(e2e_new_instance "$old_pid")
e2e_wait_board
grep -q $'^beijing_pic=rel-bg.jpg\r$' "$E2E_PROG_DIR/opt/opt.ini" || e2e_fail "the save changed beijing_pic"
shows_relative_background || e2e_fail "after the restart the board does not show $run/rel-bg.jpg"
[[ $(readlink "/proc/$new_pid/cwd") == "$run" ]] ||
  e2e_fail "the new instance runs in $(readlink "/proc/$new_pid/cwd"), not in $run"
[[ $(xprop -id "$E2E_WINDOW" _NET_WM_ICON_NAME) == *'= "岚朔记分牌"' ]] ||
  e2e_fail "taskbar text after the restart: $(xprop -id "$E2E_WINDOW" _NET_WM_ICON_NAME)"
e2e_pass
