# The board with its phone page on, for the remote tests: remote_start_board PIN writes
# opt/remote.ini with a random port and that PIN, starts the program, waits for the board and
# for the page, and sets REMOTE_URL (http://127.0.0.1:PORT/) and REMOTE_PORT to where it is
# served (the port asked for or, when taken, one of the ten after it).
remote_start_board() {
  e2e_start_display
  e2e_prepare_folders
  remote_write_settings "$1"
  e2e_start_program
  e2e_wait_board
  remote_wait_page
}

# Writes opt/remote.ini with a random port (REMOTE_ASKED), the PIN and start=1.
remote_write_settings() {
  REMOTE_ASKED=$((20000 + RANDOM % 12000))   # below the local ends of connections (32768 and up)
  printf '[remote]\r\nport=%s\r\npin=%s\r\nstart=1\r\n' "$REMOTE_ASKED" "$1" >"$E2E_PROG_DIR/opt/remote.ini"
}

# Waits for the page on the port asked for or one of the ten after it.
remote_wait_page() {
  local port=$REMOTE_ASKED p
  REMOTE_PORT=
  for _ in $(seq 100); do
    for p in $(seq "$port" $((port + 10))); do
      curl -sf -o /dev/null "http://127.0.0.1:$p/app.js" && { REMOTE_PORT=$p; break 2; }
    done
    sleep 0.1
  done
  [[ -n $REMOTE_PORT ]] || e2e_fail "the page is not served on ports $port to $((port + 10))"
  REMOTE_URL="http://127.0.0.1:$REMOTE_PORT/"
}

# Headless Chromium pages driven by tests/remote/pages.py: remote_start_pages starts the helper,
# `pages COMMAND ARGS...` sends it one command and fails the test unless it answers ok, and
# remote_end_pages closes its input, which ends the browsers with it.
remote_start_pages() {
  coproc PAGES { exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../remote/pages.py" 2>"$E2E_TMP/pages.log"; }
}
pages() {
  local answer
  echo "$*" >&"${PAGES[1]}"
  read -r -t 60 answer <&"${PAGES[0]}" || { cat "$E2E_TMP/pages.log" >&2; e2e_fail "no answer to: $*"; }
  [[ $answer == ok ]] || { e2e_screenshot >/dev/null; e2e_fail "$answer"; }
}
remote_end_pages() {
  local pid=$PAGES_PID
  exec {PAGES[1]}>&-
  wait "$pid" 2>/dev/null || true
}

# Skips the test where the browser, its driver or Selenium is missing.
remote_require_browser() {
  for tool in /usr/bin/python3 chromedriver; do command -v "$tool" >/dev/null || e2e_skip "$tool is missing (run scripts/setup)"; done
  command -v chromium >/dev/null || command -v chromium-browser >/dev/null || e2e_skip "chromium is missing (run scripts/setup)"
  /usr/bin/python3 -c 'import selenium' 2>/dev/null || e2e_skip "python3-selenium is missing (run scripts/setup)"
}
