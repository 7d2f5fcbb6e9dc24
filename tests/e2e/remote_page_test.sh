#!/usr/bin/env bash
# Phones on the local network, in headless Chromium: two pages follow the scores before the
# PIN, log in and play a round with the board's own tiles; the exported record matches. The
# board killed and started again brings both pages back, connected, with the restored
# scores. Five wrong PINs refuse the address its logins.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/remote_lib.sh"

remote_require_browser
source "$(dirname "$0")/journal_lib.sh"

pin=2468
remote_start_board "$pin"
e2e_geometry "$E2E_WINDOW"
url=$REMOTE_URL
[[ $(curl -s -o /dev/null -w '%{http_code}' "${url}opt/opt.ini") == 404 ]] || e2e_fail "a file of the folder was served"

remote_start_pages
zeros="0 0 0 0 0 0 0 0 0 0"

# Before the PIN: names and scores, live, no buttons.
pages open a "$url"
pages open b "$url"
for p in a b; do
  pages status $p 已连接
  pages names $p 星火队 雄鹰队 飞龙队 猛虎队 蛟龙队 凌云队 启航队 智慧队 先锋队 探索队
  pages scores $p $zeros
  pages nobuttons $p
done
e2e_press 1 right
pages scores a 1 0 0 0 0 0 0 0 0 0
pages scores b 1 0 0 0 0 0 0 0 0 0
e2e_log "both pages follow the board before the PIN"

# After the PIN: a round from both pages at once, with the board's tiles between them.
pages login a "$pin"
pages login b "$pin"
for p in a b; do pages status $p 已连接; pages buttons $p; done
pages press a 2 +
pages press b 3 -
pages press a 2 +
pages press b 10 +
pages scores a 1 2 -1 0 0 0 0 0 0 1
e2e_press 4 right
pages scores b 1 2 -1 1 0 0 0 0 0 1
pages press b 1 -
pages scores a 0 2 -1 1 0 0 0 0 0 1
pages undo a                      # takes back a's own last press (team 2), not b's later one
pages scores b 0 1 -1 1 0 0 0 0 0 1
pages press a 5 -
pages scores b 0 1 -1 1 -1 0 0 0 0 1
pages shot a "$E2E_BUILD_DIR/remote-page.png"
e2e_pick 3                        # 保存导出得分
e2e_answer "岚朔记分牌" Return
e2e_check_record 0 1 -1 1 -1 0 0 0 0 1
e2e_log "a round from two pages matches the exported record"

# The countdown and the ranking from the pages: every page shows the countdown live.
pages click a timer-start
pages matches b timer '00:(30|2[0-9])'
pages matches a timer-start 暂停
pages click b timer-start          # pauses it
pages matches a timer-start 开始
pages matches b timer '00:(30|2[0-9])'
pages click a timer-reset
pages hidden b timer
pages hidden a timer
pages click b ranking
pages class a ranking on
pages click a ranking
pages class b ranking -
e2e_log "the countdown and the ranking from the pages"

# The console shows the addresses, the QR code and the PIN.
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_keys F8
console=$(e2e_wait_window "岚朔记分牌 操作台" 10) || e2e_fail "no console after F8"
e2e_wait_drawn
/usr/bin/import -window "$console" "$E2E_BUILD_DIR/remote-console.png"
e2e_keys F8
e2e_wait_window_gone "岚朔记分牌 操作台" 10 || e2e_fail "the console stays after F8"

# Killed and started again: both pages reconnect by themselves, with the restored scores.
j_wait_score 5 -1
j_kill
pages status a 连接中…
pages status b 连接中…
j_restart
e2e_answer "提示" Return          # the journal's scores back
for p in a b; do
  pages status $p 已连接
  pages buttons $p
  pages scores $p 0 1 -1 1 -1 0 0 0 0 1
done
pages press b 7 +
pages scores a 0 1 -1 1 -1 0 1 0 0 1
e2e_log "both pages came back after the kill, logged in, with the restored scores"

# Five wrong PINs from one address within a minute: refused, even the right PIN.
pages open c "$url"
pages status c 已连接
for _ in 1 2 3 4 5; do
  pages login c 0000
  pages status c 密码错误
done
pages login c "$pin"
pages status c 密码错误
pages nobuttons c
pages press a 7 +                 # the same address: its page that logged in goes on
pages status a 已连接
pages scores a 0 1 -1 1 -1 0 2 0 0 1
j_wait_score 7 2
e2e_log "five wrong PINs refuse the address's logins, not its pages that logged in"

# The browsers end with the helper, once its input closes.
remote_end_pages
e2e_pass
