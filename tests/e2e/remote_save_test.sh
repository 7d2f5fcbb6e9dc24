#!/usr/bin/env bash
# Phones across a settings save, in headless Chromium: 手机遥控 started from the console (the
# settings say start=0), two pages logged in, then 保存设置. The new board listens on the same
# port with the same PIN, though the settings file names another PIN by then, and both pages
# come back logged in by themselves and score again without a new PIN.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/remote_lib.sh"

remote_require_browser

pin=2468
port=$((20000 + RANDOM % 12000))   # below the local ends of connections (32768 and up)
e2e_start_display
e2e_start_accessibility
e2e_prepare_folders
printf '[remote]\r\nport=%s\r\npin=%s\r\nstart=0\r\n' "$port" "$pin" >"$E2E_PROG_DIR/opt/remote.ini"
e2e_start_program
e2e_wait_board
board=$E2E_WINDOW
old_pid=$E2E_APP_PID

# The console's 手机遥控, found by its caption.
e2e_keys F8
console=$(e2e_wait_window "岚朔记分牌 操作台" 20) || e2e_fail "the console did not open"
e2e_wait_drawn
e2e_geometry_settled "$console"
e2e_click_control "岚朔记分牌 操作台" "check box" "手机遥控"
url="http://127.0.0.1:$port/"
for _ in $(seq 100); do curl -sf -o /dev/null "${url}app.js" && break; sleep 0.1; done
curl -sf -o /dev/null "${url}app.js" || { e2e_screenshot >/dev/null; e2e_fail "手机遥控 did not start on port $port"; }
e2e_log "手机遥控 started from the console"

remote_start_pages
pages open a "$url"
pages open b "$url"
for p in a b; do
  pages login $p "$pin"
  pages status $p 已连接
  pages buttons $p
done
pages press a 2 +
pages press b 3 -
pages scores a 0 1 -1 0 0 0 0 0 0 0

# The settings file names another PIN now: a board that read it would refuse the pages' PIN.
printf '[remote]\r\nport=%s\r\npin=1357\r\nstart=0\r\n' "$port" >"$E2E_PROG_DIR/opt/remote.ini"
e2e_keys F8
e2e_wait_window_gone "岚朔记分牌 操作台" 10 || e2e_fail "the console stays after F8"
e2e_geometry "$board"
dialog=$(e2e_open_settings $((E2E_X + 1500)) $((E2E_Y + 800)))
eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print "dx=" $NF} /Absolute upper-left Y/ {print "dy=" $NF}')"
e2e_click $((dx + 507 + 37)) $((dy + 473 + 12))   # 保存设置
e2e_answer "岚朔记分牌" Return                     # 保存成功，软件即将重启！
new_pid=$(e2e_new_instance "$old_pid" 20)
e2e_wait_exit "$old_pid" 20 || e2e_fail "the saving instance did not end"
E2E_APP_PID=$new_pid
e2e_wait_board
e2e_log "the board came back after the save"

# Both pages logged in as before, on the same port, and scoring again.
for p in a b; do
  pages status $p 已连接
  pages buttons $p
  pages scores $p 0 1 -1 0 0 0 0 0 0 0
done
pages press b 4 +
pages press a 2 +
pages scores b 0 2 -1 1 0 0 0 0 0 0
e2e_press 5 right
pages scores a 0 2 -1 1 1 0 0 0 0 0
e2e_log "both pages score again after the save, with the PIN they had"

remote_end_pages
e2e_pass
