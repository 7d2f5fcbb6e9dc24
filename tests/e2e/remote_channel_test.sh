#!/usr/bin/env bash
# The phone page's server at the socket level: bad messages, other origins, paths off the
# page, a resend over a new connection, the limit of connections.
source "$(dirname "$0")/lib.sh" "$@"
command -v curl >/dev/null || e2e_skip "curl is missing (run scripts/setup)"

pin=1357
port=$((20000 + RANDOM % 20000))
e2e_start_display
e2e_prepare_folders
printf '[remote]\r\nport=%s\r\npin=%s\r\nstart=1\r\n' "$port" "$pin" >"$E2E_PROG_DIR/opt/remote.ini"
e2e_start_program
e2e_wait_board
served=
for _ in $(seq 100); do
  for p in $(seq "$port" $((port + 10))); do
    curl -sf -o /dev/null "http://127.0.0.1:$p/app.js" && { served=$p; break 2; }
  done
  sleep 0.1
done
[[ -n $served ]] || e2e_fail "the page is not served on ports $port to $((port + 10))"
/usr/bin/python3 "$(dirname "$0")/../remote/channel_test.py" 127.0.0.1 "$served" "$pin" >&2 ||
  e2e_fail "the channel checks failed"
e2e_pass
