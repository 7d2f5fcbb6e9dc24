#!/usr/bin/env bash
# The countdown as the operator runs it, heard through SDL's disk driver: its seconds set to 3
# in the console, started by T on the board, its end sound starting 3 s after the key within
# one frame (17 ms), also while a tile is scored 20 times a second; and the ranking on
# screenshots, before and after a press re-sorts it.
source "$(dirname "$0")/lib.sh" "$@"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$E2E_TMP/played.raw
e2e_start_display
e2e_prepare_folders
# Sounds on.
sed -i 's/^kaiqiyinxiao=.*/kaiqiyinxiao=1\r/' "$E2E_PROG_DIR/opt/opt.ini"
grep -q $'^kaiqiyinxiao=1\r$' "$E2E_PROG_DIR/opt/opt.ini" || e2e_fail "the sound switch is not in opt.ini"
e2e_start_program
e2e_wait_board
[[ -f $SDL_DISKAUDIOFILE ]] || sleep 2
[[ -f $SDL_DISKAUDIOFILE ]] || e2e_fail "the disk driver writes no file"

# 3 s in the console's field: its panel as console_test.sh finds it; the 倒计时 group is at the
# top of the column right of it, the field at its left, under the group's title.
e2e_keys F8
CONSOLE=$(e2e_wait_window "岚朔记分牌 操作台" 10) || e2e_fail "no console"
e2e_geometry_settled "$CONSOLE"
e2e_wait_focus "$CONSOLE" || e2e_fail "the console never took the keyboard"
panel_x=$((E2E_X + 16 + (E2E_W - 32 - 684 - 16 - 520) / 2)) panel_y=$((E2E_Y + 16))
e2e_click $((panel_x + 684 + 16 + 12 + 80)) $((panel_y + 65))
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

# The ranking: R, then a press on the tile in first place; the movement is over once the
# screen holds still.
e2e_keys r
e2e_wait_drawn 3
e2e_screenshot "$E2E_BUILD_DIR/e2e-ranking.png" >/dev/null
e2e_press 1 right
e2e_wait_drawn 3
e2e_screenshot "$E2E_BUILD_DIR/e2e-ranking-after.png" >/dev/null
e2e_pass
