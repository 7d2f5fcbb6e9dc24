#!/usr/bin/env bash
# The program ends on Yes to the close question, and an instance that saves ends once its
# successor's board is up, with sounds on and a press played first. How long the end takes is
# logged; scripts/bench holds it as exit_vs_bare_window.
source "$(dirname "$0")/lib.sh" "$@"

# Whether PID runs: a process that ended but that nobody has reaped yet (the restarted
# instance's parent is gone) has ended.
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z && $state != X ]]
}

# Milliseconds from now until PID has ended; fails the test when it runs on after 20 s.
time_to_exit() { # PID WHAT
  local t0 t1
  t0=$(date +%s%N)
  for _ in $(seq 2000); do running "$1" || break; sleep 0.01; done
  t1=$(date +%s%N)
  running "$1" && { e2e_screenshot >/dev/null; e2e_fail "$2 still runs 20 s later"; }
  echo $(( (t1 - t0) / 1000000 ))
}

e2e_start_board
e2e_geometry "$E2E_WINDOW"
e2e_press 1 right   # plays the add sound

# 1. The close question, answered Yes.
wmctrl -c "$E2E_BOARD_TITLE"
e2e_wait_box "提示" 10 >/dev/null || exit 1
e2e_keys Return
ms=$(time_to_exit "$E2E_APP_PID" "the board, after Yes,")
e2e_log "the board ended ${ms} ms after Yes"

# 2. A save's restart: 设置, the first Tab reaches the save button, then the success message.
e2e_start_program
e2e_wait_board
e2e_press 1 right
e2e_open_settings $((E2E_X + E2E_W - 200)) $((E2E_Y + 100)) >/dev/null
e2e_keys Tab space
e2e_wait_box "岚朔记分牌" 10 >/dev/null || exit 1
old_pid=$E2E_APP_PID
e2e_keys Return
E2E_APP_PID=$(e2e_new_instance "$old_pid" 30)
e2e_wait_board
ms=$(time_to_exit "$old_pid" "the saving instance, after its successor's board came up,")
e2e_log "the saving instance ended ${ms} ms after its successor's board was drawn"
e2e_pass
