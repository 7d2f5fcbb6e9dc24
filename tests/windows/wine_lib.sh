# The Wine side of the Windows tests, sourced after tests/e2e/lib.sh: a Wine prefix of the
# test's own, made with the test's home, so that the Wine user's desktop is that home's
# Desktop; the program started under Wine (LOCALE, if set, gives its code page) and found
# among the processes of the prefix.
export WINEPREFIX=$E2E_TMP/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' WINEARCH=win64
# Fails the test unless Wine, the TOOLs and the test's locale (if it names one) are there.
windows_require() { # TOOL...
  local tool
  for tool in wine wineserver "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (run scripts/setup)"
  done
  [[ -z ${locale:-} ]] || locale -a | grep -qix "${locale/UTF-8/utf8}" ||
    e2e_fail "the locale $locale is missing (run scripts/setup)"
}
# Wine's own processes of the prefix end before the test's folder goes.
windows_stop_all() {
  local status=$?
  # Either fails once the prefix's server has ended by itself.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  (exit "$status")
  e2e_stop_all
}
trap windows_stop_all EXIT
# Wine's windows name the window manager's ping among their protocols, but answer none:
# lib.sh's waits for a drawn screen go by the screen alone.
E2E_PING=none
wine_env() {
  env HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
    ${locale:+LC_ALL=$locale LANG=$locale} SDL_AUDIODRIVER=dummy "$@"
}
# Makes the prefix once the display is up: Wine's desktop process keeps the display it was
# started with.
windows_make_prefix() {
  local desktop
  wine_env wine wineboot --init >"$E2E_TMP/wineboot.log" 2>&1 ||
    { tail -n 20 "$E2E_TMP/wineboot.log" >&2; e2e_fail "Wine could not make its prefix"; }
  wine_env wineserver -w
  desktop=$WINEPREFIX/drive_c/users/$(id -un)/Desktop
  [[ $(realpath "$desktop") == "$(realpath "$E2E_DESKTOP")" ]] ||
    e2e_fail "the Wine user's desktop is $(realpath "$desktop"), not the test's $E2E_DESKTOP"
}

# The program and any instance it started: Windows processes of this prefix running it.
e2e_program_pids() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/cmdline" | head -n1 | grep -q 'scoreboard\.exe$'; } 2>/dev/null || continue
    { tr '\0' '\n' <"$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; } 2>/dev/null && echo "${p#/proc/}"
  done
  return 0
}
e2e_start_program() {
  (
    cd "$E2E_PROG_DIR"
    exec setsid env HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" \
      XDG_RUNTIME_DIR="$E2E_TMP/runtime" ${locale:+LC_ALL=$locale LANG=$locale} \
      SDL_AUDIODRIVER=dummy wine "$E2E_PROG_DIR/scoreboard.exe" >>"$E2E_TMP/program.log" 2>&1
  ) &
  E2E_APP_PID=$!
  E2E_GROUPS+=("$E2E_APP_PID")
}
# Waits until process PID has ended (default 20 s). The restarted instance's parent has gone
# before it, so no one may reap it: a zombie counts as ended.
e2e_wait_exit() {
  local pid=$1 state
  for _ in $(seq $((${2:-20} * 10))); do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || return 0
    [[ -z $state || $state == Z ]] && return 0
    sleep 0.1
  done
  return 1
}
# Wine leaves X's focus on the pointer's window when one of its windows comes up: a box is
# given the keyboard (activated, then focused) before the wait for its focus.
e2e_wait_focus() { # W [SECONDS]
  for _ in $(seq $((${2:-10} * 20))); do
    xdotool windowactivate "$1" 2>/dev/null || true
    xdotool windowfocus "$1" 2>/dev/null || true
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.05
  done
  return 1
}
# The keys that drive an open menu go to the board, which Wine gives them to its menu.
eval "$(declare -f e2e_menu_open | sed '1s/^e2e_menu_open/lib_menu_open/')"
e2e_menu_open() {
  lib_menu_open || return 1
  xdotool windowfocus "$E2E_WINDOW" 2>/dev/null || true
}
# The Windows process that runs the program (Wine's starter may hand it on).
program_pid() {
  local pid
  for _ in $(seq 300); do
    pid=$(e2e_program_pids | head -n1)
    [[ -n $pid ]] && { echo "$pid"; return 0; }
    sleep 0.1
  done
  e2e_fail "no Windows process runs scoreboard.exe"
}

# The board of E2E_WINDOW laid out over its window (zidong_shiying=1), on screenshot SHOT:
# the tiles, found by their blue headers (nothing else on the board has them; Wine's window
# may draw less than the X window it reports), keep off the edges with even margins and span
# the window. Logs the figures.
windows_expect_laid_out() { # SHOT
  local box w h left top right
  e2e_geometry "$E2E_WINDOW"
  box=$(/usr/bin/convert "$1" -crop "${E2E_W}x$E2E_H+$E2E_X+$E2E_Y" +repage -fuzz 15% \
    -fill white -opaque "rgb(32,69,129)" -fill black +opaque white -format "%@" info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || e2e_fail "no tile drawn ($box)"
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]} top=${BASH_REMATCH[4]}
  right=$((E2E_W - left - w))
  e2e_log "window ${E2E_W}x$E2E_H: the tiles' headers over ${w}x$h from $left,$top; margins left $left, right $right"
  (( left > 0 && right > 0 )) || e2e_fail "the tiles reach the window's edge"
  (( left - right <= 3 && right - left <= 3 )) || e2e_fail "uneven margins: $left on the left, $right on the right"
  (( w * 10 >= E2E_W * 7 )) || e2e_fail "ten tiles span $w of $E2E_W"
}

# The board of E2E_WINDOW drawn as the shipped settings say: the picture of each tile named
# over the background, the background beside the grid (the shipped grid: tiles 192 x 262 from
# 64,106, 218 apart, rows at 106, 391); with zidong_shiying=1 in the program folder's settings,
# laid out over the window instead.
windows_expect_shipped_board() { # TILE...
  local n x y share
  e2e_geometry "$E2E_WINDOW"
  e2e_screenshot >/dev/null
  if grep -q $'^zidong_shiying=1\r$' "$E2E_PROG_DIR/opt/opt.ini" 2>/dev/null; then
    windows_expect_laid_out "$E2E_SHOT"
    return 0
  fi
  e2e_expect_background_alone
  for n; do
    x=$(( 64 + ((n - 1) % 5) * 218 )) y=$(( n <= 5 ? 106 : 391 ))
    share=$(e2e_differs_from_background 152 222 $(( x + 20 )) $(( y + 20 )))
    (( share >= 90 )) || e2e_fail "tile $n is not drawn ($share % differs from the background)"
  done
  share=$(e2e_differs_from_background 300 500 1400 150)
  (( share <= 2 )) || e2e_fail "the background beside the grid is not drawn ($share % differs)"
}
