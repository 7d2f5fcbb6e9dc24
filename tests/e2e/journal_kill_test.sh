#!/usr/bin/env bash
# Killed 40 times while scoring fast: after every kill -9 the journal is whole and holds every
# press made until half a second before the kill.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

kills=${JOURNAL_KILLS:-40}
e2e_start_board
e2e_geometry "$E2E_WINDOW"
clicks=$E2E_TMP/clicks.log
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
worst=0

for ((k = 1; k <= kills; k++)); do
  ((k == 1)) || j_restart
  read -r -a at <<<"$(e2e_tile_point 1 right)"
  # Probe presses until one reaches the journal within a quarter of a second: the board has
  # taken the window and its start-up work is done, so presses are handled as they come.
  base=0 ready=
  for _ in $(seq 40); do
    sent_at=$(now_ms)
    xdotool mousemove "${at[0]}" "${at[1]}" sleep 0.02 click 1
    for _ in $(seq 40); do
      j_whole && (( $(j_score 1) > base )) && break
      sleep 0.05
    done
    j_whole && (( $(j_score 1) > base )) || continue
    base=$(j_score 1)
    (( $(now_ms) - sent_at < 250 )) && { ready=1; break; }
  done
  [[ -n $ready ]] || e2e_fail "kill $k: the board never took a press at once"
  # Presses about 25 a second, each logged once it has reached the display.
  : >"$clicks"
  ( while :; do xdotool click 1; now_ms >>"$clicks"; sleep 0.03; done ) &
  clicker=$!
  ms=$((500 + RANDOM % 1000))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  killed=$(now_ms)
  kill -KILL "$E2E_APP_PID"
  kill "$clicker"; wait "$clicker" 2>/dev/null || true
  e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "kill $k: the program outlived kill -9"
  j_whole || { cp "$(J_FILE)" "$E2E_BUILD_DIR/journal-kill-$k.bad" 2>/dev/null; e2e_fail "kill $k: the journal is not whole"; }
  held=$(( $(j_score 1) - base ))
  due=$(awk -v t=$((killed - 500)) '$1 <= t' "$clicks" | wc -l)
  sent=$(awk -v t="$killed" '$1 <= t' "$clicks" | wc -l)
  (( held >= due )) || e2e_fail "kill $k: the journal holds $held presses, $due were made more than 0.5 s before the kill"
  (( held <= sent + 1 )) || e2e_fail "kill $k: the journal holds $held presses, only $sent were made"
  (( sent - held > worst )) && worst=$((sent - held))
  rm -f "$(J_FILE)"
done
e2e_log "$kills kills: the journal always whole, at most $worst presses behind the kill"
e2e_pass
