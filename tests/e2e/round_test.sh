#!/usr/bin/env bash
# A whole round as the operator plays it: score on several tiles, export the record through
# the menu and read it on the desktop, reset, close through the window manager and answer
# No, and leave through the menu with Yes.
source "$(dirname "$0")/lib.sh" "$@"

command -v wmctrl >/dev/null || e2e_fail "wmctrl is missing (run scripts/setup)"
command -v iconv >/dev/null || e2e_fail "iconv is missing"

e2e_start_board
e2e_geometry "$E2E_WINDOW"
[[ $E2E_W -ge 1200 && $E2E_H -ge 700 ]] || e2e_fail "board is only ${E2E_W}x$E2E_H"

alive() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

# Scores: tile 1 +3, tile 2 -2, tile 7 +1; a right press on tile 4 counts (+1) and its release
# opens the menu, which Escape closes.
for _ in 1 2 3; do e2e_press 1 right; done
e2e_press 2 left; e2e_press 2 left
e2e_press 7 right
e2e_press 4 right 3
e2e_menu_open || e2e_fail "no menu after a right click on a tile"
e2e_keys Escape
e2e_menu_gone || e2e_fail "Escape left the menu open"

# The open menu, for the eye.
e2e_click $((E2E_X + 1500)) $((E2E_Y + 800)) 3
e2e_menu_open || e2e_fail "no menu after a right click on the background"
e2e_wait_drawn 2
e2e_screenshot "$E2E_BUILD_DIR/e2e-menu.png" >/dev/null
e2e_keys Escape
e2e_menu_gone || e2e_fail "Escape left the menu open"

e2e_pick 3                       # 保存导出得分
e2e_answer "岚朔记分牌" Return   # 得分记录已成功保存到电脑桌面。
e2e_check_record 3 -2 0 1 0 0 1 0 0 0
e2e_log "record exported and checked"

e2e_pick 2                       # 初始化得分
e2e_answer "提示" Return         # Yes
e2e_press 5 right

# Closing through the window manager, by its close request and by its keyboard command, asks;
# No keeps the board and its scores: a record exported after each No holds them.
for how in request keyboard; do
  e2e_wait_next_record_second
  if [[ $how == request ]]; then
    wmctrl -c "$E2E_BOARD_TITLE" || e2e_fail "wmctrl could not ask the board to close"
  else
    xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
    e2e_keys alt+F4
  fi
  e2e_answer "提示" Escape       # No
  e2e_caught_up "$E2E_WINDOW"
  alive || e2e_fail "the program ended after No ($how)"
  e2e_wait_window "$E2E_BOARD_TITLE" 5 >/dev/null || e2e_fail "the board is gone after No ($how)"
  e2e_pick 3
  e2e_answer "岚朔记分牌" Return
  e2e_check_record 0 0 0 0 1 0 0 0 0 0
done
[[ $(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' | wc -l) -eq 3 ]] ||
  e2e_fail "expected three records on the desktop"
e2e_log "reset and close-with-No checked"

e2e_pick 4                       # 退出软件
e2e_answer "提示" Return         # Yes
e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "the program did not end after Yes"
e2e_pass
