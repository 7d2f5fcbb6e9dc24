# Shared harness of the end-to-end tests, sourced by every *_test.sh:
#   source "$(dirname "$0")/lib.sh" "$@"        # the arguments are APP_DIR BUILD_DIR
# It drives the real program on a virtual display (Xvfb 1920x1080x24 with
# matchbox-window-manager), from a copy of the program folder whose path holds a blank and
# Chinese characters, with a private home whose desktop folder exports can be read back.
# Everything it starts is ended when the test exits, however it exits.
#
# A test calls e2e_pass, e2e_fail MESSAGE or e2e_skip REASON at its end (or simply exits 0).

set -euo pipefail

E2E_APP_DIR=$(realpath "${1:?usage: bash TEST APP_DIR BUILD_DIR}")
E2E_BUILD_DIR=$(realpath "${2:?usage: bash TEST APP_DIR BUILD_DIR}")
E2E_NAME=$(basename "$0" .sh)
E2E_SKIP=77                      # ctest's SKIP_RETURN_CODE for these tests
E2E_BOARD_TITLE="岚朔记分牌V1.1"
E2E_SCREEN_W=1920 E2E_SCREEN_H=1080

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e-$E2E_NAME.XXXXXX")
E2E_GROUPS=()                    # process groups started here, newest last
E2E_APP_PID=
E2E_SHOT=$E2E_TMP/screen.png     # the latest screenshot

e2e_log() { printf '[%s %ss] %s\n' "$E2E_NAME" "$SECONDS" "$*" >&2; }

# --- ending -----------------------------------------------------------------------------------

# Pids of every process running an executable inside the copied program folder: the program
# and any instance it started of itself (a restart runs in a session of its own).
e2e_program_pids() {
  local p exe
  [[ -n ${E2E_PROG_DIR:-} ]] || return 0
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    [[ $exe == "$E2E_PROG_DIR"/* ]] && echo "${p#/proc/}"
  done
  return 0
}

e2e_stop_all() {
  local status=$? i g pids
  trap - EXIT INT TERM HUP
  for ((i = ${#E2E_GROUPS[@]} - 1; i >= 0; i--)); do
    g=${E2E_GROUPS[i]}
    kill -TERM -- "-$g" 2>/dev/null || continue
    for _ in $(seq 20); do kill -0 -- "-$g" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$g" 2>/dev/null || true
  done
  pids=$(e2e_program_pids)
  [[ -n $pids ]] && kill -KILL $pids 2>/dev/null
  ((${#E2E_GROUPS[@]})) && wait "${E2E_GROUPS[@]}" 2>/dev/null || true
  if [[ $status -ne 0 && $status -ne $E2E_SKIP && -f $E2E_TMP/program.log ]]; then
    e2e_log "program output:"; sed 's/^/    /' "$E2E_TMP/program.log" >&2
  fi
  rm -rf "$E2E_TMP"
  exit "$status"
}
trap e2e_stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

e2e_pass() { e2e_log "PASS"; exit 0; }
e2e_skip() { e2e_log "SKIP: $*"; exit "$E2E_SKIP"; }
# The screen at the failure is saved beside the build; without a display, the latest screenshot.
e2e_fail() {
  local out=$E2E_BUILD_DIR/$E2E_NAME-failure.png
  e2e_log "FAIL: $*"
  if [[ -n ${E2E_DISPLAY_UP:-} ]] && timeout 10 /usr/bin/import -window root "$out" 2>/dev/null; then
    e2e_log "screen at the failure: $out"
  elif [[ -f $E2E_SHOT ]]; then
    cp "$E2E_SHOT" "$out"
    e2e_log "last screenshot: $out"
  fi
  exit 1
}

# Runs a command in a process group of its own, remembered for the ending.
e2e_spawn() { setsid "$@" & E2E_GROUPS+=("$!"); }

# --- set-up -----------------------------------------------------------------------------------

e2e_require_tools() {
  local t
  for t in Xvfb matchbox-window-manager xdotool xprop /usr/bin/import /usr/bin/convert /usr/bin/compare fc-list; do
    command -v "$t" >/dev/null || e2e_fail "$t is missing (run scripts/setup)"
  done
}

# Starts Xvfb on a display number the server picks itself, then the window manager: the
# command given (default matchbox without its title bar), or none for "none".
# Xvfb with SCREENS screens (1 by default) of the test size, on a display number it picks
# itself; DISPLAY names it once it is up.
e2e_start_xvfb() {
  local screens=${1:-1} args=() s
  for ((s = 0; s < screens; s++)); do args+=(-screen "$s" "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24"); done
  e2e_require_tools
  e2e_spawn Xvfb -displayfd 3 "${args[@]}" -dpi 96 -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1
  local xvfb=${E2E_GROUPS[-1]}
  for _ in $(seq 100); do
    [[ -s $E2E_TMP/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
    sleep 0.1
  done
  [[ -s $E2E_TMP/display ]] || e2e_fail "Xvfb did not start in time"
  export DISPLAY=:$(head -n1 "$E2E_TMP/display") E2E_DISPLAY_UP=1
  unset WAYLAND_DISPLAY
}

e2e_start_display() {
  local wm=("$@")
  ((${#wm[@]})) || wm=(matchbox-window-manager -use_titlebar no)
  e2e_start_xvfb 1
  [[ ${wm[0]} == none ]] && return 0
  command -v "${wm[0]}" >/dev/null || e2e_fail "${wm[0]} is missing (run scripts/setup)"
  e2e_spawn "${wm[@]}" >"$E2E_TMP/wm.log" 2>&1
  for _ in $(seq 100); do
    # ready once it publishes the work area, after it has taken over the root window
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= ' && return 0
    sleep 0.1
  done
  e2e_fail "the window manager did not start"
}

# Copies the program folder to a fresh place and makes a private home with a desktop folder.
# Sets E2E_PROG_DIR, E2E_HOME and E2E_DESKTOP. The shipped settings lay the board out over
# the screen; the scripts that find tiles at their designed places (e2e_tile_x) get the
# designed layout (zidong_shiying=0) unless E2E_SHIPPED_LAYOUT=1.
e2e_prepare_folders() {
  E2E_PROG_DIR="$E2E_TMP/记分 程序"
  mkdir -p "$E2E_PROG_DIR"
  cp -a "$E2E_APP_DIR/." "$E2E_PROG_DIR/"
  if [[ ${E2E_SHIPPED_LAYOUT:-0} != 1 && -f $E2E_PROG_DIR/opt/opt.ini ]]; then
    sed -i 's/^zidong_shiying=1\r$/zidong_shiying=0\r/' "$E2E_PROG_DIR/opt/opt.ini"
  fi
  # A score journal left in the build's folder by a run there would bring up its question.
  rm -f "$E2E_PROG_DIR/opt/scores.journal" "$E2E_PROG_DIR/opt/scores.journal.tmp"
  E2E_HOME="$E2E_TMP/home 家"
  E2E_DESKTOP="$E2E_HOME/Desktop"
  mkdir -p "$E2E_DESKTOP" "$E2E_HOME/.config"
  printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$E2E_HOME/.config/user-dirs.dirs"
  mkdir -m 700 "$E2E_TMP/runtime"
}

# Starts the program as a person would, by its full path from FOLDER (default: its own
# folder). Sets E2E_APP_PID.
e2e_start_program() {
  [[ -n ${E2E_PROG_DIR:-} ]] || e2e_prepare_folders
  [[ -x $E2E_PROG_DIR/scoreboard ]] || e2e_fail "no program at $E2E_PROG_DIR/scoreboard"
  local folder=${1:-$E2E_PROG_DIR}
  (
    cd "$folder"
    export HOME=$E2E_HOME XDG_CONFIG_HOME=$E2E_HOME/.config XDG_RUNTIME_DIR=$E2E_TMP/runtime
    export QT_QPA_PLATFORM=xcb
    exec setsid "$E2E_PROG_DIR/scoreboard" >>"$E2E_TMP/program.log" 2>&1
  ) &
  E2E_APP_PID=$!
  E2E_GROUPS+=("$E2E_APP_PID")
}

# Display, folders and program, then waits for the drawn board. Sets E2E_WINDOW.
e2e_start_board() {
  e2e_start_display
  e2e_prepare_folders
  e2e_start_program
  e2e_wait_board
}

# Waits for the started program's board to come up, maximised and drawn. Sets E2E_WINDOW.
e2e_wait_board() {
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board window within 30 s"
  # The window manager gives the maximised board the whole screen.
  for _ in $(seq 50); do
    e2e_geometry "$E2E_WINDOW"
    (( E2E_W == E2E_SCREEN_W && E2E_H == E2E_SCREEN_H )) && break
    sleep 0.1
  done
  (( E2E_W == E2E_SCREEN_W && E2E_H == E2E_SCREEN_H )) ||
    e2e_log "the board is not maximised: ${E2E_W}x$E2E_H at $E2E_X,$E2E_Y"
  e2e_wait_drawn
}

# --- looking ----------------------------------------------------------------------------------

# Prints the id of the first visible window whose title is exactly TITLE, waiting up to
# SECONDS (default 20). Fails when none comes up.
e2e_wait_window() {
  local title=$1 seconds=${2:-20} pattern
  pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
  timeout "$seconds" xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -n1 | grep .
}

# Waits until no window with exactly TITLE is visible (default 20 s).
e2e_wait_window_gone() {
  local title=$1 seconds=${2:-20} pattern
  pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
  for _ in $(seq $((seconds * 10))); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

E2E_PING=$E2E_BUILD_DIR/tests/e2e/ping_window
# Waits until the program of WINDOW (default: the window with the keyboard's focus) has handled
# every event sent to the display before and drawn what they asked for: it answers three pings
# in a row, within SECONDS (default 20). A window that is gone or takes no pings is not waited
# for; a program that answers none fails the test. With E2E_PING=none nothing is waited for.
e2e_caught_up() { # [WINDOW] [SECONDS]
  local w=${1:-} status=0
  [[ $E2E_PING != none ]] || return 0
  [[ -n $w ]] || w=$(xdotool getwindowfocus 2>/dev/null) || return 0
  if [[ ! -x $E2E_PING ]]; then
    # A cross build for Windows makes no tools for this machine: the tool is built here.
    E2E_PING=$E2E_TMP/ping_window
    [[ -x $E2E_PING ]] || cc -O2 -o "$E2E_PING" "$(dirname "${BASH_SOURCE[0]}")/ping_window.c" -lX11 ||
      e2e_fail "cannot build $E2E_PING (run scripts/setup)"
  fi
  "$E2E_PING" "$w" 3 "${2:-20}" || status=$?
  (( status != 1 )) || e2e_fail "the program of window $w answered no ping within ${2:-20} s"
}

# Waits until the program has handled what was sent before (the focused window's and the
# board's answer pings) and two screen captures in a row are the same; fails the test when the
# screen still changes after SECONDS (default 5).
e2e_wait_drawn() {
  local seconds=${1:-5} previous= current=
  e2e_caught_up
  [[ -z ${E2E_WINDOW:-} ]] || e2e_caught_up "$E2E_WINDOW"
  for _ in $(seq $((seconds * 4))); do
    current=$(/usr/bin/import -window root rgb:- 2>/dev/null | md5sum)
    [[ $current == "$previous" ]] && return 0
    previous=$current
    sleep 0.25
  done
  e2e_screenshot >/dev/null
  e2e_fail "the screen did not settle within $seconds s"
}

# Saves the whole screen as a PNG (default: $E2E_SHOT) and prints its path.
e2e_screenshot() {
  local out=${1:-$E2E_SHOT}
  /usr/bin/import -window root "$out"
  [[ $out == "$E2E_SHOT" ]] || cp "$out" "$E2E_SHOT"
  echo "$out"
}

# The board of the client area E2E_X, E2E_Y, E2E_W, E2E_H laid out over it (zidong_shiying=1),
# measured on screenshot SHOT against BACKGROUND stretched as the board draws it: what differs
# is the title and the tiles, and the title is narrower than the grid. Fails unless the tiles
# keep off the edges with even margins left and right, fill the area across or down, and leave
# no more than 15 % of its height empty below them. Logs the figures.
e2e_expect_laid_out() { # SHOT BACKGROUND WHAT
  local box w h left top right bottom
  box=$(/usr/bin/convert "$1" -crop "${E2E_W}x$E2E_H+$E2E_X+$E2E_Y" +repage \
    \( "$2" -resize "${E2E_W}x$E2E_H!" \) -compose difference -composite \
    -colorspace gray -threshold 8% -format "%@" info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || e2e_fail "nothing drawn over the background ($box)"
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]} top=${BASH_REMATCH[4]}
  right=$((E2E_W - left - w)) bottom=$((E2E_H - top - h))
  e2e_log "$3, client ${E2E_W}x$E2E_H: drawn over ${w}x$h, margins left $left, right $right, top $top, bottom $bottom"
  (( left > 0 && right > 0 && bottom > 0 )) || e2e_fail "the tiles reach the window's edge"
  (( left - right <= 3 && right - left <= 3 )) || e2e_fail "uneven margins: $left on the left, $right on the right"
  # Portrait tiles on a wide screen fill it down.
  (( w * 10 >= E2E_W * 7 || (top + h) * 10 >= E2E_H * 8 )) || e2e_fail "the tiles span ${w}x$h of ${E2E_W}x$E2E_H"
  # Below the tiles a margin and what the proportions leave over, shared with the space above.
  (( bottom * 100 <= E2E_H * 15 )) || e2e_fail "$bottom px empty below the tiles"
}

# Prints "R G B" (0 to 255) of the pixel at X,Y of a picture.
e2e_pixel() {
  local p="p{$2,$3}"
  /usr/bin/convert "$1" -format "%[fx:int(255*$p.r+0.5)] %[fx:int(255*$p.g+0.5)] %[fx:int(255*$p.b+0.5)]\n" info: | head -n1
}

# Sets E2E_X, E2E_Y (client origin on the screen), E2E_W and E2E_H of a window.
e2e_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  E2E_X=$X E2E_Y=$Y E2E_W=$WIDTH E2E_H=$HEIGHT
}

# WINDOW's client area from the X server itself (xdotool counts a reparenting frame twice):
# E2E_X, E2E_Y, E2E_W, E2E_H.
e2e_client_geometry() {
  local info
  info=$(xwininfo -id "$1")
  E2E_X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  E2E_Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  E2E_W=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  E2E_H=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

# The window manager may still be giving WINDOW its size: waits until its geometry holds (up
# to 5 s) and the screen is drawn, and leaves the geometry in E2E_X, E2E_Y, E2E_W, E2E_H.
e2e_geometry_settled() {
  local before=
  for _ in $(seq 25); do
    e2e_geometry "$1"
    [[ $before == "$E2E_X $E2E_Y $E2E_W $E2E_H" ]] && break
    before="$E2E_X $E2E_Y $E2E_W $E2E_H"
    sleep 0.2
  done
  e2e_wait_drawn 2
}

# How many pixels of the WxH+X+Y region differ between two pictures of the same size,
# beyond FUZZ percent (default 10).
e2e_differing_pixels() {
  local a=$1 b=$2 region=$3 fuzz=${4:-10} n
  n=$(/usr/bin/compare -metric AE -fuzz "$fuzz%" "$a[$region]" "$b[$region]" null: 2>&1 >/dev/null || true)
  awk -v n="$n" 'BEGIN { printf "%d\n", n + 0 }'
}

# What the screen would show with the background alone: the shipped picture stretched to the
# client area at E2E_X, E2E_Y, E2E_W x E2E_H. Written to E2E_BACKGROUND_ALONE.
e2e_expect_background_alone() {
  E2E_BACKGROUND_ALONE=$E2E_TMP/background-alone.png
  /usr/bin/convert -size "${E2E_SCREEN_W}x${E2E_SCREEN_H}" xc:black \
    \( "$E2E_PROG_DIR/pic/背景.jpg" -resize "${E2E_W}x${E2E_H}!" \) \
    -geometry "+$E2E_X+$E2E_Y" -composite "$E2E_BACKGROUND_ALONE"
}

# Share, in percent, of a client region (W H X Y) of E2E_SHOT that differs from the
# background alone.
e2e_differs_from_background() {
  local w=$1 h=$2 x=$((E2E_X + $3)) y=$((E2E_Y + $4)) n
  n=$(e2e_differing_pixels "$E2E_SHOT" "$E2E_BACKGROUND_ALONE" "${w}x${h}+${x}+${y}" 8)
  echo $((n * 100 / (w * h)))
}

# --- acting -----------------------------------------------------------------------------------

# Clicks at screen X,Y with BUTTON (1 left, 2 middle, 3 right; default 1). No --sync: it
# waits for a motion that never comes when the pointer is already there.
# The program takes the motion and the press in the order they come; what the click did is
# waited for where it is looked at.
e2e_click() {
  xdotool mousemove "$1" "$2" click "${3:-1}"
}

# A private session bus with the accessibility bus on it, for the program started after it:
# controls are then found by what they show (e2e_control_at) instead of by copied places.
e2e_start_accessibility() {
  command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (run scripts/setup)"
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    e2e_fail "gir1.2-atspi-2.0 is missing (run scripts/setup)"
  # Its own folders: the accessibility bus's socket goes under them, not under the user's.
  mkdir -p -m 700 "$E2E_TMP/a11y"
  HOME=$E2E_TMP/a11y XDG_RUNTIME_DIR=$E2E_TMP/a11y \
    e2e_spawn dbus-daemon --session --nofork --print-address=3 3>"$E2E_TMP/bus" >/dev/null 2>&1
  for _ in $(seq 100); do [[ -s $E2E_TMP/bus ]] && break; sleep 0.1; done
  [[ -s $E2E_TMP/bus ]] || e2e_fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_TMP/bus") QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The centre of the INDEX-th (from 0) shown control of ROLE ("push button", "combo box")
# with CAPTION in the window titled WINDOW, waiting up to 10 s. Sets E2E_CX and E2E_CY.
e2e_control_at() { # WINDOW ROLE CAPTION [INDEX]
  local at
  for _ in $(seq 50); do
    at=$(timeout 20 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/control_at.py" "$@" 2>/dev/null) && break
    sleep 0.2
  done
  [[ -n $at ]] || e2e_fail "no $2 \"$3\" ${4:-} in $1"
  read -r E2E_CX E2E_CY <<<"$at"
}

# Clicks the control as e2e_control_at finds it.
e2e_click_control() { # WINDOW ROLE CAPTION [INDEX]
  e2e_control_at "$@"
  e2e_click "$E2E_CX" "$E2E_CY"
}

# Presses keys on the focused window, e.g. e2e_keys Return, e2e_keys alt+y.
e2e_keys() { xdotool key --clearmodifiers "$@"; }

# Types text into the focused window. Characters missing from the keyboard map (Chinese ones)
# are first bound to spare keycodes: left to xdotool, each is bound only for its own key press
# and unbound at once, and a busy program that reads the new map late loses the character.
# The map changes only once the program has handled the keys before, and the typing goes on
# once the server holds the new map and the program has handled its change.
e2e_type() {
  local LC_ALL=C.UTF-8
  local text=$1 chunk= ch i used=0
  local -a spare=() binds=()
  local -A bound=()
  command -v xmodmap >/dev/null && read -r -a spare <<<"$(xmodmap -pke | awk 'NF == 3 { printf "%s ", $2 }')"
  for ((i = 0; i < ${#text}; i++)); do
    ch=${text:i:1}
    if [[ $ch != [[:ascii:]] && ${#spare[@]} -gt 0 && -z ${bound[$ch]:-} ]]; then
      if (( used == ${#spare[@]} )); then
        _e2e_type_chunk "$chunk" "${binds[@]}"
        chunk= binds=() bound=() used=0
      fi
      bound[$ch]=${spare[used]}
      binds+=("${spare[used]}" "$ch")
      used=$((used + 1))
    fi
    chunk+=$ch
  done
  _e2e_type_chunk "$chunk" "${binds[@]}"
}
# Whether the server's keyboard map gives each keycode of the named array its keysym.
_e2e_map_holds() { # NAME_OF_ASSOCIATIVE_ARRAY
  local -n wanted=$1
  local map code
  map=$(xmodmap -pk | awk '$1 ~ /^[0-9]+$/ && NF >= 2 { print $1, $2 }')
  for code in "${!wanted[@]}"; do
    grep -qx "$code $(printf '0x%04x' "${wanted[$code]}")" <<<"$map" || return 1
  done
}
_e2e_type_chunk() { # TEXT [KEYCODE CHARACTER]...
  local chunk=$1; shift
  local -a binds=()
  local -A want=()
  local code cp
  while (( $# )); do
    code=$1 cp=$(printf '%d' "'$2")
    binds+=(-e "keycode $code = $(printf 'U%04X' "$cp")")
    # The keysym the server keeps: Latin-1 characters have their own, the rest 0x1000000 + code.
    want[$code]=$(( cp >= 0xA0 && cp <= 0xFF ? cp : 0x1000000 + cp ))
    shift 2
  done
  if (( ${#binds[@]} )); then
    e2e_caught_up      # keys typed before are read with the old map
    xmodmap "${binds[@]}"
    for _ in $(seq 100); do _e2e_map_holds want && break; sleep 0.05; done
    _e2e_map_holds want || e2e_fail "the keyboard map did not take ${!want[*]}"
    e2e_caught_up      # the program has read the new map
  fi
  [[ -z $chunk ]] || xdotool type --clearmodifiers --delay 20 -- "$chunk"
}

# The shipped grid: tiles 192 x 262 from 64,106, 218 apart, the lower row at 391.
e2e_tile_x() { echo $((E2E_X + 64 + (($1 - 1) % 5) * 218)); }
e2e_tile_y() { echo $((E2E_Y + ($1 <= 5 ? 106 : 391))); }
# A screen point in the lower part of slot N's tile, clear of its labels: left or right half.
e2e_tile_point() { # SLOT left|right
  local x y
  x=$(e2e_tile_x "$1"); y=$(($(e2e_tile_y "$1") + 230))
  if [[ $2 == left ]]; then x=$((x + 40)); else x=$((x + 150)); fi
  echo "$x $y"
}
# A press on that point with BUTTON (default 1).
e2e_press() { # SLOT left|right [BUTTON]
  local p
  read -r -a p <<<"$(e2e_tile_point "$1" "$2")"
  e2e_click "${p[0]}" "${p[1]}" "${3:-1}"
}

# Whether a popup (an override-redirect window of the program) is up.
_e2e_menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --class scoreboard 2>/dev/null || true); do
    [[ $w != "${E2E_WINDOW:-}" ]] || continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
# Whether a popup comes up within 3 s.
e2e_menu_open() {
  for _ in $(seq 30); do
    _e2e_menu_shown && return 0
    sleep 0.1
  done
  return 1
}
# Whether every popup is gone within 3 s.
e2e_menu_gone() {
  for _ in $(seq 30); do
    _e2e_menu_shown || return 0
    sleep 0.1
  done
  return 1
}
# Opens the board's menu by a right click over the background and picks its Nth entry
# (1 设置, 2 初始化得分, 3 保存导出得分, 4 退出软件).
e2e_pick() { # N
  e2e_click $((E2E_X + 1500)) $((E2E_Y + 800)) 3
  e2e_menu_open || { e2e_screenshot >/dev/null; e2e_fail "no menu after a right click on the background"; }
  local i
  for ((i = 0; i < $1; i++)); do e2e_keys Down; done
  e2e_keys Return
}

# The pattern of a box's title: on X11 the application's name may follow after a dash.
e2e_box_pattern() { printf '^%s( — .*)?$' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"; }
# Whether a box titled TITLE comes up within SECONDS.
e2e_box_comes() { # TITLE SECONDS
  timeout "$2" xdotool search --sync --onlyvisible --name "$(e2e_box_pattern "$1")" >/dev/null 2>&1
}
# Whether window W has the keyboard's focus within SECONDS (default 10): a key pressed next
# goes to it.
e2e_wait_focus() { # W [SECONDS]
  for _ in $(seq $((${2:-10} * 20))); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.05
  done
  return 1
}
# Prints the id of the box titled TITLE (not the board) once it is up and has the keyboard's
# focus, waiting up to SECONDS (default 10); fails the test when it does not come.
e2e_wait_box() { # TITLE [SECONDS]
  local pattern box= w
  pattern=$(e2e_box_pattern "$1")
  for _ in $(seq $((${2:-10} * 10))); do
    for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true); do
      [[ $w != "${E2E_WINDOW:-}" ]] && box=$w
    done
    [[ -n $box ]] && break
    sleep 0.1
  done
  [[ -n $box ]] || { e2e_screenshot >/dev/null; e2e_fail "no box titled $1"; }
  e2e_wait_focus "$box" "${2:-10}" || { e2e_screenshot >/dev/null; e2e_fail "the box titled $1 never took the keyboard"; }
  echo "$box"
}
# Waits for a box titled TITLE (default 10 s), then presses KEY in it: Return answers a
# question Yes, Escape No; and waits for the box to go.
e2e_answer() { # TITLE KEY [SECONDS]
  local box
  box=$(e2e_wait_box "$1" "${3:-10}") || exit 1
  e2e_keys "$2"
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  e2e_fail "the box titled $1 stayed open"
}

# Opens the settings dialog through the board's menu, by a right click at screen X,Y (over
# the background), and prints the dialog's window id once it is drawn.
e2e_open_settings() {
  local w
  e2e_click "$1" "$2" 3
  e2e_menu_open || { e2e_screenshot >/dev/null; e2e_fail "no menu after a right click at $1,$2"; }
  e2e_keys Down Return   # 设置 is the first entry
  w=$(e2e_wait_window "设置" 10) || { e2e_screenshot >/dev/null; e2e_fail "the settings dialog did not open"; }
  e2e_wait_drawn
  echo "$w"
}

# Waits until the clock has passed the second of the newest record on the desktop, so that the
# next record gets a name of its own (records are named to the second).
e2e_wait_next_record_second() {
  local last
  last=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' -printf '%f\n' | sort | tail -n1)
  for _ in $(seq 40); do
    [[ "$(date +'%Y-%m-%d %H时%M分%S秒')保存的得分记录.txt" > $last ]] && return 0
    sleep 0.05
  done
  e2e_fail "the clock stayed at the second of the record $last"
}

# The newest record on the desktop, checked byte for byte against the names of the shipped
# team file and the expected scores of slots 1 to 10.
e2e_check_record() { # SCORE1 .. SCORE10
  local record expected names i scores=("$@")
  record=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' | sort | tail -n1)
  [[ -n $record ]] || e2e_fail "no record on the desktop"
  [[ $(basename "$record") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}时[0-9]{2}分[0-9]{2}秒保存的得分记录\.txt$ ]] ||
    e2e_fail "record named $(basename "$record")"
  mapfile -t names < <(iconv -f GBK -t UTF-8 "$E2E_PROG_DIR/opt/dm.txt" | tr -d '\r')
  expected=$E2E_TMP/expected.txt
  : >"$expected"
  for i in $(seq 0 9); do printf '%s得分：%s\r\n' "${names[i]}" "${scores[i]}" >>"$expected"; done
  iconv -f UTF-8 -t GBK "$expected" >"$expected.gbk"
  if ! cmp -s "$record" "$expected.gbk"; then
    e2e_log "record:"; iconv -f GBK -t UTF-8 "$record" | cat -A >&2
    e2e_log "expected:"; cat -A "$expected" >&2
    e2e_fail "the record differs"
  fi
  iconv -f GBK -t UTF-8 "$record" >/dev/null || e2e_fail "the record is not GBK text"
}

# Waits for the instance that replaces OLD_PID (default 15 s) and prints its process id.
e2e_new_instance() { # OLD_PID [SECONDS]
  local pid
  for _ in $(seq $((${2:-15} * 10))); do
    pid=$(e2e_program_pids | grep -vx "$1" | head -n1)
    [[ -n $pid ]] && { echo "$pid"; return 0; }
    sleep 0.1
  done
  e2e_fail "no new instance started"
}

# Waits until process PID has ended (default 20 s).
e2e_wait_exit() {
  local pid=$1 seconds=${2:-20}
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
