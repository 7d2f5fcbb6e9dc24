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
