# The dialog's save on damaged and refused input, on the running program: a step of `2分` is
# refused with nothing written; with an opt.ini holding a value that is no number, the dialog
# says so when shown, and a save that changes only the title writes the title, keeps every
# other line and leaves dm.txt byte for byte.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start_display
e2e_prepare_folders
ini=$E2E_PROG_DIR/opt/opt.ini names=$E2E_PROG_DIR/opt/dm.txt
# Team names as a hand editor leaves them: LF line ends, no tenth line.
printf 'Red\nBlue\nGreen\n' >"$names"
cp "$names" "$E2E_TMP/names.before"

# Right-clicks the background and picks 设置; the dialog's window comes up after any box.
pick_settings() { e2e_pick 1; }
dialog_origin() {
  local w=$1
  eval "$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print "dx=" $NF} /Absolute upper-left Y/ {print "dy=" $NF}')"
}
# The title field (主标题设置 at 320,10; the field at 104,24) and 保存设置 (507,473).
set_title() { e2e_click $(( dx + 320 + 104 + 300 )) $(( dy + 10 + 24 + 10 )); e2e_keys ctrl+a; e2e_type "$1"; }
press_save() { e2e_click $(( dx + 507 + 37 )) $(( dy + 473 + 12 )); }

# --- 2分 as the step: refused, nothing written --------------------------------------------------
e2e_start_program
e2e_wait_board
ini_before=$(md5sum <"$ini")
pick_settings
dialog=$(e2e_wait_window "设置" 10) || { e2e_screenshot >/dev/null; e2e_fail "the settings dialog did not open"; }
e2e_wait_drawn
dialog_origin "$dialog"
set_title "Step Test"
# 加减分值: 分值设置 at 323,347, the field at 327,26.
e2e_click $(( dx + 323 + 327 + 40 )) $(( dy + 347 + 26 + 10 ))
e2e_keys ctrl+a
e2e_type "2分"
press_save
e2e_answer "岚朔记分牌" Return
[[ $(md5sum <"$ini") == "$ini_before" ]] || e2e_fail "a refused save changed opt.ini"
cmp -s "$names" "$E2E_TMP/names.before" || e2e_fail "a refused save changed dm.txt"
[[ $(e2e_program_pids | wc -l) -eq 1 ]] || e2e_fail "a refused save restarted the program"
xdotool search --onlyvisible --name '^设置$' >/dev/null || e2e_fail "the dialog closed after the refusal"
e2e_log "2分 refused"
kill -KILL "$(e2e_program_pids)"
e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "the program did not end"

# --- a value that is no number: only the title is written ---------------------------------------
sed -i 's/^Pic_width=192\r$/Pic_width=192px\r/' "$ini"
grep -q $'^Pic_width=192px\r$' "$ini" || e2e_fail "could not damage opt.ini"
cp "$ini" "$E2E_TMP/ini.before"
e2e_start_program
e2e_wait_board
old_pid=$E2E_APP_PID
pick_settings
# Said before the dialog shows, in a box titled with the program's name.
e2e_answer "岚朔记分牌" Return
dialog=$(e2e_wait_window "设置" 10) || { e2e_screenshot >/dev/null; e2e_fail "the settings dialog did not open after its box"; }
e2e_wait_drawn
dialog_origin "$dialog"
set_title "Torn Title"
press_save
e2e_answer "岚朔记分牌" Return 15
e2e_wait_exit "$old_pid" 15 || e2e_fail "the saving instance did not end"
e2e_new_instance "$old_pid" >/dev/null
cmp -s "$names" "$E2E_TMP/names.before" || { xxd "$names" >&2; e2e_fail "dm.txt changed"; }
LC_ALL=C sed 's/^zhubiaoti_caption=.*\r$/zhubiaoti_caption=Torn Title\r/' "$E2E_TMP/ini.before" >"$E2E_TMP/ini.expected"
cmp -s "$ini" "$E2E_TMP/ini.expected" || { diff <(cat -A "$E2E_TMP/ini.expected") <(cat -A "$ini") >&2; e2e_fail "opt.ini is not the old file with the new title"; }
e2e_pass
