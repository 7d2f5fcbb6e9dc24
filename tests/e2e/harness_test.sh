# The harness itself: the program runs from a relocated copy of its folder (a path with a
# blank and Chinese characters) with that folder as its current folder and a private home,
# and when a test ends, by failure or by a signal, nothing it started is left running and
# its temporary folder is gone. Waiting for a settled screen fails while the screen changes.
set -euo pipefail
app_dir=$1 build_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A test that starts everything, writes down what it started, then ends as told.
cat >"$work/child.sh" <<'EOF'
source "$HARNESS_LIB" "$@"
e2e_start_display
e2e_prepare_folders
e2e_start_program
window=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no window"
{
  printf 'tmp=%q\n' "$E2E_TMP"
  printf 'folder=%q\n' "$E2E_PROG_DIR"
  printf 'cwd=%q\n' "$(readlink "/proc/$E2E_APP_PID/cwd")"
  printf 'home=%q\n' "$(tr '\0' '\n' <"/proc/$E2E_APP_PID/environ" | sed -n 's/^HOME=//p')"
  printf 'desktop=%q\n' "$E2E_DESKTOP"
  printf 'pids=%q\n' "${E2E_GROUPS[*]}"
} >"$REPORT"
case $HOW in
  fail) e2e_fail "ending on purpose" ;;
  signal) kill -TERM $$; sleep 10 ;;
  unsettled)
    # Presses low on the first tile's right half, ten a second: the score keeps changing.
    e2e_geometry "$window"
    e2e_spawn bash -c "while :; do xdotool mousemove $((E2E_X + 214)) $((E2E_Y + 336)) click 1; sleep 0.1; done"
    e2e_wait_drawn 2
    e2e_pass ;;
esac
EOF

fails=0
for how in fail signal; do
  report=$work/$how.report
  HARNESS_LIB=$here/lib.sh REPORT=$report HOW=$how bash "$work/child.sh" "$app_dir" "$build_dir" \
    >"$work/$how.out" 2>&1 && { echo "child ended well though told to $how"; fails=1; }
  [[ -s $report ]] || { echo "[$how] the child wrote no report:"; cat "$work/$how.out"; exit 1; }
  source "$report"
  [[ $folder == *" "* && $folder =~ 记分 ]] || { echo "[$how] folder without blank or Chinese: $folder"; fails=1; }
  [[ $cwd == "$folder" ]] || { echo "[$how] program ran in $cwd, not in its folder $folder"; fails=1; }
  [[ $home == "$(dirname "$desktop")" && $home == "$tmp"/* ]] || { echo "[$how] program home $home"; fails=1; }
  [[ -e $tmp ]] && { echo "[$how] temporary folder $tmp left behind"; fails=1; }
  for pid in $pids; do
    kill -0 "$pid" 2>/dev/null && { echo "[$how] process $pid ($(cat /proc/$pid/comm)) left running"; fails=1; }
  done
  (( $(wc -w <<<"$pids") == 3 )) || { echo "[$how] expected Xvfb, window manager, program: $pids"; fails=1; }
done
# Waiting for a settled screen fails the test when the screen keeps changing.
HARNESS_LIB=$here/lib.sh REPORT=$work/unsettled.report HOW=unsettled bash "$work/child.sh" "$app_dir" "$build_dir" \
  >"$work/unsettled.out" 2>&1 && { echo "[unsettled] the wait for a settled screen passed"; fails=1; }
grep -q "the screen did not settle within 2 s" "$work/unsettled.out" ||
  { echo "[unsettled] no failure for a changing screen:"; cat "$work/unsettled.out"; fails=1; }

if (( fails )); then echo "FAIL"; exit 1; fi
echo "PASS"
