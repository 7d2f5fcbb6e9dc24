#!/usr/bin/env bash
# Two phones in headless Chromium, each named on its page: the header shows the contest's
# title, each page's 撤销 takes back its own last press (not the other page's, not the
# board's), a reload keeps the page's name, and the change log names the page of each
# phone's change in its 设备 column.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/remote_lib.sh"

remote_require_browser

pin=2468
remote_start_board "$pin"
e2e_geometry "$E2E_WINDOW"
url=$REMOTE_URL

remote_start_pages

pages open a "$url"
pages open b "$url"
for p in a b; do
  pages status $p 已连接
  pages matches $p title 知识竞赛
  pages chosen $p device-name 评委1
  pages login $p "$pin"
  pages buttons $p
done
pages choose b device-name 评委2
pages reload b
pages chosen b device-name 评委2
pages status b 已连接
pages login b "$pin"
pages buttons b

pages press a 1 +
pages scores b 1 0 0 0 0 0 0 0 0 0
pages press b 2 -
pages scores a 1 -1 0 0 0 0 0 0 0 0
e2e_press 3 right
pages scores a 1 -1 1 0 0 0 0 0 0 0
pages undo a       # a's own press on slot 1, not b's later one nor the board's
pages scores b 0 -1 1 0 0 0 0 0 0 0
pages undo b
pages scores a 0 0 1 0 0 0 0 0 0 0
pages undo a       # nothing of a's is left
pages press b 4 +
pages scores a 0 0 1 1 0 0 0 0 0 0

log=$(find "$E2E_PROG_DIR/opt/logs" -name '*.csv' | head -n1)
[[ -n $log ]] || e2e_fail "no change log"
got=
for _ in $(seq 50); do
  got=$(tail -c +4 "$log" | tr -d '\r' | awk -F, 'NR > 1 { print $2, $4, $5, $6, $7 }')
  [[ $(wc -l <<<"$got") -ge 6 ]] && break
  sleep 0.1
done
expected="1 0 1 手机 评委1
2 0 -1 手机 评委2
3 0 1 鼠标 
1 1 0 撤销 评委1
2 -1 0 撤销 评委2
4 0 1 手机 评委2"
if [[ $got != "$expected" ]]; then
  e2e_log "the log:"; tail -c +4 "$log" >&2
  e2e_fail "the log differs"
fi
e2e_log "each page undid its own press, and the log names the pages"
remote_end_pages
e2e_pass
