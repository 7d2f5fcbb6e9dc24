# What the hand-over's screen tests share, sourced after lib.sh: a pixel of the screen sampled
# from outside about every millisecond, and a settings save waited for.
SAMPLER=$E2E_BUILD_DIR/tests/e2e/pixel_sampler
[[ -x $SAMPLER ]] || e2e_skip "no pixel sampler built (libx11-dev missing)"
E2E_CONSOLE_TITLE="岚朔记分牌 操作台"
# A point of the background clear of the tiles, the title, the dialog and the boxes.
PX=1850 PY=1000

# Starts sampling screen DISPLAY_NAME's pixel in the background.
start_sampler() { # DISPLAY_NAME
  rm -f "$E2E_TMP/stop"
  DISPLAY=$1 "$SAMPLER" $PX $PY "$E2E_TMP/stop" >"$E2E_TMP/samples" 2>"$E2E_TMP/gaps" &
  sampler=$!
}
# Stops it and checks every colour it saw against the background's colour (R G B) at that
# point: a channel more than 40 off is a frame without the board.
check_samples() { # WHAT R G B
  local what=$1 r=$2 g=$3 b=$4
  touch "$E2E_TMP/stop"
  wait "$sampler"
  cat "$E2E_TMP/samples" "$E2E_TMP/gaps" >"$E2E_BUILD_DIR/e2e-$what-samples.txt"
  local samples gap
  samples=$(sed -n 's/^samples //p' "$E2E_TMP/samples")
  gap=$(sed -n 's/^longest_gap_ms //p' "$E2E_TMP/samples")
  e2e_log "$what: $samples samples, longest gap ${gap} ms, colours: $(grep -v '^[sl]' "$E2E_TMP/samples" | tr '\n' ';')"
  (( samples > 200 )) || e2e_fail "$what: only $samples samples"
  local first last colour c bad=
  while read -r first last colour; do
    [[ $first =~ ^[0-9] ]] || continue
    c=$((16#$colour))
    if (( ( (c >> 16) - r ) ** 2 > 1600 || ( ((c >> 8) & 255) - g ) ** 2 > 1600 || ( (c & 255) - b ) ** 2 > 1600 )); then
      bad+="$first-$last ms: #$colour; "
    fi
  done <"$E2E_TMP/samples"
  [[ -z $bad ]] || e2e_fail "$what: frames without the board (background $r $g $b): $bad"
}
# The colour of the sampled point on screen DISPLAY_NAME now.
colour_now() { # DISPLAY_NAME
  /usr/bin/import -display "$1" -window root "$E2E_TMP/now.png"
  e2e_pixel "$E2E_TMP/now.png" $PX $PY
}
# The settings saved unchanged from the dialog, the message answered, the hand-over waited
# for: the old instance ends, a new one holds the board.
save_unchanged() { # DIALOG_ID
  local old_pid=$E2E_APP_PID
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  e2e_keys Tab space
  e2e_answer "岚朔记分牌" Return
  e2e_wait_exit "$old_pid" 20 || e2e_fail "the old instance did not end"
  E2E_APP_PID=$(e2e_new_instance "$old_pid")
}

