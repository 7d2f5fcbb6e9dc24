#!/usr/bin/env bash
# The log of every change across a contest: a round by pointer and keys with an undo and a
# redo, a settings save, a press on the new instance, kill -9, the restore answered Yes and a
# last press; then 导出明细 in the console puts the whole log on the desktop, every change in
# order with its source.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

e2e_start_display
e2e_start_accessibility
e2e_prepare_folders
printf 'Red\r\nBlue\r\nGren\r\nYellow\r\n\r\n\r\n\r\n\r\n\r\n\r\n' >"$E2E_PROG_DIR/opt/dm.txt"
e2e_start_program
e2e_wait_board

e2e_press 1 right; e2e_press 1 right         # 鼠标: Red 2
e2e_press 2 left                             # 鼠标: Blue -1
e2e_keys 3 Up                                # 按键: Gren 1
j_wait_score 3 1
e2e_keys ctrl+z                              # 撤销: Gren 0
j_wait_score 3 0
e2e_keys ctrl+y                              # 重做: Gren 1
j_wait_score 3 1

open_dialog
set_title "Round 2"
save_and_take_over
e2e_press 4 right                            # 鼠标 on the new instance: Yellow 1
j_wait_score 4 1
j_kill
e2e_log "a round, a save and a kill"

j_restart
e2e_wait_drawn
e2e_answer "提示" Return                      # 是: the scores come back
e2e_wait_drawn
e2e_press 1 left                             # 鼠标: Red 1
j_wait_score 1 1

# 导出明细, found on the console by its caption.
e2e_keys F8
CONSOLE=$(e2e_wait_window "岚朔记分牌 操作台" 10) || e2e_fail "no console"
e2e_wait_drawn 3
e2e_geometry "$CONSOLE"
e2e_screenshot "$E2E_BUILD_DIR/e2e-log-console.png" >/dev/null
e2e_click_control "岚朔记分牌 操作台" "push button" "导出明细"
e2e_answer "岚朔记分牌" Return

log=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*得分明细.csv' | head -n1)
[[ -n $log ]] || e2e_fail "no log on the desktop"
[[ $(basename "$log") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}时[0-9]{2}分[0-9]{2}秒得分明细\.csv$ ]] ||
  e2e_fail "log named $(basename "$log")"
[[ $(head -c 3 "$log" | od -An -tx1 | tr -d ' ') == efbbbf ]] || e2e_fail "no byte-order mark"
[[ $(ls "$E2E_PROG_DIR/opt/logs" | wc -l) == 1 ]] || e2e_fail "more than one log: $(ls "$E2E_PROG_DIR/opt/logs")"
# Slot, name, old, new and source of every line, in order.
got=$(tail -c +4 "$log" | tr -d '\r' | awk -F, 'NR > 1 { print $2, $3, $4, $5, $6 }')
expected="1 Red 0 1 鼠标
1 Red 1 2 鼠标
2 Blue 0 -1 鼠标
3 Gren 0 1 按键
3 Gren 1 0 撤销
3 Gren 0 1 重做
4 Yellow 0 1 鼠标
1 Red 0 2 恢复
2 Blue 0 -1 恢复
3 Gren 0 1 恢复
4 Yellow 0 1 恢复
1 Red 2 1 鼠标"
if [[ $got != "$expected" ]]; then
  e2e_log "the log:"; tail -c +4 "$log" >&2
  e2e_fail "the log differs"
fi
[[ $(tail -c +4 "$log" | head -n1 | tr -d '\r') == "时间,序号,队名,原得分,新得分,来源,设备" ]] || e2e_fail "the header differs"
bad=$(tail -c +4 "$log" | tr -d '\r' | tail -n +2 | cut -d, -f1 |
  grep -cvE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}$' || true)
[[ $bad == 0 ]] || e2e_fail "$bad times are not to the millisecond"
e2e_log "the exported log lists every change in order with its source"
e2e_pass
