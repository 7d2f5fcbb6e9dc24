# A save killed at any moment leaves opt.ini whole: the old file or the new one, never a mix.
# 40 rounds, each a fresh program whose dialog saves a new title over a settings file with
# 10 MB of another section first (so that a save takes long enough to be hit), killed with
# SIGKILL at a random moment after 保存设置 is pressed or while the save's temporary file is there.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"

e2e_start_display
e2e_prepare_folders
ini=$E2E_PROG_DIR/opt/opt.ini
{
  printf '[other]\r\n'
  for i in $(seq 150000); do printf 'k%d=%s\r\n' "$i" xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx; done
  cat "$ini"
} >"$E2E_TMP/large.ini"
mv "$E2E_TMP/large.ini" "$ini"
e2e_log "opt.ini of $(stat -c %s "$ini") bytes"

old_kept=0 new_kept=0 cut_short=0 mid_write=0
for round in $(seq 40); do
  cp "$ini" "$E2E_TMP/old.ini"
  LC_ALL=C sed "s/^zhubiaoti_caption=.*\r\$/zhubiaoti_caption=Kill $round\r/" "$E2E_TMP/old.ini" >"$E2E_TMP/new.ini"
  cmp -s "$E2E_TMP/old.ini" "$E2E_TMP/new.ini" && e2e_fail "round $round: no new title to save"

  e2e_start_program
  e2e_wait_board
  open_dialog
  set_title "Kill $round"
  # 保存设置, then the kill: in odd rounds 0 to 600 ms later, in even ones as soon as the save's
  # temporary file is there, in the middle of its write however fast the disk is today.
  pids=$(e2e_program_pids)
  [[ -n $pids ]] || e2e_fail "round $round: no program to kill"
  xdotool mousemove $(( dx + 507 + 37 )) $(( dy + 473 + 12 )) sleep 0.05 click 1
  if (( round % 2 )); then
    sleep "0.$(printf '%03d' $(( RANDOM % 600 )))"
  else
    for ((i = 0; i < 2000000; i++)); do [[ -e $ini.tmp ]] && { mid_write=$((mid_write + 1)); break; }; done
  fi
  kill -KILL $pids
  e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "round $round: the program did not end"

  if cmp -s "$ini" "$E2E_TMP/old.ini"; then old_kept=$((old_kept + 1))
  elif cmp -s "$ini" "$E2E_TMP/new.ini"; then new_kept=$((new_kept + 1))
  else e2e_fail "round $round: opt.ini is neither the old file nor the new one ($(stat -c %s "$ini") bytes)"
  fi
  # A kill during the write leaves its temporary file beside opt.ini, never in its place.
  for f in "$E2E_PROG_DIR"/opt/*; do
    case $(basename "$f") in
      opt.ini | dm.txt | scores.journal*) ;;
      *) cut_short=$((cut_short + 1)); rm -f "$f" ;;
    esac
  done
done
e2e_log "40 kills ($mid_write with the temporary file there): old opt.ini $old_kept, new $new_kept, a temporary file left $cut_short"
(( old_kept > 0 && new_kept > 0 )) || e2e_fail "the kills never fell on both sides of the save"
e2e_pass
