#!/usr/bin/env bash
# The operator's console on two screens: one Xvfb with two X screens, a window manager on
# each. F8 puts the board full screen on the second screen and the console on the first; a
# round is played from the console alone, exported and read back; the boxes and the settings
# dialog come up on the console's screen; F8 brings the board back; 退出软件 and Yes end it.
source "$(dirname "$0")/lib.sh" "$@"

command -v iconv >/dev/null || e2e_fail "iconv is missing"
command -v wmctrl >/dev/null || e2e_fail "wmctrl is missing (run scripts/setup)"
E2E_CONSOLE_TITLE="岚朔记分牌 操作台"

# Xvfb with two screens, on a display number it picks itself, and matchbox on each screen.
start_two_screens() {
  e2e_start_xvfb 2
  local n=${DISPLAY#:} s
  for s in 0 1; do
    DISPLAY=:$n.$s e2e_spawn matchbox-window-manager -use_titlebar no >"$E2E_TMP/wm$s.log" 2>&1
  done
  for s in 0 1; do
    for _ in $(seq 100); do
      xprop -display ":$n.$s" -root _NET_WORKAREA 2>/dev/null | grep -q '= ' && continue 2
      sleep 0.1
    done
    e2e_fail "no window manager on screen $s"
  done
}

# Sends KEY to window W. A key that closes or moves W leaves its release without a window:
# xdotool gives up with the key still down, and the server would repeat it. It is released
# without a window then, and what the key did is checked afterwards.
key_to() { xdotool key --window "$1" "$2" 2>/dev/null || xdotool keyup "$2"; }

# The X screen of window W.
screen_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*(screen: \([0-9]*\)).*/\1/p'; }

# The viewable window titled exactly TITLE, waiting up to SECONDS (default 20); windows move
# to the other X screen by being made anew, so the id is looked up afresh each time.
window_titled() { # TITLE [SECONDS]
  local pattern w
  pattern=$(e2e_box_pattern "$1")
  for _ in $(seq $((${2:-20} * 10))); do
    for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true); do
      xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Waits until the window titled TITLE is on X screen S, full screen when asked. Sets WIN.
wait_on_screen() { # TITLE S [fullscreen]
  local geometry
  for _ in $(seq 100); do
    WIN=$(window_titled "$1" 1) || { sleep 0.1; continue; }
    if [[ $(screen_of "$WIN") == "$2" ]]; then
      [[ ${3:-} != fullscreen ]] && return 0
      geometry=$(xdotool getwindowgeometry "$WIN" | sed -n 's/ *Geometry: //p')
      xprop -id "$WIN" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN &&
        [[ $geometry == "${E2E_SCREEN_W}x$E2E_SCREEN_H" ]] && return 0
    fi
    sleep 0.1
  done
  e2e_fail "$1 is not on screen $2 ${3:-} (window ${WIN:-none} on screen $(screen_of "${WIN:-0}"))"
}

# The console's controls, found by what they show: the ROW-th (from 0) "−" or "+", and the
# six commands by their captions.
step() { # ROW(0-based) minus|plus
  if [[ $2 == minus ]]; then e2e_click_control "$E2E_CONSOLE_TITLE" "push button" "−" "$1"
  else e2e_click_control "$E2E_CONSOLE_TITLE" "push button" "+" "$1"; fi
}
command_button() { # CAPTION
  e2e_click_control "$E2E_CONSOLE_TITLE" "push button" "$1"
}

# Waits for a box titled TITLE, checks that it is on the console's screen, and presses KEY.
answer_on_console_screen() { # TITLE KEY
  local box
  box=$(window_titled "$1" 10) || {
    /usr/bin/import -display "$DISPLAY.0" -window root "$E2E_SHOT"
    e2e_fail "no box titled $1"
  }
  [[ $(screen_of "$box") == 0 ]] || e2e_fail "the box titled $1 is on screen $(screen_of "$box")"
  e2e_wait_focus "$box" || e2e_fail "the box titled $1 never took the keyboard"
  key_to "$box" "$2"
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  e2e_fail "the box titled $1 stayed open"
}

shot() { # NAME: both screens side by side
  /usr/bin/import -display "$DISPLAY.0" -window root "$E2E_TMP/s0.png"
  /usr/bin/import -display "$DISPLAY.1" -window root "$E2E_TMP/s1.png"
  /usr/bin/convert "$E2E_TMP/s0.png" "$E2E_TMP/s1.png" +append "$E2E_BUILD_DIR/$1"
  cp "$E2E_BUILD_DIR/$1" "$E2E_SHOT"
}

start_two_screens
e2e_start_accessibility
e2e_prepare_folders
e2e_start_program
wait_on_screen "$E2E_BOARD_TITLE" 0
BOARD=$WIN
e2e_wait_drawn

# F8 on the board: the console where the board was, the board full screen on the other screen.
key_to "$BOARD" F8
wait_on_screen "$E2E_CONSOLE_TITLE" 0
CONSOLE=$WIN
wait_on_screen "$E2E_BOARD_TITLE" 1 fullscreen
BOARD=$WIN
e2e_log "console on screen 0, board full screen on screen 1"
e2e_wait_drawn
e2e_geometry_settled "$CONSOLE"

# A round from the console alone: row 1 +3, row 2 −2, row 7 +1, an undo and a redo.
for _ in 1 2 3; do step 0 plus; done
step 1 minus; step 1 minus
step 6 plus
command_button 撤销          # row 7 back to 0
command_button 重做          # and +1 again
e2e_wait_drawn
shot e2e-console.png

command_button 保存导出得分
answer_on_console_screen "岚朔记分牌" Return
e2e_check_record 3 -2 0 0 0 0 1 0 0 0
e2e_log "record exported from the console and checked"

e2e_log "reset from the console"
command_button 初始化得分
answer_on_console_screen "提示" Return   # Yes
step 4 plus
e2e_wait_next_record_second
command_button 保存导出得分
answer_on_console_screen "岚朔记分牌" Return
e2e_check_record 0 0 0 0 1 0 0 0 0 0

# The settings dialog on the console's screen; its close button closes it unsaved.
e2e_log "the settings dialog"
command_button 设置
dialog=$(window_titled "设置" 10) || e2e_fail "no settings dialog"
[[ $(screen_of "$dialog") == 0 ]] || e2e_fail "the settings dialog is on screen $(screen_of "$dialog")"
e2e_wait_drawn
shot e2e-console-dialog.png
wmctrl -i -c "$dialog" || e2e_fail "wmctrl could not close the dialog"
for _ in $(seq 50); do xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable && e2e_fail "the dialog stayed open"

# The close question asked by the board, on the console's screen: No keeps everything.
e2e_log "the close question, answered No"
command_button 退出软件
answer_on_console_screen "提示" Escape   # No
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended after No"

# F8 on the console: the board back on the first screen, the console gone.
key_to "$CONSOLE" F8
wait_on_screen "$E2E_BOARD_TITLE" 0
BOARD=$WIN
for _ in $(seq 50); do window_titled "$E2E_CONSOLE_TITLE" 0 >/dev/null || break; sleep 0.1; done
window_titled "$E2E_CONSOLE_TITLE" 0 >/dev/null && e2e_fail "the console stayed open"
xprop -id "$BOARD" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && e2e_fail "the board stayed full screen"
e2e_geometry "$BOARD"
(( E2E_W == E2E_SCREEN_W && E2E_H == E2E_SCREEN_H )) || e2e_fail "the board came back ${E2E_W}x$E2E_H"
e2e_log "board back on screen 0"

# Open again through the menu's last entry, and leave through the console: Yes ends the
# program.
xdotool mousemove --screen 0 1500 900 click 3
E2E_WINDOW=$BOARD e2e_menu_open || e2e_fail "no menu after a right click on the board"
for _ in 1 2 3 4 5 6 7; do e2e_keys Down; done   # past the six entries of old to 操作台
e2e_keys Return
wait_on_screen "$E2E_CONSOLE_TITLE" 0
CONSOLE=$WIN
wait_on_screen "$E2E_BOARD_TITLE" 1 fullscreen
e2e_geometry_settled "$CONSOLE"
command_button 退出软件
answer_on_console_screen "提示" Return   # Yes
e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "the program did not end after Yes"
e2e_pass
