#!/usr/bin/env bash
# A second start in the folder of a running board opens no second board: it brings the board
# and its console to the front and ends without a window. A board that does not answer within
# 3 s (stopped with SIGSTOP) is said to run ("记分牌已在运行。"), and the second start ends. A
# board killed leaves nothing behind: the next start opens a board.
source "$(dirname "$0")/lib.sh" "$@"

command -v openbox >/dev/null || e2e_fail "openbox is missing (run scripts/setup)"
e2e_start_display openbox
e2e_prepare_folders
e2e_start_program
e2e_wait_board
first=$E2E_APP_PID
board=$E2E_WINDOW
e2e_keys F8
console=$(e2e_wait_window "岚朔记分牌 操作台" 20) || e2e_fail "the console did not open"
e2e_wait_drawn

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# Starts the program again and waits for that start to end (at most SECONDS); fails when a
# window of it comes up. Sets TOOK to the seconds it took.
second_start() { # SECONDS
  local began pid
  began=$(date +%s.%N)
  e2e_start_program
  pid=$E2E_APP_PID
  for _ in $(seq $(($1 * 20))); do
    kill -0 "$pid" 2>/dev/null || break
    [[ -z $(xdotool search --pid "$pid" 2>/dev/null) ]] || { e2e_screenshot >/dev/null; e2e_fail "the second start showed a window"; }
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && e2e_fail "the second start did not end within $1 s"
  wait "$pid" || e2e_fail "the second start ended with status $?"
  TOOK=$(echo "$(date +%s.%N) - $began" | bc)
}

# Both windows out of sight, then a second start: both come back, the console has the keyboard.
xdotool windowminimize --sync "$board"
xdotool windowminimize --sync "$console"
! viewable "$board" && ! viewable "$console" || e2e_fail "could not minimise the board and the console"
second_start 10
e2e_log "the second start ended after $TOOK s"
for _ in $(seq 100); do viewable "$board" && viewable "$console" && break; sleep 0.1; done
viewable "$board" || e2e_fail "the board did not come to the front"
viewable "$console" || e2e_fail "the console did not come to the front"
e2e_wait_focus "$console" 10 || e2e_fail "the console did not take the keyboard"
[[ $(e2e_program_pids) == "$first" ]] || e2e_fail "another instance runs: $(e2e_program_pids)"

# The board does not answer: the second start says so after 3 s and ends once it is answered.
kill -STOP "$first"
began=$(date +%s.%N)
e2e_start_program
second=$E2E_APP_PID
box=$(E2E_WINDOW=$board e2e_wait_box "岚朔记分牌" 15) || exit 1
waited=$(echo "$(date +%s.%N) - $began" | bc)
e2e_log "the box came after $waited s"
[[ $(echo "$waited >= 3" | bc) == 1 ]] || e2e_fail "the box came before the 3 s wait"
[[ " $(xdotool search --pid "$second" 2>/dev/null | tr '\n' ' ') " == *" $box "* ]] || e2e_fail "the box is not the second start's"
e2e_screenshot "$E2E_TMP/running.png" >/dev/null
e2e_keys Return
e2e_wait_exit "$second" 10 || e2e_fail "the second start did not end after its box"
kill -CONT "$first"
# The first board works on.
e2e_caught_up "$board" 10 || e2e_fail "the board did not come back after SIGCONT"
[[ $(e2e_program_pids) == "$first" ]] || e2e_fail "another instance runs: $(e2e_program_pids)"

# Killed, the board leaves no name behind: the next start opens a board.
kill -KILL "$first"
e2e_wait_exit "$first" 10 || e2e_fail "the board outlived kill -9"
e2e_start_program
e2e_wait_board
e2e_pass
