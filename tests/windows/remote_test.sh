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
source "$(dirname "$0")/wine_lib.sh"
windows_require unzip curl /usr/bin/python3
e2e_prepare_folders
rm -rf "$unpacked"
source "$(dirname "$0")/../e2e/remote_lib.sh"
e2e_start_display
windows_make_prefix

pin=97531
remote_write_settings "$pin"
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || { e2e_screenshot >/dev/null; e2e_fail "no board within 60 s"; }
remote_wait_page
e2e_log "the page is served on port $REMOTE_PORT"
/usr/bin/python3 "$(dirname "$0")/../remote/channel_test.py" 127.0.0.1 "$REMOTE_PORT" "$pin" >&2 ||
  e2e_fail "the channel checks failed under Wine"
e2e_pass
