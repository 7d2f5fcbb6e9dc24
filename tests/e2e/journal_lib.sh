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
