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
windows_expect_laid_out "$shot"
e2e_pass
