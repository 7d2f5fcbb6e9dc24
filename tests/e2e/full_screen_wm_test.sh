#!/usr/bin/env bash
# Full screen and back under each window manager, the way it went wrong: F11 soon after the
# board comes up (from at once to 3 s after its window shows), then F11 or Esc. Leaving full
# screen gives the maximised window back every time: under openbox 20 starts, under matchbox
# with and without its title bar 4 each (its own F11 is taken out of its key table).
# Each window manager runs in a child of this script with a display of its own.
source "$(dirname "$0")/lib.sh" "$@"

if [[ -z ${E2E_WM:-} ]]; then
  command -v openbox >/dev/null || e2e_fail "openbox is missing (run scripts/setup)"
  failed=()
  for wm in "openbox:20" "matchbox-window-manager -use_titlebar yes:4" "matchbox-window-manager -use_titlebar no:4"; do
    E2E_WM=${wm%:*} E2E_STARTS=${wm##*:} bash "$0" "$E2E_APP_DIR" "$E2E_BUILD_DIR" || failed+=("${wm%:*}")
  done
  ((${#failed[@]} == 0)) || e2e_fail "failed under: ${failed[*]}"
  e2e_pass
fi

E2E_NAME="$E2E_NAME[$E2E_WM]"
wm_home=$E2E_TMP/wm-home
mkdir -p "$wm_home/.matchbox"
printf '%s\n' '<alt>f4=close' '<alt>Tab=next' >"$wm_home/.matchbox/kbdconfig"
read -r -a wm <<<"$E2E_WM"
e2e_start_display env HOME="$wm_home" "${wm[@]}"
e2e_prepare_folders

# The board's client area: X Y W H.
where() {
  xwininfo -id "$E2E_WINDOW" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
full_screen() { [[ $(where) == "0 0 $E2E_SCREEN_W $E2E_SCREEN_H" ]]; }
# Maximised: the whole screen but for a title bar and frame, and not full screen.
maximised() {
  local x y w h
  read -r x y w h <<<"$(where)"
  (( w >= E2E_SCREEN_W - 20 && h >= E2E_SCREEN_H - 80 )) && ! xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q FULLSCREEN
}
# Waits up to 5 s for a condition.
wait_for() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Waits until the window stands still for a second, up to 5 s; prints where it stands.
settled() {
  local previous= current same=0
  for _ in $(seq 50); do
    current=$(where)
    if [[ $current == "$previous" ]]; then ((++same >= 10)) && break; else same=0; fi
    previous=$current
    sleep 0.1
  done
  echo "$current"
}

failures=()
for ((run = 0; run < E2E_STARTS; run++)); do
  e2e_start_program
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "run $run: no board window within 30 s"
  # From at once to 3 s after the window shows, in steps of half a second.
  sleep "$(( (run % 7) / 2 )).$(( (run % 2) * 5 ))"
  leave=$([[ $((run % 2)) == 0 ]] && echo F11 || echo Escape)
  e2e_keys F11
  if ! wait_for full_screen; then
    failures+=("run $run: F11 gave no full screen ($(where))")
  else
    e2e_keys "$leave"
    if ! wait_for maximised; then
      failures+=("run $run: $leave after F11 gave $(where), not the maximised window")
    else
      # and it stays so once the window manager is done
      stands=$(settled)
      maximised || failures+=("run $run: $leave after F11 gave the maximised window, then $stands")
    fi
  fi
  e2e_log "run $run: $leave, $(where)"
  kill -KILL "$E2E_APP_PID" 2>/dev/null || true
  wait "$E2E_APP_PID" 2>/dev/null || true
  e2e_wait_window_gone "$E2E_BOARD_TITLE" 10 || e2e_fail "run $run: the board stayed after it was ended"
  rm -f "$E2E_PROG_DIR/opt/scores.journal"
done

if (( ${#failures[@]} > 0 )); then
  printf '  not as expected: %s\n' "${failures[@]}" >&2
  e2e_fail "${#failures[@]} of $E2E_STARTS starts failed"
fi
e2e_pass
