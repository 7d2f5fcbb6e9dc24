# What the score journal's end-to-end tests share, sourced after lib.sh: the export, and a
# reading of the journal file with the shell's own tools.

# Exports the record through the menu and moves it to FILE.
j_export() { # FILE
  local record
  find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' -delete
  e2e_pick 3
  e2e_answer "岚朔记分牌" Return
  record=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' | head -n1)
  [[ -n $record ]] || e2e_fail "no record on the desktop"
  mv "$record" "$1"
}

J_FILE() { echo "$E2E_PROG_DIR/opt/scores.journal"; }
# Whether the journal is whole: its last line is the SHA-256 of every byte before it.
j_whole() {
  local file sum
  file=$(J_FILE)
  [[ -f $file ]] || return 1
  sum=$(tail -n1 "$file")
  [[ $sum =~ ^sha256\ [0-9a-f]{64}$ ]] || return 1
  [[ $(head -n -1 "$file" | sha256sum | cut -d' ' -f1) == "${sum#sha256 }" ]] || return 1
  [[ $(head -n1 "$file") == "scoreboard-journal 1" ]]
}
# The score text of slot N in the journal (texts without line breaks).
j_score() { sed -n "s/^S$1 [0-9]* //p" "$(J_FILE)"; }
# Waits until the journal is whole and slot N's text in it is TEXT.
j_wait_score() { # SLOT TEXT
  for _ in $(seq 50); do
    j_whole && [[ $(j_score "$1") == "$2" ]] && return 0
    sleep 0.1
  done
  e2e_fail "the journal did not come to hold $2 for slot $1 (it holds '$(j_score "$1" 2>/dev/null)')"
}

# Starts the program again in the same folders and waits for its board.
j_restart() {
  e2e_start_program
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board window within 30 s"
  e2e_geometry "$E2E_WINDOW"
}
j_kill() {
  kill -KILL "$E2E_APP_PID"
  e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "the program outlived kill -9"
  wait "$E2E_APP_PID" 2>/dev/null || true
}

# The settings dialog, shared by the tests that save mid-contest.
# The dialog's client area on the screen. Sets dx, dy.
open_dialog() {
  local dialog
  dialog=$(e2e_open_settings $((E2E_X + 1850)) $((E2E_Y + 1000)))
  eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print "dx=" $NF} /Absolute upper-left Y/ {print "dy=" $NF}')"
  # A first click on a label gives the dialog the focus, so that none on a field is lost.
  e2e_click $((dx + 320 + 30)) $((dy + 153 + 38))
  e2e_wait_focus "$dialog" || e2e_fail "the dialog never took the keyboard"
}

# The title field in 主标题设置 (320,10) at 104,24.
set_title() { e2e_click $((dx + 320 + 404)) $((dy + 10 + 34)); e2e_keys ctrl+a; e2e_type "$1"; }

# 保存设置, the message, and the hand-over: the old instance ends once the new board is up,
# and the new one asks nothing.
save_and_take_over() {
  local old_pid=$E2E_APP_PID
  e2e_click $((dx + 507 + 37)) $((dy + 473 + 12))
  e2e_answer "岚朔记分牌" Return
  e2e_wait_exit "$old_pid" 20 || { e2e_screenshot >/dev/null; e2e_fail "the old instance did not end"; }
  E2E_APP_PID=$(e2e_new_instance "$old_pid")
  e2e_wait_board
  e2e_box_comes "提示" 2 && e2e_fail "the new instance asked a question"
  return 0
}
