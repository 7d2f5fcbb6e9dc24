#!/usr/bin/env bash
# The board never goes dark across a settings save on one screen: a pixel of the board's
# background, sampled from outside about every millisecond, shows the board from before the
# save until the new board is up; the new board comes back maximised, or full screen when it
# was.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/handover_lib.sh"

# Saves the settings unchanged while the sampler watches the board's pixel (its colour before
# in R G B), and waits for the new board: sets E2E_WINDOW.
save_watched() {
  read -r R G B <<<"$(colour_now "$DISPLAY")"
  start_sampler "$DISPLAY"
  dialog=$(e2e_open_settings $((E2E_X + PX)) $((E2E_Y + PY)))
  save_unchanged "$dialog"
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no new board"
}
full_screen() { xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# Whether the board is full screen within 5 s.
becomes_full_screen() {
  for _ in $(seq 50); do full_screen && return 0; sleep 0.1; done
  return 1
}

# --- one screen -------------------------------------------------------------------------------
e2e_start_board
save_watched
e2e_wait_drawn
check_samples one-screen "$R" "$G" "$B"
e2e_geometry "$E2E_WINDOW"
(( E2E_W == E2E_SCREEN_W && E2E_H == E2E_SCREEN_H )) || e2e_fail "the new board is not maximised: ${E2E_W}x$E2E_H"
full_screen && e2e_fail "the new board is full screen"

# Full screen before the save: the new board comes back full screen.
xdotool key --window "$E2E_WINDOW" F11
becomes_full_screen || e2e_fail "F11 left the board as it was"
e2e_wait_drawn
save_watched
becomes_full_screen || e2e_fail "the new board is not full screen"
e2e_wait_drawn
check_samples one-screen-full "$R" "$G" "$B"
e2e_log "one screen: the board never left the screen, maximised and full screen came back"
e2e_pass
