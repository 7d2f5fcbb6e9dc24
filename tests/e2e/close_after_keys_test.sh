#!/usr/bin/env bash
# A window manager's close always closes, also when it comes right after key presses: the
# console 0.4 s after F8 and "3 Up Up" typed in it, and 0.4 s after the settings dialog it
# opened was closed; the settings dialog 0.6 s after a letter and Escape; the board 0.4 s after
# keys, which asks its question. Each close is sent as the window manager's own (wmctrl's
# request, and its Alt+F4), under matchbox with its title bar and under openbox.
# Each window manager runs in a child of this script with a display of its own.
source "$(dirname "$0")/lib.sh" "$@"

if [[ -z ${E2E_WM:-} ]]; then
  command -v openbox >/dev/null || e2e_fail "openbox is missing (run scripts/setup)"
  command -v wmctrl >/dev/null || e2e_fail "wmctrl is missing (run scripts/setup)"
  failed=()
  for wm in "matchbox-window-manager -use_titlebar yes" openbox; do
    E2E_WM=$wm bash "$0" "$E2E_APP_DIR" "$E2E_BUILD_DIR" || failed+=("$wm")
  done
  ((${#failed[@]} == 0)) || e2e_fail "failed under: ${failed[*]}"
  e2e_pass
fi

E2E_NAME="$E2E_NAME[${E2E_WM%% *}]"
CONSOLE_TITLE="岚朔记分牌 操作台"
read -r -a wm <<<"$E2E_WM"
e2e_start_display "${wm[@]}"
e2e_start_accessibility
e2e_prepare_folders
e2e_start_program
e2e_wait_board

# Closes window W as the window manager does: by its close request or by its Alt+F4.
wm_close() { # W wmctrl|alt+F4
  if [[ $2 == wmctrl ]]; then wmctrl -i -c "$1"; else xdotool key alt+F4; fi
}
# Whether the window titled TITLE is gone within 2 s of its close.
closed() { e2e_wait_window_gone "$1" 2; }
focus_board() {
  xdotool windowactivate "$E2E_WINDOW" 2>/dev/null || true
  e2e_wait_focus "$E2E_WINDOW" 5 || e2e_fail "the board never took the keyboard"
}
open_console() {
  focus_board
  e2e_keys F8
  CONSOLE=$(e2e_wait_window "$CONSOLE_TITLE" 10) || e2e_fail "F8 opened no console"
  e2e_wait_focus "$CONSOLE" 5 || e2e_fail "the console never took the keyboard"
}

# The console, 0.4 s after the keys typed in it.
for how in wmctrl alt+F4 wmctrl alt+F4; do
  open_console
  xdotool key 3 Up Up
  sleep 0.4
  wm_close "$CONSOLE" "$how"
  closed "$CONSOLE_TITLE" || e2e_fail "the console stayed after its close ($how) 0.4 s after 3 Up Up"
  e2e_wait_drawn
done
e2e_log "console: closed each time"

# The settings dialog, 0.6 s after a letter and Escape (Escape itself closes nothing).
for how in wmctrl alt+F4 wmctrl; do
  focus_board
  dialog=$(e2e_open_settings $((E2E_X + 1500)) $((E2E_Y + 800)))
  e2e_wait_focus "$dialog" 5 || e2e_fail "the dialog never took the keyboard"
  xdotool key a Escape
  sleep 0.6
  xwininfo -id "$dialog" | grep -q IsViewable || e2e_fail "Escape closed the dialog"
  wm_close "$dialog" "$how"
  closed "设置" || e2e_fail "the dialog stayed after its close ($how) 0.6 s after a letter and Escape"
  e2e_wait_drawn
done
e2e_log "dialog: closed each time"

# The console 0.4 s after the dialog it opened was closed.
open_console
e2e_geometry_settled "$CONSOLE"
# 设置 in the console, found by its caption.
e2e_click_control "$CONSOLE_TITLE" "push button" "设置"
dialog=$(e2e_wait_window "设置" 10) || e2e_fail "设置 in the console opened no dialog"
e2e_wait_drawn
wm_close "$dialog" wmctrl
closed "设置" || e2e_fail "the dialog opened from the console stayed after its close"
sleep 0.4
wm_close "$CONSOLE" wmctrl
closed "$CONSOLE_TITLE" || e2e_fail "the console stayed after its close 0.4 s after the dialog's"
e2e_wait_drawn
e2e_log "console after the dialog: closed"

# The board, 0.4 s after keys: its question comes; No keeps it, Yes ends the program.
focus_board
xdotool key 3 Up Up
sleep 0.4
wm_close "$E2E_WINDOW" wmctrl
e2e_answer "提示" Escape 5
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "No to the question ended the program"
focus_board
xdotool key 2 Up
sleep 0.4
wm_close "$E2E_WINDOW" alt+F4
e2e_answer "提示" Return 5
e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "Yes to the question left the program running"
e2e_pass
