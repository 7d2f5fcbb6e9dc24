#!/usr/bin/env bash
# 20 logged-in pages on loopback, each pressing 10 times a second for 30 s: every press is
# applied once (the final scores and the journal equal the presses sent), and every page
# shows each press.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/journal_lib.sh"
command -v curl >/dev/null || e2e_skip "curl is missing (run scripts/setup)"

source "$(dirname "$0")/remote_lib.sh"
pin=8642
remote_start_board "$pin"
served=$REMOTE_PORT
seconds=${REMOTE_LOAD_SECONDS:-30}
/usr/bin/python3 "$(dirname "$0")/../remote/load.py" 127.0.0.1 "$served" "$pin" \
  --clients 20 --rate 10 --seconds "$seconds" >"$E2E_TMP/load.txt" || {
  cat "$E2E_TMP/load.txt" >&2
  e2e_fail "presses were lost, doubled or not shown"
}
sed 's/^/    /' "$E2E_TMP/load.txt" >&2
# The shipped board starts every slot at 0 with a step of 1; each slot took a tenth.
per_slot=$((20 * 10 * seconds / 10))
for slot in $(seq 10); do j_wait_score "$slot" "$per_slot"; done
e2e_log "$((per_slot * 10)) presses from 20 pages, each applied once, in the journal too"
e2e_pass
