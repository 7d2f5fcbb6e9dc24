# Text pasted through the real clipboard into the dialog's one-line fields arrives with each
# line break turned into a blank, so the save writes one title line and ten team lines; and
# Escape in the dialog closes nothing, so what was typed before it is still saved.
source "$(dirname "$0")/lib.sh" "$@"

command -v xclip >/dev/null || e2e_fail "xclip is missing (run scripts/setup)"

e2e_start_board
e2e_geometry "$E2E_WINDOW"
dialog=$(e2e_open_settings $(( E2E_X + 1500 )) $(( E2E_Y + 800 )))
eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print "dx=" $NF} /Absolute upper-left Y/ {print "dy=" $NF}')"

# Offers TEXT (printf escapes) on the clipboard, as another program would.
clipboard() {
  local want
  want=$(printf "$1" | od -An -tx1)
  e2e_spawn sh -c "printf '$1' | exec xclip -selection clipboard -quiet" >/dev/null 2>&1
  for _ in $(seq 50); do
    [[ $(xclip -o -selection clipboard 2>/dev/null | od -An -tx1) == "$want" ]] && return 0
    sleep 0.1
  done
  e2e_fail "the clipboard does not hold the text"
}

# The title field (主标题设置 at 320,10; the field at 104,24): the whole text replaced by a paste.
clipboard 'Title\r\nPic_height=5'
e2e_click $(( dx + 320 + 104 + 300 )) $(( dy + 10 + 24 + 10 ))
e2e_keys ctrl+a ctrl+v
# The team count (参赛队设置 at 320,153; the combo box at 153,27) typed as 10 enables the names.
e2e_click $(( dx + 320 + 153 + 40 )) $(( dy + 153 + 27 + 10 ))
e2e_keys ctrl+a
e2e_type "10"
# Name field 1 (at 22,72): a click empties it, then the paste.
clipboard 'AAA\nBBB'
e2e_click $(( dx + 320 + 22 + 50 )) $(( dy + 153 + 72 + 10 ))
e2e_keys ctrl+v

# Escape, with the focus in the name field: the dialog stays.
e2e_keys Escape
! e2e_wait_window_gone "设置" 2 || e2e_fail "Escape closed the dialog"
cp "$(e2e_screenshot)" "$E2E_BUILD_DIR/e2e-paste.png"
e2e_log "screenshot: $E2E_BUILD_DIR/e2e-paste.png"

# 保存设置 at 507,473.
e2e_click $(( dx + 507 + 37 )) $(( dy + 473 + 12 ))
e2e_wait_window "岚朔记分牌" 10 >/dev/null || { e2e_screenshot >/dev/null; e2e_fail "no message after saving"; }

ini=$E2E_PROG_DIR/opt/opt.ini names=$E2E_PROG_DIR/opt/dm.txt
[[ $(grep -c '^Pic_height=' "$ini") -eq 1 ]] || e2e_fail "opt.ini holds $(grep -c '^Pic_height=' "$ini") Pic_height lines"
grep -q $'^Pic_height=262\r$' "$ini" || e2e_fail "Pic_height changed: $(grep '^Pic_height=' "$ini" | od -c)"
grep -q $'^zhubiaoti_caption=Title Pic_height=5\r$' "$ini" ||
  e2e_fail "title saved as: $(grep -a '^zhubiaoti_caption=' "$ini" | od -c | head -n3)"
[[ $(tr -cd '\n' <"$names" | wc -c) -eq 10 && $(tr -cd '\r' <"$names" | wc -c) -eq 10 ]] ||
  e2e_fail "dm.txt is not ten lines: $(od -c "$names" | head -n5)"
mapfile -t lines < <(iconv -f CP936 -t UTF-8 "$names" | tr -d '\r')
[[ ${lines[0]} == "AAA BBB" ]] || e2e_fail "name 1 saved as '${lines[0]}'"
[[ ${lines[1]} == "雄鹰队" && ${lines[9]} == "探索队" ]] || e2e_fail "the other names moved: ${lines[*]}"
e2e_keys Return
e2e_wait_exit "$E2E_APP_PID" 15 || e2e_fail "the program did not restart"
e2e_pass
