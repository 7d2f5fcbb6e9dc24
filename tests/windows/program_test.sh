#!/usr/bin/env bash
# The Windows zip under Wine, as an operator uses it: unzipped into a folder whose path holds
# Chinese, started with Wine's default code page or, with LOCALE zh_CN.UTF-8, code page 936.
# The board is drawn (checked by its pixels), a press on a tile's right half adds a step, the
# export writes the record in cp936 to the Wine user's desktop, 保存设置 restarts the program
# with the scores kept, a second start in the folder opens no second board, and the close
# question ends it.
# Usage: program_test.sh ZIP BUILD_DIR [LOCALE]
zip=$(realpath "${1:?usage: program_test.sh ZIP BUILD_DIR [LOCALE]}")
locale=${3:-}
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || { echo "cannot unzip $zip" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/scoreboard" "$2"
E2E_NAME=windows_${locale:-default}
source "$(dirname "$0")/wine_lib.sh"
windows_require unzip iconv wmctrl

# The program folder and the Wine prefix of this test alone.
e2e_prepare_folders
rm -rf "$unpacked"
E2E_PROG_DIR_WIN="$E2E_TMP/比赛/记分牌"
mkdir -p "$(dirname "$E2E_PROG_DIR_WIN")"
mv "$E2E_PROG_DIR" "$E2E_PROG_DIR_WIN"
E2E_PROG_DIR=$E2E_PROG_DIR_WIN
e2e_start_display
windows_make_prefix
codepage=$(wine_env wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
  sed -n 's/.*REG_SZ *\([0-9]*\).*/\1/p')
e2e_log "Wine's code page: $codepage"
if [[ -n $locale ]]; then [[ $codepage == 936 ]] || e2e_fail "$locale gives code page $codepage"
else [[ $codepage != 936 ]] || e2e_fail "the default locale already gives code page 936"; fi

e2e_start_program
pid=$(program_pid)
e2e_log "the program runs as process $pid: $(tr '\0' ' ' </proc/$pid/cmdline)"
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || { e2e_screenshot >/dev/null; e2e_fail "no board within 60 s"; }
e2e_wait_drawn 10
e2e_geometry "$E2E_WINDOW"
e2e_log "board ${E2E_W}x$E2E_H at $E2E_X,$E2E_Y"
e2e_screenshot "$E2E_BUILD_DIR/$E2E_NAME-board.png" >/dev/null

windows_expect_shipped_board 1 5 6 10

# Two presses on tile 1's right half and one on tile 2's left half, then the export.
e2e_press 1 right; e2e_press 1 right; e2e_press 2 left
e2e_pick 3                       # 保存导出得分
e2e_answer "岚朔记分牌" Return   # 得分记录已成功保存到电脑桌面。
e2e_check_record 2 -1 0 0 0 0 0 0 0 0
e2e_log "the record is on the Wine user's desktop in cp936"

# 保存设置 (the first Tab of the dialog) saves and starts the program anew in its folder.
e2e_open_settings $(( E2E_X + 1500 )) $(( E2E_Y + 800 )) >/dev/null
e2e_keys Tab space
e2e_answer "岚朔记分牌" Return 15
e2e_wait_exit "$pid" 20 || e2e_fail "the saving instance did not end"
new=$(e2e_new_instance "$pid" 30)
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || e2e_fail "no board after the restart"
e2e_wait_drawn 10
e2e_log "restarted as process $new"
[[ $(readlink "/proc/$new/cwd") == "$E2E_PROG_DIR" ]] ||
  e2e_fail "the new instance runs in $(readlink "/proc/$new/cwd")"

# The scores came through the restart.
second=$(date +%s)               # the next record gets a name of its own
while [[ $(date +%s) == "$second" ]]; do sleep 0.05; done
e2e_pick 3
e2e_answer "岚朔记分牌" Return
e2e_check_record 2 -1 0 0 0 0 0 0 0 0
e2e_log "the restarted program kept the scores"

# A second start in the folder opens no second board: the restarted board took the name over,
# and the second start ends without a window of its own.
e2e_start_program
starter=$E2E_APP_PID
e2e_wait_exit "$starter" 30 || e2e_fail "the second start did not end"
[[ $(e2e_program_pids) == "$new" ]] || e2e_fail "another instance runs beside the board: $(e2e_program_pids | tr '\n' ' ')"
[[ $(xdotool search --onlyvisible --name "^${E2E_BOARD_TITLE}\$" | wc -l) -eq 1 ]] || e2e_fail "a second board came up"
e2e_log "a second start ended and left the board alone"

# Closing asks; Yes ends the program.
wmctrl -c "$E2E_BOARD_TITLE" || e2e_fail "wmctrl could not ask the board to close"
e2e_answer "提示" alt+y   # 是(Y)
e2e_wait_exit "$new" 20 || { ps -eo pid,ppid,stat,args | grep -a "scoreboard\.exe" >&2; e2e_screenshot >/dev/null; e2e_fail "the program did not end after Yes"; }
e2e_pass
