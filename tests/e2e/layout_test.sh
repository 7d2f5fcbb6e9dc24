#!/usr/bin/env bash
# The shipped program folder under openbox lays the board out over the screen: at 1920x1080
# and at 1024x768 the tiles, measured on the screenshot, span the screen with even margins
# left and right, below the title and inside the window; the same with six teams (the README's
# pictures). On a 1366x768 screen the console opens wholly on it, title bar and frame
# included, and 手机遥控's PIN is within reach.
# Each screen size runs in a child of this script with a display of its own.
source "$(dirname "$0")/lib.sh" "$@"

if [[ -z ${E2E_SIZE:-} ]]; then
  command -v openbox >/dev/null || e2e_fail "openbox is missing (run scripts/setup)"
  failed=()
  for size in 1920x1080 1024x768 1920x1080:six 1024x768:six 1366x768; do
    E2E_SIZE=$size bash "$0" "$E2E_APP_DIR" "$E2E_BUILD_DIR" || failed+=("$size")
  done
  ((${#failed[@]} == 0)) || e2e_fail "failed at: ${failed[*]}"
  e2e_pass
fi

E2E_NAME="$E2E_NAME[$E2E_SIZE]"
teams=ten
[[ $E2E_SIZE == *:six ]] && teams=six
E2E_SIZE=${E2E_SIZE%:*}
E2E_SCREEN_W=${E2E_SIZE%x*} E2E_SCREEN_H=${E2E_SIZE#*x}
E2E_SHIPPED_LAYOUT=1
settle() { # WINDOW: until its size stops changing
  local previous= now
  for _ in $(seq 50); do
    e2e_client_geometry "$1"
    now="$E2E_X $E2E_Y $E2E_W $E2E_H"
    [[ $now == "$previous" ]] && return 0
    previous=$now
    sleep 0.2
  done
}

e2e_start_display openbox
e2e_start_accessibility
e2e_prepare_folders
grep -q $'^zidong_shiying=1\r$' "$E2E_PROG_DIR/opt/opt.ini" || e2e_fail "the shipped settings do not lay the board out"
if [[ $teams == six ]]; then
  # Slots 3, 5, 7 and 9 without a team: the six close up.
  printf '%s\r\n' 星火队 雄鹰队 '' 猛虎队 '' 凌云队 '' 智慧队 '' 探索队 | iconv -f UTF-8 -t GBK >"$E2E_PROG_DIR/opt/dm.txt"
fi
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board window within 30 s"
settle "$E2E_WINDOW"
e2e_wait_drawn

if [[ $E2E_SIZE != 1366x768 ]]; then
  shot=$E2E_TMP/board.png
  e2e_screenshot "$shot" >/dev/null
  cp "$shot" "$E2E_BUILD_DIR/e2e-layout-$E2E_SIZE-$teams.png"
  e2e_expect_laid_out "$shot" "$E2E_PROG_DIR/pic/背景.jpg" "$teams teams"
  e2e_pass
fi

# The console on a laptop's screen: its frame (openbox's window around the client) wholly on
# the screen, once it stops moving.
e2e_keys F8
CONSOLE=$(e2e_wait_window "岚朔记分牌 操作台" 10) || e2e_fail "no console"
frame_of() {
  local parent
  parent=$(xwininfo -children -id "$1" | awk '/Parent window id:/ { print $4 }')
  xwininfo -id "$parent" | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    END { print x, y, w, h }'
}
previous=
for _ in $(seq 50); do
  now=$(frame_of "$CONSOLE")
  [[ $now == "$previous" ]] && break
  previous=$now
  sleep 0.2
done
read -r fx fy fw fh <<<"$now"
e2e_log "console frame ${fw}x$fh at $fx,$fy"
(( fx >= 0 && fy >= 0 && fx + fw <= E2E_SCREEN_W && fy + fh <= E2E_SCREEN_H )) ||
  e2e_fail "the console's frame ${fw}x$fh at $fx,$fy leaves the screen"
e2e_click_control "岚朔记分牌 操作台" "check box" "手机遥控"
e2e_control_at "岚朔记分牌 操作台" "label" "遥控密码：*"
e2e_log "PIN at $E2E_CX,$E2E_CY"
(( E2E_CX > fx && E2E_CX < fx + fw && E2E_CY > fy && E2E_CY < fy + fh )) || e2e_fail "the PIN is outside the console"
e2e_wait_drawn 2
e2e_screenshot "$E2E_BUILD_DIR/e2e-layout-console-1366x768.png" >/dev/null
e2e_pass
