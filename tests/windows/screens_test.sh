#!/usr/bin/env bash
# The zip's board under Wine on one screen size at one scaling (Windows' LogPixels: 96 is
# 100 %, 120 is 125 %, 144 is 150 %), started once for each value of zidong_shiying ([canshu]
# of opt.ini; absent reads as 0) with the shipped settings otherwise: each start must come up
# drawn and keep running. The screens are photographed beside the build.
# Usage: screens_test.sh ZIP BUILD_DIR WIDTHxHEIGHT LOGPIXELS
zip=$(realpath "${1:?usage: screens_test.sh ZIP BUILD_DIR WIDTHxHEIGHT LOGPIXELS}")
size=${3:?usage: screens_test.sh ZIP BUILD_DIR WIDTHxHEIGHT LOGPIXELS}
dpi=${4:?usage: screens_test.sh ZIP BUILD_DIR WIDTHxHEIGHT LOGPIXELS}
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || { echo "cannot unzip $zip" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/scoreboard" "$2"
E2E_NAME=windows_screen_${size}_$dpi
E2E_SCREEN_W=${size%x*} E2E_SCREEN_H=${size#*x}
for tool in wine wineserver unzip; do
  command -v $tool >/dev/null || e2e_fail "$tool is missing (run scripts/setup)"
done
e2e_prepare_folders
rm -rf "$unpacked"
source "$(dirname "$0")/wine_lib.sh"
e2e_start_display
windows_make_prefix
# The scaling as Windows' display settings leave it, for the user and for the machine.
wine_env wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  e2e_fail "cannot set LogPixels"
wine_env wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
  /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || e2e_fail "cannot set the machine's LogPixels"
wine_env wineserver -w

ini=$E2E_PROG_DIR/opt/opt.ini
shipped=$E2E_TMP/opt.ini.shipped
cp "$ini" "$shipped"
for fit in 0 1; do
  # The key's two values, every other key as shipped.
  cp "$shipped" "$ini"
  LC_ALL=C sed -i '/^zidong_shiying=/d' "$ini"
  LC_ALL=C sed -i "s/^\\[canshu\\]\\r\$/[canshu]\\r\\nzidong_shiying=$fit\\r/" "$ini"
  LC_ALL=C grep -q "^zidong_shiying=$fit"$'\r$' "$ini" || e2e_fail "could not set zidong_shiying"
  rm -f "$E2E_PROG_DIR/opt/scores.journal"
  : >"$E2E_TMP/program.log"
  e2e_start_program
  pid=$(program_pid)
  # A crash at start is told at once, not after the wait.
  E2E_WINDOW=
  for _ in $(seq 60); do
    E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 1) && break
    if grep -qi 'page fault\|unhandled exception' "$E2E_TMP/program.log"; then
      tail -n 20 "$E2E_TMP/program.log" >&2
      e2e_fail "the program crashed at start (zidong_shiying $fit)"
    fi
  done
  [[ -n $E2E_WINDOW ]] ||
    { e2e_screenshot >/dev/null; tail -n 20 "$E2E_TMP/program.log" >&2; e2e_fail "no board within 60 s (zidong_shiying $fit)"; }
  e2e_wait_drawn 15
  shot=$(e2e_screenshot "$E2E_BUILD_DIR/$E2E_NAME-$fit.png")
  e2e_geometry "$E2E_WINDOW"
  e2e_log "zidong_shiying $fit: board ${E2E_W}x$E2E_H at $E2E_X,$E2E_Y"
  # Still running once drawn, with no crash report.
  kill -0 "$pid" 2>/dev/null || e2e_fail "the board ended after it came up (zidong_shiying $fit)"
  ! grep -qi 'page fault\|unhandled exception' "$E2E_TMP/program.log" ||
    { tail -n 20 "$E2E_TMP/program.log" >&2; e2e_fail "the program crashed (zidong_shiying $fit)"; }
  (( E2E_W >= E2E_SCREEN_W / 2 && E2E_H >= E2E_SCREEN_H / 2 )) || e2e_fail "the board is ${E2E_W}x$E2E_H"
  # Drawn: the shipped background's colours over the window, not one flat colour.
  colours=$(/usr/bin/convert "$shot" -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" +repage -scale 25% \
    -format '%k' info:)
  e2e_log "zidong_shiying $fit: $colours colours"
  (( colours > 200 )) || e2e_fail "the board is not drawn ($colours colours; zidong_shiying $fit)"
  kill "$pid" 2>/dev/null || true
  wine_env wineserver -k 2>/dev/null || true
  wine_env wineserver -w 2>/dev/null || true
  e2e_wait_exit "$pid" 20 || e2e_fail "the board did not end"
done
e2e_pass
