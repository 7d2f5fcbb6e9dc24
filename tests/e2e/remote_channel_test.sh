#!/usr/bin/env bash
# The phone page's server at the socket level: bad messages, other origins, paths off the
# page, a resend over a new connection, the limit of connections.
source "$(dirname "$0")/lib.sh" "$@"
command -v curl >/dev/null || e2e_skip "curl is missing (run scripts/setup)"

source "$(dirname "$0")/remote_lib.sh"
pin=1357
remote_start_board "$pin"
served=$REMOTE_PORT
/usr/bin/python3 "$(dirname "$0")/../remote/channel_test.py" 127.0.0.1 "$served" "$pin" >&2 ||
  e2e_fail "the channel checks failed"
e2e_pass
