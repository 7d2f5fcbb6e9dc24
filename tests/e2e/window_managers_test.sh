#!/usr/bin/env bash
# The board fills the window it is given under several window managers: matchbox with its
# title bar (which never reports the window maximised), openbox (which does, and whose
# restore gives back the designed outer size 1320 x 680), and none at all. In each the
# background covers the whole client area, the title is centred on the real width and a
# question box comes up centred on the board.
# Each window manager runs in a child of this script with a display of its own.
source "$(dirname "$0")/lib.sh" "$@"

if [[ -z ${E2E_WM:-} ]]; then
  command -v openbox >/dev/null || e2e_fail "openbox is missing (run scripts/setup)"
  command -v wmctrl >/dev/null || e2e_fail "wmctrl is missing (run scripts/setup)"
  failed=()
  for wm in "matchbox-window-manager -use_titlebar yes" openbox none; do
    E2E_WM=$wm bash "$0" "$E2E_APP_DIR" "$E2E_BUILD_DIR" || failed+=("$wm")
  done
  ((${#failed[@]} == 0)) || e2e_fail "failed under: ${failed[*]}"
  e2e_pass
fi

E2E_NAME="$E2E_NAME[${E2E_WM%% *}]"
# The client area from the X server itself.
e2e_geometry() { e2e_client_geometry "$1"; }
read -r -a wm <<<"$E2E_WM"
e2e_start_display "${wm[@]}"
e2e_prepare_folders
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board window within 30 s"

# The window manager settles the window's size: wait until it stops changing.
previous=
for _ in $(seq 50); do
  e2e_geometry "$E2E_WINDOW"
  current="${E2E_W}x$E2E_H+$E2E_X+$E2E_Y"
  [[ $current == "$previous" ]] && break
  previous=$current
  sleep 0.2
done
e2e_wait_drawn
e2e_screenshot >/dev/null
e2e_log "client area $current"
if [[ $E2E_WM == none ]]; then
  (( E2E_W == 1320 && E2E_H == 680 )) || e2e_fail "without a window manager the board is ${E2E_W}x$E2E_H"
else
  (( E2E_W >= E2E_SCREEN_W - 20 && E2E_H >= E2E_SCREEN_H - 80 )) ||
    e2e_fail "the window manager gave the board only ${E2E_W}x$E2E_H"
fi

e2e_expect_background_alone
differs() { e2e_differs_from_background "$@"; }

failures=()
# Right of the shipped grid (tiles end at 1128) down to the bottom edge, and the bottom edge
# across the whole width: the background is drawn there.
right=$(differs $((E2E_W - 1160 - 4)) $((E2E_H - 4)) 1160 0)
(( right <= 3 )) || failures+=("right of the grid: ${right}% differs from the background")
bottom=$(differs $((E2E_W - 8)) 20 4 $((E2E_H - 24)))
(( bottom <= 3 )) || failures+=("bottom edge: ${bottom}% differs from the background")

# The title (near the top, above the tiles at 106) is centred on the window's width.
band=$E2E_TMP/title.png
/usr/bin/convert "$E2E_SHOT" "$E2E_BACKGROUND_ALONE" -compose difference -composite \
  -crop "${E2E_W}x70+$E2E_X+$((E2E_Y + 24))" +repage -colorspace gray -threshold 12% "$band"
box=$(/usr/bin/convert "$band" -format '%@' info:)
if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && (( BASH_REMATCH[1] >= 100 )); then
  centre=$(( BASH_REMATCH[3] + BASH_REMATCH[1] / 2 ))
  (( centre - E2E_W / 2 <= 12 && E2E_W / 2 - centre <= 12 )) ||
    failures+=("title centred at $centre in a ${E2E_W}-wide window")
else
  failures+=("no title found near the top (box $box)")
fi

# The reset question, from the menu over the background, comes up centred on the board.
xdotool mousemove $((E2E_X + E2E_W - 100)) $((E2E_Y + E2E_H - 100)) sleep 0.05 click 3
e2e_menu_open || e2e_fail "no menu after a right click on the background"
e2e_keys Down Down Return
question=$(e2e_wait_window "提示" 10) || e2e_fail "no reset question"
board_x=$E2E_X board_y=$E2E_Y board_w=$E2E_W board_h=$E2E_H
e2e_geometry_settled "$question"
dx=$(( (E2E_X + E2E_W / 2) - (board_x + board_w / 2) ))
dy=$(( (E2E_Y + E2E_H / 2) - (board_y + board_h / 2) ))
# Qt places a box by a guessed frame before it has one: within 50 pixels.
(( dx * dx + dy * dy <= 50 * 50 )) ||
  failures+=("question centred $dx,$dy off the board's centre")
e2e_keys Escape
e2e_wait_window_gone "提示" 10 || e2e_fail "the question stayed open"
E2E_X=$board_x E2E_Y=$board_y E2E_W=$board_w E2E_H=$board_h

# A window manager that reports the window maximised restores it to the designed outer size
# 1320 x 680 (up to the frame, which Qt may still measure as the maximised one).
if [[ $E2E_WM == openbox ]]; then
  wmctrl -i -r "$E2E_WINDOW" -b remove,maximized_vert,maximized_horz
  restored() {
    e2e_geometry "$E2E_WINDOW"
    frame=$(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"$frame"
    outer_w=$((E2E_W + fl + fr)) outer_h=$((E2E_H + ft + fb))
    (( outer_w >= 1320 && outer_w <= 1320 + fl + fr && outer_h >= 680 && outer_h < 680 + ft + fb ))
  }
  for _ in $(seq 50); do restored && break; sleep 0.1; done
  restored || failures+=("restored to an outer ${outer_w}x$outer_h, not 1320 x 680")
fi

if (( ${#failures[@]} > 0 )); then
  printf '  not as expected: %s\n' "${failures[@]}" >&2
  cp "$E2E_SHOT" "$E2E_BUILD_DIR/e2e-wm-${E2E_WM%% *}.png"
  e2e_fail "${#failures[@]} checks failed"
fi
e2e_pass
