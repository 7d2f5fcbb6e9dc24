#!/usr/bin/env bash
# Attacks on the phone page's server from many loopback addresses (tests/remote/attacks.py):
# deep nesting, huge frames, a flood into a channel that never reads, one address holding
# every channel, a replayed login and wrong PINs from 50 addresses. While each runs, a key on
# the board scores within 100 ms and a judge elsewhere logs in and scores.
source "$(dirname "$0")/lib.sh" "$@"
command -v curl >/dev/null || e2e_skip "curl is missing (run scripts/setup)"

source "$(dirname "$0")/remote_lib.sh"
pin=246810
remote_start_board "$pin"
pid=$(e2e_program_pids | head -n1)
[[ -n $pid ]] || e2e_fail "no program process"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
/usr/bin/python3 "$(dirname "$0")/../remote/attacks.py" 127.0.0.1 "$REMOTE_PORT" "$pin" "$pid" \
  ${REMOTE_ATTACKS:-} >&2 || e2e_fail "attacks got through (above)"
e2e_pass
