#!/usr/bin/env bash
# The phone page's server of the Windows zip under Wine: the socket-level channel checks of
# tests/remote/channel_test.py (bad messages, origins, paths, the login by challenge, the
# limits of connections) against the program built for Windows.
# Usage: remote_test.sh ZIP BUILD_DIR
zip=$(realpath "${1:?usage: remote_test.sh ZIP BUILD_DIR}")
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || { echo "cannot unzip $zip" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/scoreboard" "$2"
E2E_NAME=windows_remote
for tool in wine wineserver unzip curl /usr/bin/python3; do
  command -v $tool >/dev/null || e2e_fail "$tool is missing (run scripts/setup)"
done
e2e_prepare_folders
rm -rf "$unpacked"
source "$(dirname "$0")/wine_lib.sh"
e2e_start_display
windows_make_prefix

pin=97531
port=$((20000 + RANDOM % 12000))   # below the local ends of connections (32768 and up)
printf '[remote]\r\nport=%s\r\npin=%s\r\nstart=1\r\n' "$port" "$pin" >"$E2E_PROG_DIR/opt/remote.ini"
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || { e2e_screenshot >/dev/null; e2e_fail "no board within 60 s"; }
served=
for _ in $(seq 200); do
  for p in $(seq "$port" $((port + 10))); do
    curl -sf -o /dev/null "http://127.0.0.1:$p/app.js" && { served=$p; break 2; }
  done
  sleep 0.1
done
[[ -n $served ]] || e2e_fail "the page is not served on ports $port to $((port + 10))"
e2e_log "the page is served on port $served"
/usr/bin/python3 "$(dirname "$0")/../remote/channel_test.py" 127.0.0.1 "$served" "$pin" >&2 ||
  e2e_fail "the channel checks failed under Wine"
e2e_pass
