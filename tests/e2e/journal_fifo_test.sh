#!/usr/bin/env bash
# A FIFO at the journal's name is no journal: the board still starts, asks nothing, and its
# first change replaces the FIFO with a whole journal.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

e2e_start_display
e2e_prepare_folders
mkfifo "$(J_FILE)"
e2e_start_program
e2e_wait_board
e2e_box_comes "提示" 2 && e2e_fail "a question about a FIFO"
e2e_press 2 right
j_wait_score 2 1
[[ -f $(J_FILE) && ! -p $(J_FILE) ]] || e2e_fail "the journal is not a regular file after a change"
e2e_pass
