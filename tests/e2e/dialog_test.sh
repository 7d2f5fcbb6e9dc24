# The settings dialog of the running program, opened from the board's menu. At the first showing
# the first Tab reaches the save button; saving shows the success box, and once it is answered
# the old instance ends without the close question and a new one starts from the files just
# written. A changed title reaches the new board.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start_board
old_pid=$E2E_APP_PID
e2e_geometry "$E2E_WINDOW"
bx=$E2E_X by=$E2E_Y bw=$E2E_W

# The client area's place on the screen (xdotool adds the frame's offset once more).
client_origin() {
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "CX=" $NF} /Absolute upper-left Y/ {print "CY=" $NF}
                                   /^ *Width:/ {print "CW=" $NF} /^ *Height:/ {print "CH=" $NF}')"
}

setting() {
  iconv -f CP936 -t UTF-8 "$E2E_PROG_DIR/opt/opt.ini" | tr -d '\r' | sed -n "s/^$1=//p" | head -n1
}
before_ini=$(setting zhubiaoti_caption)
[[ -n $before_ini && $before_ini != "Final Round 7" ]] || e2e_fail "unexpected shipped caption '$before_ini'"
e2e_screenshot "$E2E_TMP/board-before.png" >/dev/null

# Opens the dialog from the board's menu (on the right button's release; 设置 comes first).
# Sets dialog, dx and dy.
open_dialog() {
  dialog=$(e2e_open_settings $(( bx + bw - 200 )) $(( by + 60 )))
  [[ $(xprop -id "$dialog" _NET_WM_NAME) == *'= "设置"' ]] || e2e_fail "dialog caption: $(xprop -id "$dialog" _NET_WM_NAME)"
  client_origin "$dialog"
  dx=$CX dy=$CY
  (( CW == 1045 && CH == 510 )) || e2e_fail "dialog client area ${CW}x${CH}, not 1045x510"
  local centre_x=$(( dx + CW / 2 - E2E_SCREEN_W / 2 )) centre_y=$(( dy + CH / 2 - E2E_SCREEN_H / 2 ))
  (( ${centre_x#-} <= 30 && ${centre_y#-} <= 30 )) ||
    e2e_fail "dialog not centred on the screen (client at $dx,$dy)"
}

# Answers the success box and waits for the old instance to end and a new board to come up.
# Sets old_pid to the new instance.
restart_after_message() {
  local new_pid=
  # Nothing restarts while the message is up: it is up once it has the keyboard.
  e2e_wait_box "岚朔记分牌" 10 >/dev/null || exit 1
  [[ $(e2e_program_pids | wc -l) -eq 1 ]] || e2e_fail "a new instance started before the message was closed"
  e2e_keys Return
  e2e_wait_exit "$old_pid" 15 || { e2e_screenshot >/dev/null; e2e_fail "the old instance did not end"; }
  # Ending asked nothing: no question box came up on the way out.
  xdotool search --onlyvisible --name '^提示$' >/dev/null 2>&1 && e2e_fail "a question was asked on the way out"
  new_pid=$(e2e_new_instance "$old_pid")
  [[ $(readlink "/proc/$new_pid/exe") == "$E2E_PROG_DIR/scoreboard" ]] ||
    e2e_fail "the new instance is not the program's own executable"
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "the new board did not come up"
  e2e_wait_drawn
  old_pid=$new_pid
}

# At the first showing no control has the focus: the first Tab reaches 保存设置, and Space
# presses it. The unchanged settings are saved and the program restarts.
open_dialog
cp "$(e2e_screenshot)" "$E2E_BUILD_DIR/e2e-dialog.png"
e2e_log "screenshot: $E2E_BUILD_DIR/e2e-dialog.png"
ini_before=$(md5sum <"$E2E_PROG_DIR/opt/opt.ini")
e2e_keys Tab space
restart_after_message
[[ $(md5sum <"$E2E_PROG_DIR/opt/opt.ini") == "$ini_before" ]] || e2e_fail "saving unchanged settings changed opt.ini"

# In the new instance: a new title, saved with the mouse.
open_dialog
# A new title: the title field stands in 主标题设置 (320,10) at 104,24, 576 wide.
e2e_click $(( dx + 320 + 104 + 300 )) $(( dy + 10 + 24 + 10 ))
e2e_keys ctrl+a
e2e_type "Final Round 7"
# A new add sound through its picker: the lookup button at the right end of the field
# (音效设置 at 11,347; the field at 88,24, 193 wide). The picker opens in yx, so a typed
# name lands there; the file need not exist. (Typed in ASCII: xdotool drops Chinese keys now
# and then.)
e2e_click $(( dx + 11 + 88 + 193 - 10 )) $(( dy + 347 + 24 + 10 ))
e2e_wait_window "打开" 10 >/dev/null || { e2e_screenshot >/dev/null; e2e_fail "the sound picker did not open"; }
e2e_wait_drawn
e2e_type "new add.wav"
e2e_keys Return
e2e_wait_window_gone "打开" 10 || e2e_fail "the sound picker did not close"
# 保存设置 at 507,473, 75x25.
e2e_click $(( dx + 507 + 37 )) $(( dy + 473 + 12 ))
e2e_wait_window "岚朔记分牌" 10 >/dev/null || { e2e_screenshot >/dev/null; e2e_fail "no message after saving"; }
[[ $(setting zhubiaoti_caption) == "Final Round 7" ]] || e2e_fail "the new title was not written before the message"
# Inside the program folder, kept relative to it.
[[ $(setting jiafenyinxiao) == "yx/new add.wav" ]] || e2e_fail "the picked sound was not written: $(setting jiafenyinxiao)"
restart_after_message

# The new board shows the title just saved, and nothing else changed.
e2e_screenshot "$E2E_TMP/board-after.png" >/dev/null
cp "$E2E_TMP/board-after.png" "$E2E_BUILD_DIR/e2e-dialog-restarted.png"
title_band="${bw}x120+${bx}+${by}"
changed=$(e2e_differing_pixels "$E2E_TMP/board-before.png" "$E2E_TMP/board-after.png" "$title_band" 10)
(( changed > 500 )) || e2e_fail "the title band did not change after the restart ($changed pixels)"
rest_band="${bw}x500+${bx}+$(( by + 300 ))"
rest=$(e2e_differing_pixels "$E2E_TMP/board-before.png" "$E2E_TMP/board-after.png" "$rest_band" 10)
(( rest < 2000 )) || e2e_fail "the board changed below the title after the restart ($rest pixels)"
e2e_pass
