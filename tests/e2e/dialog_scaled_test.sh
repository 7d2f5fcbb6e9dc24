#!/usr/bin/env bash
# The settings dialog on a 1920 x 1080 screen at 200 % (QT_SCALE_FACTOR=2, a 960 x 540 logical
# screen): it fits the screen inside a scroll area, and scrolling brings its right column into
# view. (At scale 1 dialog_test checks that it keeps its designed 1045 x 510.)
source "$(dirname "$0")/lib.sh" "$@"

export QT_SCALE_FACTOR=2
e2e_start_board
e2e_geometry "$E2E_WINDOW"

# The client area from the X server (xdotool counts a reparenting frame twice).
client() {
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "CX=" $NF} /Absolute upper-left Y/ {print "CY=" $NF}
                                   /^ *Width:/ {print "CW=" $NF} /^ *Height:/ {print "CH=" $NF}')"
}

dialog=$(e2e_open_settings $((E2E_X + E2E_W - 200)) $((E2E_Y + 100)))
client "$dialog"
e2e_log "dialog client ${CW}x$CH at $CX,$CY"
(( CX >= 0 && CY >= 0 && CX + CW <= E2E_SCREEN_W && CY + CH <= E2E_SCREEN_H )) || {
  e2e_screenshot >/dev/null; e2e_fail "the dialog (${CW}x$CH at $CX,$CY) does not fit the screen"; }
before=$(e2e_screenshot "$E2E_TMP/before.png")

# Alt and the wheel scroll sideways: N steps to the right, then the screen drawn.
scroll_right() { # N
  xdotool keydown alt
  for _ in $(seq "$1"); do xdotool click 5; done
  xdotool keyup alt
  e2e_wait_drawn
}

# To the right end.
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
e2e_caught_up "$dialog"
scroll_right 20
after=$(e2e_screenshot "$E2E_TMP/after.png")
cp "$after" "$E2E_BUILD_DIR/e2e-dialog-scaled.png"
moved=$(e2e_differing_pixels "$before" "$after" "${CW}x${CH}+${CX}+${CY}" 10)
(( moved * 100 / (CW * CH) >= 5 )) ||
  e2e_fail "scrolling showed nothing new (only $moved pixels changed)"

# At the right end: more scrolling changes nothing.
scroll_right 5
still=$(e2e_screenshot "$E2E_TMP/still.png")
more=$(e2e_differing_pixels "$after" "$still" "${CW}x${CH}+${CX}+${CY}" 10)
(( more * 100 / (CW * CH) < 1 )) || e2e_fail "the dialog kept scrolling ($more pixels changed)"
e2e_pass
