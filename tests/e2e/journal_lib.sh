# What the score journal's end-to-end tests share, sourced after lib.sh: presses on the shipped
# grid, the menu, the boxes, and a reading of the journal file with the shell's own tools.

# The shipped grid: tiles 192 x 262 from 64,106, 218 apart, the lower row at 391.
j_tile_x() { echo $((E2E_X + 64 + (($1 - 1) % 5) * 218)); }
j_tile_y() { echo $((E2E_Y + ($1 <= 5 ? 106 : 391))); }
# A screen point in the lower part of slot N's tile, clear of its labels: left or right half.
j_point() { # SLOT left|right
  local x y
  x=$(j_tile_x "$1"); y=$(($(j_tile_y "$1") + 230))
  if [[ $2 == left ]]; then x=$((x + 40)); else x=$((x + 150)); fi
  echo "$x $y"
}
j_press() { # SLOT left|right
  local p
  read -r -a p <<<"$(j_point "$1" "$2")"
  xdotool mousemove "${p[0]}" "${p[1]}" sleep 0.05 click 1
  sleep 0.15
}

# Whether a popup (an override-redirect window of the program) is shown.
j_menu_open() {
  local w windows
  for _ in $(seq 30); do
    windows=$(xdotool search --onlyvisible --class scoreboard 2>/dev/null || true)
    for w in $windows; do
      [[ $w != "$E2E_WINDOW" ]] || continue
      xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    sleep 0.1
  done
  return 1
}
# Opens the menu over the background and picks its Nth entry (1 设置 ... 4 退出软件).
j_pick() {
  xdotool mousemove $((E2E_X + 1500)) $((E2E_Y + 800)) sleep 0.05 click 3
  j_menu_open || e2e_fail "no menu after a right click on the background"
  local i
  for ((i = 0; i < $1; i++)); do e2e_keys Down; done
  e2e_keys Return
}
# Waits for a box titled TITLE (the application's name may follow after a dash), then presses
# KEY in it: Return answers a question Yes, Escape No.
j_answer() { # TITLE KEY [SECONDS]
  local pattern box= w
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')( — .*)?\$"
  for _ in $(seq $((${3:-10} * 10))); do
    for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true); do
      [[ $w != "$E2E_WINDOW" ]] && box=$w
    done
    [[ -n $box ]] && break
    sleep 0.1
  done
  [[ -n $box ]] || { e2e_screenshot >/dev/null; e2e_fail "no box titled $1"; }
  sleep 0.3
  e2e_keys "$2"
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  e2e_fail "the box titled $1 stayed open"
}
# Whether a box titled TITLE comes up within SECONDS.
j_box_comes() { # TITLE SECONDS
  local pattern
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')( — .*)?\$"
  timeout "$2" xdotool search --sync --onlyvisible --name "$pattern" >/dev/null 2>&1
}

# Exports the record through the menu and moves it to FILE.
j_export() { # FILE
  local record
  find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' -delete
  j_pick 3
  j_answer "岚朔记分牌" Return
  record=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' | head -n1)
  [[ -n $record ]] || e2e_fail "no record on the desktop"
  mv "$record" "$1"
}

J_FILE() { echo "$E2E_PROG_DIR/opt/scores.journal"; }
# Whether the journal is whole: its last line is the SHA-256 of every byte before it.
j_whole() {
  local file sum
  file=$(J_FILE)
  [[ -f $file ]] || return 1
  sum=$(tail -n1 "$file")
  [[ $sum =~ ^sha256\ [0-9a-f]{64}$ ]] || return 1
  [[ $(head -n -1 "$file" | sha256sum | cut -d' ' -f1) == "${sum#sha256 }" ]] || return 1
  [[ $(head -n1 "$file") == "scoreboard-journal 1" ]]
}
# The score text of slot N in the journal (texts without line breaks).
j_score() { sed -n "s/^S$1 [0-9]* //p" "$(J_FILE)"; }
# Waits until the journal is whole and slot N's text in it is TEXT.
j_wait_score() { # SLOT TEXT
  for _ in $(seq 50); do
    j_whole && [[ $(j_score "$1") == "$2" ]] && return 0
    sleep 0.1
  done
  e2e_fail "the journal did not come to hold $2 for slot $1 (it holds '$(j_score "$1" 2>/dev/null)')"
}

# Starts the program again in the same folders and waits for its board.
j_restart() {
  e2e_start_program
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board window within 30 s"
  e2e_geometry "$E2E_WINDOW"
}
j_kill() {
  kill -KILL "$E2E_APP_PID"
  e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "the program outlived kill -9"
  wait "$E2E_APP_PID" 2>/dev/null || true
}
