#!/usr/bin/env bash
# Scores follow their teams across settings saves mid-contest and after a kill: a save with
# only the title changed, one with the count lowered and the names moved, one with a name
# corrected, each taken over by the new instance with no question; then kill -9, the names
# reordered by hand in dm.txt, and Yes.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

e2e_start_display
e2e_prepare_folders
# Four teams, one of them misspelt.
printf 'Red\r\nBlue\r\nGren\r\nYellow\r\n\r\n\r\n\r\n\r\n\r\n\r\n' >"$E2E_PROG_DIR/opt/dm.txt"
LC_ALL=C sed -i 's|^cansaidui_count=.*\r$|cansaidui_count=4\r|' "$E2E_PROG_DIR/opt/opt.ini"
e2e_start_program
e2e_wait_board

# The record's line of a team, as the export writes it.
record_has() { # FILE NAME SCORE
  iconv -f GBK -t UTF-8 "$1" | grep -qx "$2得分：$3"$'\r'
}
expect_record() { # WHAT NAME SCORE ...
  local what=$1 file="$E2E_TMP/record-$RANDOM.txt"
  shift
  j_export "$file"
  while (($#)); do
    record_has "$file" "$1" "$2" ||
      e2e_fail "$what: no line '$1得分：$2' in the record: $(iconv -f GBK -t UTF-8 "$file" | tr '\r\n' '  ')"
    shift 2
  done
}

setting() { iconv -f CP936 -t UTF-8 "$E2E_PROG_DIR/opt/opt.ini" | tr -d '\r' | sed -n "s/^$1=//p" | head -n1; }
names() { iconv -f CP936 -t UTF-8 "$E2E_PROG_DIR/opt/dm.txt" | tr -d '\r' | head -n4 | tr '\n' ' '; }
# Fields of the dialog by their design places: the title in 主标题设置 (320,10) at 104,24;
# the count in 参赛队设置 (320,153) at 153,27; name N at its field's place there.
NAME_LEFT=(0 22 156 291 425 560 22 156 291 425 560)
NAME_TOP=(0 72 72 72 72 72 116 116 116 116 116)
set_count() { e2e_click $((dx + 320 + 153 + 40)) $((dy + 153 + 37)); e2e_keys ctrl+a; e2e_type "$1"; }
# A click on a name field empties it.
set_name() { e2e_click $((dx + 320 + ${NAME_LEFT[$1]} + 60)) $((dy + 153 + ${NAME_TOP[$1]} + 10)); e2e_type "$2"; }

for _ in 1 2 3; do e2e_press 1 right; done   # Red 3
e2e_press 2 left                             # Blue -1
e2e_press 3 right; e2e_press 3 right         # Gren 2
e2e_press 4 right                            # Yellow 1
j_wait_score 4 1

open_dialog
set_title "Round 2"
save_and_take_over
[[ $(setting zhubiaoti_caption) == "Round 2" ]] || e2e_fail "the title was not saved: $(setting zhubiaoti_caption)"
expect_record "title changed" Red 3 Blue -1 Gren 2 Yellow 1
e2e_log "a save with the title changed: every score carried over"
e2e_press 1 right                            # Red 4: the new instance scores on

open_dialog
set_count 3
set_name 1 Blue; set_name 2 Gren; set_name 3 Yellow
save_and_take_over
[[ $(setting cansaidui_count) == 3 && $(names) == "Blue Gren Yellow  " ]] ||
  e2e_fail "count and names not saved: $(setting cansaidui_count), $(names)"
expect_record "count lowered, names moved" Blue -1 Gren 2 Yellow 1
j_wait_score 1 -1
e2e_log "a save with the count lowered and the names moved: the scores followed their teams"

open_dialog
# The name fields open disabled; picking the count again enables its three.
set_count 3
set_name 2 Green
save_and_take_over
[[ $(names) == "Blue Green Yellow  " ]] || e2e_fail "the corrected name was not saved: $(names)"
expect_record "a name corrected" Blue -1 Green 2 Yellow 1
e2e_log "a save with a name corrected: it kept its score"

# kill -9, the teams reordered by hand, Yes: each team its own score again.
e2e_press 3 right                            # Yellow 2
j_wait_score 3 2
j_kill
printf 'Yellow\r\nGreen\r\nBlue\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' >"$E2E_PROG_DIR/opt/dm.txt"
j_restart
e2e_answer "提示" Return                     # Yes
expect_record "after kill -9, a reorder and Yes" Yellow 2 Green 2 Blue -1
e2e_log "kill -9 and a reorder by hand: Yes gave each team its own score"
e2e_pass
