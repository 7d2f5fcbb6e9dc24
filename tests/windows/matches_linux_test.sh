#!/usr/bin/env bash
# The board under Wine against the same board on Linux: the zip's program folder, and its
# opt, pic and yx beside the Linux program, on the same screen. Each board is photographed as
# it comes up, then exports to a desktop that cannot be made (on Linux the user-dirs file, under
# Wine the shell's Desktop folder, names a place under a file), and the box it shows is
# photographed too. The pictures stay beside the build as windows_matches_linux-*.png.
#
# The fonts differ between the two systems, so no region is compared pixel for pixel:
#  - tiles and background: each region shrunk to an eighth by averaging, then the root mean
#    square of the difference, at most 3 % of full scale for a tile, 1.5 % for the background;
#  - texts (the title, each name and score, the box's message): the box around the ink, whose
#    centre may move 8 px and whose width and height may differ by a quarter.
# A control shows that the texts' measure tells one message from another: the box of a good
# export under Wine has a message more than twice as wide.
# Usage: matches_linux_test.sh ZIP BUILD_DIR LINUX_PROGRAM
zip=$(realpath "${1:?usage: matches_linux_test.sh ZIP BUILD_DIR LINUX_PROGRAM}")
linux_program=${3:?usage: matches_linux_test.sh ZIP BUILD_DIR LINUX_PROGRAM}
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || { echo "cannot unzip $zip" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/scoreboard" "$2"
E2E_NAME=windows_matches_linux
[[ -x $linux_program ]] || e2e_skip "no Linux program at $linux_program (scripts/build makes it)"
for tool in wine wineserver unzip wmctrl; do
  command -v $tool >/dev/null || e2e_fail "$tool is missing (run scripts/setup)"
done
e2e_prepare_folders
rm -rf "$unpacked"
# The Linux program gets the zip's opt, pic and yx in a folder of its own: the Windows
# program's qt.conf would send Qt on Linux looking for its plugins there.
windows_folder=$E2E_PROG_DIR
linux_folder="$E2E_TMP/记分 Linux"
mkdir -p "$linux_folder"
cp -a "$windows_folder/opt" "$windows_folder/pic" "$windows_folder/yx" "$linux_folder/"
cp "$linux_program" "$linux_folder/scoreboard"
E2E_PROG_DIR=$linux_folder
blocked="$E2E_HOME/not a folder"
: >"$blocked"
shots=$E2E_BUILD_DIR/$E2E_NAME
rm -f "$shots"-*.png

# --- the two boards ---------------------------------------------------------------------------

# Waits for the board, photographs it as NAME-board.png and records its geometry in
# NAME_geometry.
photograph_board() { # NAME
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || { e2e_screenshot >/dev/null; e2e_fail "no board on $1"; }
  e2e_geometry_settled "$E2E_WINDOW"
  e2e_screenshot "$shots-$1-board.png" >/dev/null
  printf -v "${1}_geometry" '%s' "$E2E_W $E2E_H $E2E_X $E2E_Y"
  e2e_log "$1: board ${E2E_W}x$E2E_H at $E2E_X,$E2E_Y"
}
# Exports through the menu, photographs the box that comes as NAME-box.png (its client area)
# and answers it.
photograph_export_box() { # NAME
  local box area
  e2e_pick 3
  box=$(e2e_wait_box "岚朔记分牌") || exit 1
  e2e_wait_drawn
  area=$(xwininfo -id "$box" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { printf "%dx%d+%d+%d", w, h, x, y }')
  e2e_screenshot >/dev/null
  /usr/bin/convert "$E2E_SHOT" -crop "$area" +repage "$shots-$1-box.png"
  e2e_keys Return
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  e2e_fail "the box on $1 stayed open"
}
close_board() { # PID
  wmctrl -c "$E2E_BOARD_TITLE" || e2e_fail "wmctrl could not ask the board to close"
  e2e_answer "提示" alt+y
  e2e_wait_exit "$1" 20 || e2e_fail "the program did not end after Yes"
}
no_record() {
  [[ -z $(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt') ]] || e2e_fail "$1 wrote a record"
}

e2e_start_display
printf 'XDG_DESKTOP_DIR="$HOME/not a folder/Desktop"\n' >"$E2E_HOME/.config/user-dirs.dirs"
e2e_start_program
e2e_wait_board
photograph_board linux
photograph_export_box linux
no_record linux
close_board "$E2E_APP_PID"
printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$E2E_HOME/.config/user-dirs.dirs"

E2E_PROG_DIR=$windows_folder
source "$(dirname "$0")/wine_lib.sh"
windows_make_prefix
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
wine_env wine reg add "$shell_folders" /v Desktop /t REG_EXPAND_SZ /f \
  /d "Z:${blocked//\//\\}\\Desktop" >/dev/null 2>&1 || e2e_fail "the Wine user's desktop could not be moved"
e2e_start_program
pid=$(program_pid)
photograph_board wine
photograph_export_box wine
no_record Wine
# The control: the desktop back in its place, the same export succeeds.
wine_env wine reg add "$shell_folders" /v Desktop /t REG_EXPAND_SZ /f /d '%USERPROFILE%\Desktop' >/dev/null 2>&1 ||
  e2e_fail "the Wine user's desktop could not be put back"
photograph_export_box wine-saved
e2e_check_record 0 0 0 0 0 0 0 0 0 0
close_board "$pid"

# --- the comparison ---------------------------------------------------------------------------

read -r lw lh lx ly <<<"$linux_geometry"
read -r ww wh wx wy <<<"$wine_geometry"
[[ "$lw $lh" == "$ww $wh" ]] || e2e_fail "the board is ${lw}x$lh on Linux, ${ww}x$wh under Wine"
failures=0
differs() { e2e_log "DIFFERS: $*"; failures=$((failures + 1)); }

# The root mean square (0 to 1) of the difference between the client region W H X Y of both
# boards, each shrunk to an eighth.
coarse_difference() { # W H X Y
  local a=$E2E_TMP/a.png b=$E2E_TMP/b.png
  /usr/bin/convert "$shots-linux-board.png" -crop "$1x$2+$((lx + $3))+$((ly + $4))" +repage \
    -filter box -resize 12.5% "$a"
  /usr/bin/convert "$shots-wine-board.png" -crop "$1x$2+$((wx + $3))+$((wy + $4))" +repage \
    -filter box -resize 12.5% "$b"
  { /usr/bin/compare -metric RMSE "$a" "$b" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'
}
check_region() { # WHAT LIMIT W H X Y
  local d
  d=$(coarse_difference "$3" "$4" "$5" "$6")
  e2e_log "$1: $d"
  awk -v d="$d" -v l="$2" 'BEGIN { exit !(d != "" && d <= l) }' || differs "$1 ($d, at most $2)"
}

# The box around the ink of a region of PICTURE: "WIDTH HEIGHT CENTRE_X CENTRE_Y", or nothing.
# KIND light: bright text on a darker ground; red: red text; dark: dark text on a light ground.
ink_box() { # PICTURE KIND W H X Y
  local ops box
  case $2 in
    light) ops=(-colorspace Gray -threshold 80%) ;;
    red) ops=(-channel G -separate +channel -negate -threshold 50%) ;;
    dark) ops=(-colorspace Gray -negate -threshold 40%) ;;
  esac
  box=$(/usr/bin/convert "$1" -crop "$3x$4+$5+$6" +repage "${ops[@]}" -bordercolor black -border 1 \
    -format '%@' info: 2>/dev/null)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
  local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  ((w > 0 && h > 0 && w < $3 + 2)) || return 0
  echo "$w $h $((x - 1 + w / 2)) $((y - 1 + h / 2))"
}
same_ink() { # WHAT "W H CX CY" "W H CX CY"
  local a=($2) b=($3)
  e2e_log "$1: ${2:-no ink} against ${3:-no ink}"
  ((${#a[@]} == 4 && ${#b[@]} == 4)) || { differs "$1 has no text on one side"; return; }
  awk -v w1="${a[0]}" -v h1="${a[1]}" -v x1="${a[2]}" -v y1="${a[3]}" \
      -v w2="${b[0]}" -v h2="${b[1]}" -v x2="${b[2]}" -v y2="${b[3]}" 'function abs(v) { return v < 0 ? -v : v }
    BEGIN { exit !(abs(x1 - x2) <= 8 && abs(y1 - y2) <= 8 && abs(w1 - w2) <= w1 / 4 && abs(h1 - h2) <= h1 / 4) }' ||
    differs "$1: $2 against $3"
}
check_text() { # WHAT KIND W H X Y
  same_ink "$1" "$(ink_box "$shots-linux-board.png" "$2" "$3" "$4" $((lx + $5)) $((ly + $6)))" \
    "$(ink_box "$shots-wine-board.png" "$2" "$3" "$4" $((wx + $5)) $((wy + $6)))"
}

check_text "the title" light 1920 100 0 0
for n in $(seq 10); do
  x=$(( 64 + ((n - 1) % 5) * 218 )) y=$(( n <= 5 ? 106 : 391 ))
  check_region "tile $n" 0.03 192 262 "$x" "$y"
  check_text "the name of tile $n" light 168 52 $((x + 12)) $((y + 8))
  check_text "the score of tile $n" red 168 170 $((x + 12)) $((y + 80))
done
check_region "the background beside the grid" 0.015 600 900 1250 100
check_region "the background below the grid" 0.015 1150 300 0 680

# The box's message: its upper two fifths, above the button.
message_ink() { # NAME
  local w h
  read -r w h < <(/usr/bin/identify -format '%w %h\n' "$shots-$1-box.png")
  ink_box "$shots-$1-box.png" dark "$w" $((h * 2 / 5)) 0 0
}
linux_message=$(message_ink linux) wine_message=$(message_ink wine) saved_message=$(message_ink wine-saved)
same_ink "the message of the failed export" "$linux_message" "$wine_message"
e2e_log "the message of the good export under Wine: $saved_message"
read -r failed_width _ <<<"$wine_message"
read -r saved_width _ <<<"$saved_message"
(( ${saved_width:-0} > 2 * ${failed_width:-0} )) ||
  differs "the messages of a failed and a good export look alike ($wine_message, $saved_message)"
((failures == 0)) || e2e_fail "$failures regions differ; the pictures are $shots-*.png"
e2e_pass
