#!/usr/bin/env bash
# Killed 40 times while scoring fast: the journal follows the presses as they come, and after
# every kill -9 it is whole and holds every press it held before, and no press more than made.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

kills=${JOURNAL_KILLS:-40}
e2e_start_board
e2e_geometry "$E2E_WINDOW"
clicks=$E2E_TMP/clicks.log
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
worst=0 slowest=0

for ((k = 1; k <= kills; k++)); do
  ((k == 1)) || { j_restart; e2e_wait_drawn; }
  read -r -a at <<<"$(e2e_tile_point 1 right)"
  # A first press reaches the journal: the board takes presses, and the journal's score is the
  # base the presses below add to.
  xdotool mousemove "${at[0]}" "${at[1]}" click 1
  for _ in $(seq 200); do j_whole && break; sleep 0.05; done
  j_whole || e2e_fail "kill $k: the first press never reached the journal"
  base=$(j_score 1)
  # Presses about 25 a second, each logged once it has reached the display.
  : >"$clicks"
  ( while :; do xdotool click 1; now_ms >>"$clicks"; sleep 0.03; done ) &
  clicker=$!
  # The kill comes at a random moment, once the journal has come to hold every press made until
  # then, while the presses go on.
  ms=$((500 + RANDOM % 1000))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  due=$(wc -l <"$clicks") due_at=$(now_ms) seen=
  for _ in $(seq 400); do
    j_whole && (( $(j_score 1) - base >= due )) && { seen=$(( $(j_score 1) - base )); break; }
    sleep 0.05
  done
  [[ -n $seen ]] || e2e_fail "kill $k: the journal did not come to hold the $due presses made within 20 s"
  (( $(now_ms) - due_at > slowest )) && slowest=$(( $(now_ms) - due_at ))
  killed=$(now_ms)
  kill -KILL "$E2E_APP_PID"
  kill "$clicker"; wait "$clicker" 2>/dev/null || true
  e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "kill $k: the program outlived kill -9"
  j_whole || { cp "$(J_FILE)" "$E2E_BUILD_DIR/journal-kill-$k.bad" 2>/dev/null; e2e_fail "kill $k: the journal is not whole"; }
  held=$(( $(j_score 1) - base ))
  sent=$(awk -v t="$killed" '$1 <= t' "$clicks" | wc -l)
  (( held >= seen )) || e2e_fail "kill $k: the journal went back from $seen presses to $held"
  (( held <= sent + 1 )) || e2e_fail "kill $k: the journal holds $held presses, only $sent were made"
  (( sent - held > worst )) && worst=$((sent - held))
  rm -f "$(J_FILE)"
done
e2e_log "$kills kills: the journal always whole, at most $worst presses behind the kill; it held the presses made at most $slowest ms after they were due"
e2e_pass
