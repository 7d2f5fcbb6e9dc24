#!/usr/bin/env bash
# A round played on the keyboard alone, as with a presenter remote: teams selected and scored
# by keys, the record exported through the menu opened by its key and read on the desktop.
# Then full screen and back under a window manager that draws a title bar, on screenshots.
# matchbox binds F11 itself; its key table here has no F11, so only the program answers it.
source "$(dirname "$0")/lib.sh" "$@"

command -v iconv >/dev/null || e2e_fail "iconv is missing"

wm_home=$E2E_TMP/wm-home
mkdir -p "$wm_home/.matchbox"
printf '%s\n' '<alt>f4=close' '<alt>Tab=next' >"$wm_home/.matchbox/kbdconfig"

e2e_start_display env HOME="$wm_home" matchbox-window-manager -use_titlebar yes
e2e_prepare_folders
# Slot 4 hidden: its keys do nothing and the next and previous keys pass over it.
iconv -f GBK -t UTF-8 "$E2E_PROG_DIR/opt/dm.txt" | tr -d '\r' | sed '4s/.*//' | sed 's/$/\r/' |
  iconv -f UTF-8 -t GBK >"$E2E_TMP/dm.txt"
cp "$E2E_TMP/dm.txt" "$E2E_PROG_DIR/opt/dm.txt"
e2e_start_program
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 30) || e2e_fail "no board window within 30 s"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_wait_drawn

# The window's client area on the screen now: X Y W H (xwininfo's absolute place: xdotool adds
# the frame's offset once more under a reparenting window manager).
where() {
  xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# Waits until the window stands at X Y W H (the window manager answers a request later).
wait_where() {
  for _ in $(seq 50); do
    [[ $(where) == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}
framed=$(where)
read -r fx fy fw fh <<<"$framed"
e2e_log "framed: ${fw}x$fh at $fx,$fy"
(( fy > 0 && fh < E2E_SCREEN_H )) || e2e_fail "the window manager drew no title bar ($framed)"

# --- a round by keys ------------------------------------------------------------------------
# The program takes keys in the order they come; what they did is waited for where it is looked at.
keys() { e2e_keys "$@"; }
keys 1 Up Up Up            # slot 1: +3
keys Right Down Down       # slot 2: -2
keys 4 Up                  # slot 4 is hidden: slot 2 stays selected, +1 there
keys Tab Tab plus          # slot 3, then over slot 4 to 5: +1
keys 7 KP_Add equal Prior  # slot 7: +3
keys b period Next minus   # slot 9: -2
keys shift+Tab KP_Subtract # slot 8: -1
keys Left Left Left Left   # 7, 6, 5, 3
keys Left                  # over 4 to 2: no score
keys Escape Up             # no selection: selects slot 1 and scores nothing
# Up held for 1.5 s on slot 10, as a stuck presenter button: the server repeats it some twenty
# times, and only the press scores: +1.
keys 0
xdotool keydown Up
sleep 1.5
xdotool keyup Up

# Export through the menu opened by the keyboard's menu key: its third entry.
keys Menu
e2e_menu_open || e2e_fail "no menu after the menu key"
keys Down Down Down Return
record=
for _ in $(seq 50); do
  record=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' | head -n1)
  [[ -n $record ]] && break
  sleep 0.1
done
[[ -n $record ]] || e2e_fail "no record on the desktop after the menu's export"
e2e_answer "岚朔记分牌" Return   # the box that says it was saved
mapfile -t names < <(iconv -f GBK -t UTF-8 "$E2E_PROG_DIR/opt/dm.txt" | tr -d '\r')
scores=(3 -1 0 0 1 0 3 -1 -2 1)
expected=$E2E_TMP/expected.txt
: >"$expected"
for i in $(seq 0 9); do printf '%s得分：%s\r\n' "${names[i]}" "${scores[i]}" >>"$expected"; done
if ! cmp -s <(iconv -f GBK -t UTF-8 "$record") "$expected"; then
  e2e_log "record:"; iconv -f GBK -t UTF-8 "$record" | cat -A >&2
  e2e_log "expected:"; cat -A "$expected" >&2
  e2e_fail "the record differs"
fi
e2e_log "round by keys exported and checked"

# --- full screen and back -------------------------------------------------------------------
keys Escape                # ends the selection the round left; the window stays framed
wait_where "$framed" || e2e_fail "Esc moved the window: $(where)"
e2e_wait_drawn
before=$E2E_TMP/framed.png
e2e_screenshot "$before" >/dev/null
cp "$before" "$E2E_BUILD_DIR/e2e-keys-framed.png"

whole="0 0 $E2E_SCREEN_W $E2E_SCREEN_H"
# Whether two "R G B" colours are within 30 of each other in each channel.
near() {
  local a b i d
  read -r -a a <<<"$1"; read -r -a b <<<"$2"
  for i in 0 1 2; do
    d=$((a[i] - b[i])); (( d < 0 )) && d=$((-d))
    (( d < 30 )) || return 1
  done
}
# Leaves full screen with KEY and checks the screen is as it was before.
back() { # KEY
  keys "$1"
  wait_where "$framed" || e2e_fail "$1 did not give the framed window back: $(where)"
  e2e_wait_drawn
  e2e_screenshot >/dev/null
  local n
  n=$(e2e_differing_pixels "$E2E_SHOT" "$before" "${E2E_SCREEN_W}x${E2E_SCREEN_H}+0+0" 8)
  (( n < 200 )) || e2e_fail "after $1 the screen differs from the framed window in $n pixels"
}
for enter in F11 F5 shift+F5; do
  keys "$enter"
  wait_where "$whole" || e2e_fail "$enter did not make the board full screen: $(where)"
  e2e_wait_drawn
  e2e_screenshot >/dev/null
  [[ $enter == F11 ]] && cp "$E2E_SHOT" "$E2E_BUILD_DIR/e2e-keys-full-screen.png"
  # The title bar is gone: the top rows show the board's background, as the rows just below
  # the title bar did.
  top=$(e2e_pixel "$E2E_SHOT" 1800 2) below=$(e2e_pixel "$before" 1800 $((fy + 2)))
  bar=$(e2e_pixel "$before" 1800 2)
  [[ $top != "$bar" ]] || e2e_fail "$enter: the top of the screen still shows the title bar ($top)"
  near "$top" "$below" || e2e_fail "$enter: the top of the screen ($top) is not the background ($below)"
  if [[ $enter == F11 ]]; then back F11; else back Escape; fi
done

# A selection in full screen: Esc first ends it, then leaves.
keys F11 3
wait_where "$whole" || e2e_fail "F11 did not make the board full screen: $(where)"
e2e_wait_drawn
e2e_screenshot >/dev/null
cp "$E2E_SHOT" "$E2E_BUILD_DIR/e2e-keys-selected.png"
# Slot 3's tile from 500,106 in the client area: a light line outside a dark one at its left.
light=$(e2e_pixel "$E2E_SHOT" $((500 - 5)) 200) dark=$(e2e_pixel "$E2E_SHOT" $((500 - 2)) 200)
[[ $light == "255 255 255" && $dark == "0 0 0" ]] || e2e_fail "no frame around slot 3 ($light, $dark)"
keys Escape
# Esc has been handled once the frame is gone; the board is still full screen then.
gone=
for _ in $(seq 50); do
  e2e_screenshot >/dev/null
  [[ $(e2e_pixel "$E2E_SHOT" $((500 - 5)) 200) != "255 255 255" ]] && { gone=1; break; }
  sleep 0.1
done
[[ -n $gone ]] || e2e_fail "Esc left the frame"
[[ $(where) == "$whole" ]] || e2e_fail "Esc with a selection left full screen"
e2e_wait_drawn
back Escape
e2e_pass
