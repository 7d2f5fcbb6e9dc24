#!/usr/bin/env bash
# Two instances on the same program folder, one saving its settings while the other runs: every
# state of both files that a reader can see is whole, the saving instance restarts from them,
# the other keeps running, and no temporary file is left. A second start in the folder of a
# running board only brings that board to the front, so the second instance runs from a second
# path to the same folder (a bind mount), which the program takes for a folder of its own.
source "$(dirname "$0")/lib.sh" "$@"

# The board window of process PID, shown or not: the window manager shows one application
# window at a time.
board_window_of() {
  local w
  for w in $(xdotool search --pid "$1" 2>/dev/null || true); do
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$E2E_BOARD_TITLE" ]] && { echo "$w"; return 0; }
  done
  return 0
}
# Waits up to 20 s for a shown window of PID, other than its board, whose name starts with NAME.
wait_window_of() { # PID NAME
  local w name
  for _ in $(seq 200); do
    for w in $(xdotool search --pid "$1" 2>/dev/null || true); do
      name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
      [[ $name == "$2"* && $name != "$E2E_BOARD_TITLE" ]] || continue
      xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Waits for the board window of PID (at most 30 s) and prints it.
wait_board_of() {
  local w
  for _ in $(seq 300); do
    w=$(board_window_of "$1")
    [[ -n $w ]] && { echo "$w"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# The pids of the program's instances, through either path.
instances() {
  { e2e_program_pids; E2E_PROG_DIR=$alias e2e_program_pids; } | sort -n
}

e2e_start_display
e2e_prepare_folders
opt=$E2E_PROG_DIR/opt
alias="$E2E_TMP/别名 程序"
mkdir -p "$alias"
mount --bind "$E2E_PROG_DIR" "$alias" 2>/dev/null ||
  e2e_skip "cannot bind-mount the program folder at a second path (needs root)"
# The instances started through the second path end, and it goes, before the folders do.
trap 'status=$?; kill -KILL $(E2E_PROG_DIR=$alias e2e_program_pids) 2>/dev/null; umount -l "$alias"; (exit $status); e2e_stop_all' EXIT
# Files that the save writes differently: a number with leading zeros, names ending in LF.
sed -i 's/^Pic1ToPic6_space=23\r$/Pic1ToPic6_space=0023\r/' "$opt/opt.ini"
grep -q $'^Pic1ToPic6_space=0023\r$' "$opt/opt.ini" || e2e_fail "could not prepare opt.ini"
sed -i 's/\r$//' "$opt/dm.txt"
old_ini=$(md5sum <"$opt/opt.ini") old_names=$(md5sum <"$opt/dm.txt")

# The program's own pid of an instance just started: the newest one not in the list given.
new_instance() {
  local p
  for _ in $(seq 300); do
    p=$(instances | grep -vxF -e 0 $(printf -- '-e %s ' "$@") | tail -n1)
    [[ -n $p ]] && { echo "$p"; return 0; }
    sleep 0.1
  done
  return 1
}
e2e_start_program
first=$(new_instance 0) || e2e_fail "the first instance did not start"
first_window=$(wait_board_of "$first") || e2e_fail "the first board did not come up"
E2E_PROG_DIR=$alias e2e_start_program
second=$(new_instance "$first") || e2e_fail "the second instance did not start"
second_window=$(wait_board_of "$second") || e2e_fail "the second board did not come up"
[[ $second_window != "$first_window" ]] || e2e_fail "both instances show one window"
# The first instance holds the folder: the second says, once it has waited 5 s for it, that its
# scores are not protected, in a notice that takes no key and no press (no box to answer).
e2e_wait_drawn

# A reader that keeps looking at both files while the save runs, as a third instance starting
# then would: each state it sees must be complete.
snapshots=$E2E_TMP/snapshots
mkdir -p "$snapshots"
e2e_spawn bash -c '
  i=0
  while [[ ! -e $0/stop ]]; do
    cp "$1/opt.ini" "$0/snapshots/ini.$i" 2>/dev/null || echo "opt.ini missing at $i" >>"$0/snapshots/errors"
    cp "$1/dm.txt" "$0/snapshots/names.$i" 2>/dev/null || echo "dm.txt missing at $i" >>"$0/snapshots/errors"
    i=$((i + 1))
  done' "$E2E_TMP" "$opt"
reader=${E2E_GROUPS[-1]}

# The second board, in front, saves through its dialog: the first Tab goes to the save button.
e2e_geometry "$second_window"
xdotool mousemove --sync $((E2E_X + 1500)) $((E2E_Y + 800)) click 3
E2E_WINDOW=$second_window e2e_menu_open || { e2e_screenshot >/dev/null; e2e_fail "no menu after a right click"; }
e2e_keys Down Return
dialog=$(wait_window_of "$second" "设置") || { e2e_screenshot >/dev/null; e2e_fail "the settings dialog did not open"; }
e2e_wait_focus "$dialog" || { e2e_screenshot >/dev/null; e2e_fail "the settings dialog never took the keyboard"; }
e2e_keys Tab space
box=$(wait_window_of "$second" "岚朔记分牌") || { e2e_screenshot >/dev/null; e2e_fail "no box after saving"; }
e2e_screenshot "$E2E_TMP/saved.png" >/dev/null
e2e_wait_focus "$box" || { e2e_screenshot >/dev/null; e2e_fail "the box after saving never took the keyboard"; }
e2e_keys Return   # 保存成功，软件即将重启！
e2e_wait_exit "$second" 20 || e2e_fail "the saving instance did not end"
touch "$E2E_TMP/stop"
e2e_wait_exit "$reader" 10 || e2e_fail "the reader did not stop"

# The restarted instance comes up next to the first, which never stopped.
third=
for _ in $(seq 300); do
  third=$(instances | grep -vxF -e "$first" -e "$second" | head -n1)
  [[ -n $third ]] && break
  sleep 0.1
done
[[ -n $third ]] || e2e_fail "the saving instance did not start a new one"
wait_board_of "$third" >/dev/null || e2e_fail "the restarted board did not come up"
kill -0 "$first" 2>/dev/null || e2e_fail "the first instance ended"
[[ -n $(board_window_of "$first") ]] || e2e_fail "the first instance lost its board"

new_ini=$(md5sum <"$opt/opt.ini") new_names=$(md5sum <"$opt/dm.txt")
[[ $new_ini != "$old_ini" ]] || e2e_fail "opt.ini was not saved"
[[ $new_names != "$old_names" ]] || e2e_fail "dm.txt was not saved"
grep -q $'^Pic1ToPic6_space=23\r$' "$opt/opt.ini" || e2e_fail "opt.ini does not hold the saved value"
[[ $(od -An -c "$opt/dm.txt" | grep -o '\\r' | wc -l) -eq 10 ]] || e2e_fail "dm.txt is not ten CR LF lines"

# Every snapshot: opt.ini is the section and its 28 keys, each line ended by CR LF; dm.txt is
# the old file or the new one, byte for byte.
[[ ! -s $snapshots/errors ]] || e2e_fail "a file was missing while it was replaced: $(head -n3 "$snapshots/errors")"
count=0
for s in "$snapshots"/ini.*; do
  lines=$(grep -c $'\r$' "$s" || true)
  [[ $lines -eq 29 && $(wc -l <"$s") -eq 29 && $(tail -c2 "$s" | od -An -tx1 | tr -d ' ') == 0d0a ]] ||
    e2e_fail "a reader saw opt.ini incomplete ($(wc -c <"$s") bytes, $lines lines)"
  count=$((count + 1))
done
for s in "$snapshots"/names.*; do
  sum=$(md5sum <"$s")
  [[ $sum == "$old_names" || $sum == "$new_names" ]] || e2e_fail "a reader saw dm.txt half-written"
done
e2e_log "$count snapshots of each file taken during the save, all whole"

leftover=$(ls -A "$opt" | grep -vx -e opt.ini -e dm.txt || true)
[[ -z $leftover ]] || e2e_fail "files left in opt: $leftover"
e2e_pass
