#!/usr/bin/env bash
# The Windows zip under Wine with its shipped settings (zidong_shiying=1) on screens of
# 1024x768 and 1920x1080: the board lays itself out over the window Wine gives it, with even
# margins, off the edges, spanning it (measured on the screenshot).
# Each screen size runs in a child of this script with a display and a prefix of its own.
# Usage: layout_test.sh ZIP BUILD_DIR
zip=$(realpath "${1:?usage: layout_test.sh ZIP BUILD_DIR}")
if [[ -z ${E2E_SIZE:-} ]]; then
  failed=()
  for size in 1024x768 1920x1080; do
    E2E_SIZE=$size bash "$0" "$zip" "$2" || {
      status=$?
      [[ $status == 77 ]] && exit 77
      failed+=("$size")
    }
  done
  ((${#failed[@]} == 0)) || { echo "windows_layout: failed at ${failed[*]}" >&2; exit 1; }
  exit 0
fi
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || { echo "cannot unzip $zip" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/scoreboard" "$2"
E2E_NAME="windows_layout[$E2E_SIZE]"
E2E_SCREEN_W=${E2E_SIZE%x*} E2E_SCREEN_H=${E2E_SIZE#*x}
E2E_SHIPPED_LAYOUT=1
source "$(dirname "$0")/wine_lib.sh"
windows_require unzip

e2e_prepare_folders
rm -rf "$unpacked"
grep -q $'^zidong_shiying=1\r$' "$E2E_PROG_DIR/opt/opt.ini" || e2e_fail "the shipped settings do not lay the board out"
e2e_start_display
windows_make_prefix
e2e_start_program
program_pid >/dev/null
# A first start in a new prefix may take long on a busy machine.
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 120) || { e2e_screenshot >/dev/null; e2e_fail "no board within 120 s"; }
e2e_wait_drawn 10
e2e_geometry_settled "$E2E_WINDOW"
shot=$E2E_BUILD_DIR/windows-layout-$E2E_SIZE.png
e2e_screenshot "$shot" >/dev/null
# Wine's window may draw less than the X window it reports: the tiles are found by their
# blue headers, which nothing else on the board has.
box=$(/usr/bin/convert "$shot" -crop "${E2E_W}x$E2E_H+$E2E_X+$E2E_Y" +repage -fuzz 15% \
  -fill white -opaque "rgb(32,69,129)" -fill black +opaque white -format "%@" info:)
[[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || e2e_fail "no tile drawn ($box)"
w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]} top=${BASH_REMATCH[4]}
right=$((E2E_W - left - w))
e2e_log "window ${E2E_W}x$E2E_H: the tiles' headers over ${w}x$h from $left,$top; margins left $left, right $right"
(( left > 0 && right > 0 )) || e2e_fail "the tiles reach the window's edge"
(( left - right <= 3 && right - left <= 3 )) || e2e_fail "uneven margins: $left on the left, $right on the right"
(( w * 10 >= E2E_W * 7 )) || e2e_fail "ten tiles span $w of $E2E_W"
(( top * 10 <= E2E_H * 3 )) || e2e_fail "the first row starts at $top of $E2E_H"
e2e_pass
