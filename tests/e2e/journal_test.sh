#!/usr/bin/env bash
# The score journal on the running program: scores survive kill -9 when the question at the
# next start is answered Yes and are dropped with No; a normal close leaves no journal; a
# settings save mid-contest carries them over to the new instance.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

e2e_start_board
e2e_geometry "$E2E_WINDOW"
[[ ! -e $(J_FILE) ]] || e2e_fail "a journal before anything was scored"

# Score, export, kill -9, start again, Yes: the same record.
for _ in 1 2 3; do e2e_press 1 right; done
e2e_press 2 left; e2e_press 2 left
e2e_press 7 right
j_wait_score 1 3; j_wait_score 2 -2; j_wait_score 7 1
j_export "$E2E_TMP/before-kill.txt"
j_kill
j_whole || e2e_fail "the journal is not whole after the kill"
j_restart
e2e_answer "提示" Return       # Yes
e2e_wait_drawn
e2e_screenshot "$E2E_BUILD_DIR/e2e-journal-restored.png" >/dev/null
j_export "$E2E_TMP/after-yes.txt"
cmp -s "$E2E_TMP/before-kill.txt" "$E2E_TMP/after-yes.txt" || e2e_fail "the record after Yes differs from the one before the kill"
e2e_log "kill -9 and Yes: the record came back whole"

# The same with No: the journal goes, the board starts afresh.
e2e_press 3 right
j_wait_score 3 1
j_kill
j_restart
e2e_answer "提示" Escape       # No
for _ in $(seq 30); do [[ -e $(J_FILE) ]] || break; sleep 0.1; done
[[ ! -e $(J_FILE) ]] || e2e_fail "the journal is still there after No"
j_export "$E2E_TMP/after-no.txt"
grep -q $'得分：1\r' <(iconv -f GBK -t UTF-8 "$E2E_TMP/after-no.txt") && e2e_fail "a score came back after No"
[[ $(iconv -f GBK -t UTF-8 "$E2E_TMP/after-no.txt" | grep -c $'得分：0\r$') -eq 10 ]] || e2e_fail "the record after No is not the start"
e2e_log "kill -9 and No: the board started afresh"

# A normal close leaves no journal.
e2e_press 4 right
j_wait_score 4 1
e2e_pick 4                     # 退出软件
e2e_answer "提示" Return       # Yes
e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "the program did not end after Yes"
[[ ! -e $(J_FILE) && ! -e $(J_FILE).tmp ]] || e2e_fail "a normal close left a journal: $(ls "$E2E_PROG_DIR/opt")"
j_restart
e2e_box_comes "提示" 3 && e2e_fail "a question after a normal close"

# A settings save mid-contest: the new instance takes the scores over with no question.
e2e_press 5 right; e2e_press 5 right; e2e_press 9 left
j_wait_score 5 2; j_wait_score 9 -1
j_export "$E2E_TMP/before-save.txt"
old_pid=$E2E_APP_PID
e2e_pick 1                     # 设置
e2e_wait_window "设置" 10 >/dev/null || e2e_fail "the settings dialog did not open"
e2e_wait_drawn
e2e_keys Tab space           # 保存设置
e2e_answer "岚朔记分牌" Return # 保存成功，软件即将重启！
e2e_wait_exit "$old_pid" 15 || e2e_fail "the old instance did not end"
new_pid=$(e2e_new_instance "$old_pid")
E2E_APP_PID=$new_pid
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "the new board did not come up"
e2e_box_comes "提示" 3 && e2e_fail "the new instance asked about the scores it took over"
j_export "$E2E_TMP/after-save.txt"
cmp -s "$E2E_TMP/before-save.txt" "$E2E_TMP/after-save.txt" || e2e_fail "the record after the restart differs"
e2e_log "settings save: the new instance took the scores over"
e2e_pass
