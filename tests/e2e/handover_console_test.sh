#!/usr/bin/env bash
# The projector never goes dark across a settings save made from the console: with two
# screens, the console on the first and the board full screen on the second, a pixel of the
# projector's board sampled about every millisecond shows the board throughout; the new
# instance comes back with the console open on its screen and the board full screen on the
# projector.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/handover_lib.sh"

# --- two screens, the console open --------------------------------------------------------------
e2e_start_xvfb 2
n=${DISPLAY#:}
for s in 0 1; do DISPLAY=:$n.$s e2e_spawn matchbox-window-manager -use_titlebar no >"$E2E_TMP/wm$s.log" 2>&1; done
for s in 0 1; do
  for _ in $(seq 100); do xprop -display ":$n.$s" -root _NET_WORKAREA 2>/dev/null | grep -q '= ' && break; sleep 0.1; done
done
e2e_prepare_folders
e2e_start_program
screen_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*(screen: \([0-9]*\)).*/\1/p'; }
# The viewable window titled TITLE on X screen S (full screen when asked); prints its id.
on_screen() { # TITLE S [fullscreen]
  local w
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --name "$(e2e_box_pattern "$1")" 2>/dev/null || true); do
      [[ $(screen_of "$w") == "$2" ]] || continue
      [[ ${3:-} == fullscreen ]] && ! xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN && continue
      echo "$w"; return 0
    done
    sleep 0.1
  done
  /usr/bin/import -display "$DISPLAY.0" -window root "$E2E_TMP/s0.png"
  /usr/bin/import -display "$DISPLAY.1" -window root "$E2E_TMP/s1.png"
  /usr/bin/convert "$E2E_TMP/s0.png" "$E2E_TMP/s1.png" +append "$E2E_SHOT"
  e2e_fail "no window '$1' on screen $2 ${3:-}"
}
board=$(on_screen "$E2E_BOARD_TITLE" 0)
e2e_wait_drawn
# F8 moves the board to the projector's screen, where its window is made anew: the key's
# release, sent after the press, may find the window it was sent to gone.
xdotool key --window "$board" F8 2>/dev/null || true
console=$(on_screen "$E2E_CONSOLE_TITLE" 0)
board=$(on_screen "$E2E_BOARD_TITLE" 1 fullscreen)
e2e_wait_drawn
e2e_log "console on screen 0, board full screen on screen 1"
read -r R G B <<<"$(colour_now ":$n.1")"
start_sampler ":$n.1"
# 设置 from the board's menu on the projector: the dialog comes up on the console's screen.
xdotool mousemove --screen 1 1500 900 click 3
E2E_WINDOW=$board e2e_menu_open || e2e_fail "no menu after a right click on the board"
e2e_keys Down Return
dialog=$(on_screen "设置" 0)
e2e_wait_drawn
# 保存设置 is the first Tab's; the message on the console's screen, answered.
old_pid=$E2E_APP_PID
xdotool key --window "$dialog" Tab space
box=$(on_screen "岚朔记分牌" 0)
e2e_wait_focus "$box" || e2e_fail "the message never took the keyboard"
xdotool key --window "$box" Return 2>/dev/null || xdotool keyup Return
e2e_wait_exit "$old_pid" 20 || e2e_fail "the old instance did not end"
E2E_APP_PID=$(e2e_new_instance "$old_pid")
e2e_log "saved: the new instance took over"
console=$(on_screen "$E2E_CONSOLE_TITLE" 0)
board=$(on_screen "$E2E_BOARD_TITLE" 1 fullscreen)
e2e_wait_drawn
check_samples two-screens "$R" "$G" "$B"
e2e_log "two screens: the projector never went dark, the console came back open on its screen"
e2e_pass
