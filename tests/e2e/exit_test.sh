#!/usr/bin/env bash
# The program ends at once: within 0.3 s of Yes to the close question, and an instance that
# saves within 0.3 s of its success message being answered (after starting the new one), with
# sounds on and a press played first.
source "$(dirname "$0")/lib.sh" "$@"

# Whether PID runs: a process that ended but that nobody has reaped yet (the restarted
# instance's parent is gone) has ended.
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z && $state != X ]]
}

# Milliseconds from now until PID has ended (at most 5 s).
time_to_exit() {
  local pid=$1 t0 t1
  t0=$(date +%s%N)
  for _ in $(seq 500); do running "$pid" || break; sleep 0.01; done
  t1=$(date +%s%N)
  running "$pid" && { echo 99999; return; }
  echo $(( (t1 - t0) / 1000000 ))
}

e2e_start_board
e2e_geometry "$E2E_WINDOW"
e2e_click $((E2E_X + 64 + 150)) $((E2E_Y + 106 + 230))   # a press on tile 1 plays the add sound

# 1. The close question, answered Yes.
wmctrl -c "$E2E_BOARD_TITLE"
e2e_wait_box "提示" 10 >/dev/null || exit 1
e2e_keys Return
ms=$(time_to_exit "$E2E_APP_PID")
e2e_log "the board ended ${ms} ms after Yes"
(( ms <= 300 )) || e2e_fail "the board lived on for ${ms} ms after Yes"

# 2. A save's restart: 设置, the first Tab reaches the save button, then the success message.
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board the second time"
e2e_wait_drawn
e2e_click $((E2E_X + 64 + 150)) $((E2E_Y + 106 + 230))
e2e_open_settings $((E2E_X + E2E_W - 200)) $((E2E_Y + 100)) >/dev/null
e2e_keys Tab space
e2e_wait_box "岚朔记分牌" 10 >/dev/null || exit 1
e2e_keys Return
ms=$(time_to_exit "$E2E_APP_PID")
e2e_log "the restarted instance ended ${ms} ms after the answer"
(( ms <= 300 )) || e2e_fail "the restarted instance lived on for ${ms} ms"
e2e_pass
