#!/usr/bin/env bash
# The countdown as the operator runs it, heard through SDL's disk driver: its seconds set to 3
# in the console, started by T on the board, its end sound starting 3 s after the key within
# one frame (17 ms), also while a tile is scored 20 times a second; and the ranking on the
# screen: the tiles in order of score with their badges, a press scoring the team shown, and
# back at their slots.
source "$(dirname "$0")/lib.sh" "$@"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$E2E_TMP/played.raw
e2e_start_display
e2e_start_accessibility
e2e_prepare_folders
# Sounds on.
sed -i 's/^kaiqiyinxiao=.*/kaiqiyinxiao=1\r/' "$E2E_PROG_DIR/opt/opt.ini"
grep -q $'^kaiqiyinxiao=1\r$' "$E2E_PROG_DIR/opt/opt.ini" || e2e_fail "the sound switch is not in opt.ini"
e2e_start_program
e2e_wait_board
for _ in $(seq 50); do [[ -f $SDL_DISKAUDIOFILE ]] && break; sleep 0.1; done
[[ -f $SDL_DISKAUDIOFILE ]] || e2e_fail "the disk driver writes no file"

# 3 s in the console's field, found by what it shows.
e2e_keys F8
CONSOLE=$(e2e_wait_window "岚朔记分牌 操作台" 10) || e2e_fail "no console"
e2e_geometry_settled "$CONSOLE"
e2e_wait_focus "$CONSOLE" || e2e_fail "the console never took the keyboard"
e2e_click_control "岚朔记分牌 操作台" "combo box" "*"
e2e_keys ctrl+a
e2e_type 3
e2e_keys Return
e2e_wait_drawn 2
e2e_screenshot "$E2E_BUILD_DIR/e2e-countdown-console.png" >/dev/null
e2e_keys F8
e2e_wait_window_gone "岚朔记分牌 操作台" 10 || e2e_fail "the console stays"
e2e_wait_focus "$E2E_WINDOW" || e2e_fail "the board never took the keyboard back"
e2e_geometry "$E2E_WINDOW"

timing() { # [X Y PRESS_WAV]
  /usr/bin/python3 "$(dirname "$0")/countdown_timing.py" "$SDL_DISKAUDIOFILE" "$E2E_PROG_DIR/yx/时间到.wav" 3 "$@" ||
    e2e_fail "the end sound was not timed"
}
within_a_frame() { # SECONDS WHAT
  /usr/bin/python3 -c "import sys; sys.exit(0 if abs(float('$1') - 3.0) <= 0.017 else 1)" ||
    e2e_fail "$2: the end sound started $1 s after the key"
}

quiet=$(timing)
e2e_log "end sound $quiet s after the key"
within_a_frame "$quiet" "quiet board"
e2e_screenshot "$E2E_BUILD_DIR/e2e-countdown.png" >/dev/null
e2e_keys shift+t

read -r -a point <<<"$(e2e_tile_point 3 right)"
busy=$(timing "${point[0]}" "${point[1]}" "$E2E_PROG_DIR/yx/加分.wav")
e2e_log "end sound $busy s after the key, while tile 3 was scored 20 times a second"
within_a_frame "$busy" "20 presses a second"
e2e_keys shift+t
e2e_wait_drawn 2

# The console with the last changes: the presses on tile 3.
e2e_keys F8
CONSOLE=$(e2e_wait_window "岚朔记分牌 操作台" 10) || e2e_fail "no console"
e2e_wait_drawn 3
e2e_screenshot "$E2E_BUILD_DIR/e2e-changes.png" >/dev/null
e2e_keys F8
e2e_wait_window_gone "岚朔记分牌 操作台" 10 || e2e_fail "the console stays"

# The ranking, seen on the screen: R, a press on the tile in first place, R again. Tile 3 took
# the presses above, so it moves to the first place and the others, all equal, keep their slot
# order behind it; the movement is over once the screen holds still.
tile_body() { # PLACE: the tile inside its rounded corners and above its badge, as WxH+X+Y
  echo "168x188+$(( $(e2e_tile_x "$1") + 12 ))+$(( $(e2e_tile_y "$1") + 40 ))"
}
badge_corner() { # PLACE: the badge's lower left, out over the tile's bottom left corner
  echo "24x24+$(( $(e2e_tile_x "$1") - 8 ))+$(( $(e2e_tile_y "$1") + 262 + 8 - 24 ))"
}
# Whether what PICTURE_A shows at place A is what PICTURE_B shows at place B. Tiles of two
# names differ in some 450 of these pixels, of the same team in none.
same_tile() { # PICTURE_A PLACE_A PICTURE_B PLACE_B
  local n
  /usr/bin/convert "$1[$(tile_body "$2")]" +repage "$E2E_TMP/tile-a.png"
  /usr/bin/convert "$3[$(tile_body "$4")]" +repage "$E2E_TMP/tile-b.png"
  n=$(e2e_differing_pixels "$E2E_TMP/tile-a.png" "$E2E_TMP/tile-b.png" "168x200+0+0")
  (( n <= 60 ))
}
slots=$E2E_BUILD_DIR/e2e-ranking-before.png ranking=$E2E_BUILD_DIR/e2e-ranking.png
after=$E2E_BUILD_DIR/e2e-ranking-after.png back=$E2E_BUILD_DIR/e2e-ranking-off.png
e2e_screenshot "$slots" >/dev/null
e2e_keys r
e2e_wait_drawn 3
e2e_screenshot "$ranking" >/dev/null
for place_team in 1:3 2:1 3:2 4:4 5:5 6:6 7:7 8:8 9:9 10:10; do
  same_tile "$ranking" "${place_team%:*}" "$slots" "${place_team#*:}" ||
    e2e_fail "ranking: place ${place_team%:*} does not show the team of slot ${place_team#*:}"
done
for place in 1 2 10; do
  n=$(e2e_differing_pixels "$ranking" "$slots" "$(badge_corner "$place")")
  (( n * 100 >= 24 * 24 * 20 )) || e2e_fail "ranking: no badge at place $place"
done
# The press on place 1 scores the team shown there, which stays first.
e2e_press 1 right
e2e_wait_drawn 3
e2e_screenshot "$after" >/dev/null
same_tile "$after" 1 "$ranking" 1 && e2e_fail "ranking: the press on place 1 changed nothing there"
for place in 2 3; do
  same_tile "$after" "$place" "$ranking" "$place" || e2e_fail "ranking: the press on place 1 changed place $place"
done
# Off: every tile back at its slot, slot 3 with its new score.
e2e_keys r
e2e_wait_drawn 3
e2e_screenshot "$back" >/dev/null
for place_from in 1:slots:1 2:slots:2 3:after:1 4:slots:4 10:slots:10; do
  IFS=: read -r place shot from <<<"$place_from"
  same_tile "$back" "$place" "${!shot}" "$from" ||
    e2e_fail "ranking off: slot $place does not show its own team again"
done
n=$(e2e_differing_pixels "$back" "$slots" "$(badge_corner 1)")
(( n * 100 < 24 * 24 * 5 )) || e2e_fail "ranking off: a badge stays at slot 1"
e2e_pass
