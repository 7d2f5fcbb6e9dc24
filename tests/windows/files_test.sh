#!/usr/bin/env bash
# The zip under Wine (code page 936) with the files a Windows user has:
#  encodings  opt.ini and dm.txt as Notepad saves them (ANSI, UTF-8, UTF-8 with BOM, UTF-16LE,
#             UTF-16BE): the board shows the background the settings name and the record holds
#             the team names and the starting score;
#  font       the shipped 微软雅黑, which Wine does not have, kept by a save of the dialog;
#  folder     the program in C:\한국어\记分牌 (characters outside GBK): the board is drawn, the
#             record and a save work there;
#  moved      a background picked in the dialog inside the folder is saved as pic\…, and found
#             again once the folder has moved elsewhere and the board is started from another
#             folder.
# Usage: files_test.sh ZIP BUILD_DIR CASE
zip=$(realpath "${1:?usage: files_test.sh ZIP BUILD_DIR CASE}")
case_name=${3:?usage: files_test.sh ZIP BUILD_DIR CASE}
locale=zh_CN.UTF-8
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || { echo "cannot unzip $zip" >&2; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/scoreboard" "$2"
E2E_NAME=windows_files_$case_name
for tool in wine wineserver unzip iconv; do
  command -v $tool >/dev/null || e2e_fail "$tool is missing (run scripts/setup)"
done
locale -a | grep -qix "${locale/UTF-8/utf8}" || e2e_fail "the locale $locale is missing (run scripts/setup)"
e2e_prepare_folders
rm -rf "$unpacked"
source "$(dirname "$0")/wine_lib.sh"
e2e_start_display
windows_make_prefix
drive_c=$WINEPREFIX/drive_c

# Starts the program from FOLDER (default its own) and waits for its drawn board; sets pid.
start_board() {
  local from=${1:-$E2E_PROG_DIR}
  (
    cd "$from"
    exec setsid env HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
      LC_ALL=$locale LANG=$locale SDL_AUDIODRIVER=dummy wine "$E2E_PROG_DIR/scoreboard.exe" >>"$E2E_TMP/program.log" 2>&1
  ) &
  E2E_GROUPS+=("$!")
  disown "$!"
  pid=$(program_pid)
  E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || { e2e_screenshot >/dev/null; e2e_fail "no board within 60 s"; }
  e2e_wait_drawn 10
  e2e_geometry "$E2E_WINDOW"
}
stop_board() {
  wine_env wineserver -k 2>/dev/null || true
  wine_env wineserver -w 2>/dev/null || true
  rm -f "$E2E_PROG_DIR/opt/scores.journal"
}
# Whether the background right of the grid shows the red picture.
shows_red_background() {
  local r g b
  e2e_screenshot >/dev/null
  read -r r g b <<<"$(e2e_pixel "$E2E_SHOT" $((E2E_X + 1500)) $((E2E_Y + 800)))"
  e2e_log "background at 1500,800: $r $g $b"
  (( r > 180 && g < 60 && b < 60 ))
}
# The newest record on the desktop against ten names (UTF-8, one a line) and a score.
check_record() { # NAMES_FILE SCORE
  local record expected=$E2E_TMP/expected.txt name
  record=$(find "$E2E_DESKTOP" -maxdepth 1 -name '*保存的得分记录.txt' | sort | tail -n1)
  [[ -n $record ]] || e2e_fail "no record on the desktop"
  : >"$expected"
  while IFS= read -r name; do printf '%s得分：%s\r\n' "$name" "$2" >>"$expected"; done <"$1"
  if ! cmp -s "$record" <(iconv -f UTF-8 -t GBK "$expected"); then
    iconv -f GBK -t UTF-8 "$record" | cat -A >&2
    e2e_fail "the record differs from the names and score $2"
  fi
}
export_record() {
  e2e_wait_next_record_second
  e2e_pick 3                       # 保存导出得分
  e2e_answer "岚朔记分牌" Return   # 得分记录已成功保存到电脑桌面。
}
# A setting's value, read as the cp936 file holds it.
setting() { iconv -f GBK -t UTF-8 "$E2E_PROG_DIR/opt/opt.ini" | tr -d '\r' | sed -n "s/^$1=//p" | head -n1; }
red_picture() { /usr/bin/convert -size 320x200 xc:'#e01010' "$1"; }

case $case_name in
encodings)
  red_picture "$E2E_PROG_DIR/pic/校园背景图.jpg"
  names=$E2E_TMP/names.txt
  printf '%s\n' 甲队 乙队 丙队 丁队 戊队 己队 庚队 辛队 壬队 癸队 >"$names"
  settings=$E2E_TMP/opt.utf8
  iconv -f GBK -t UTF-8 "$E2E_PROG_DIR/opt/opt.ini" |
    sed -e 's|^beijing_pic=.*\r$|beijing_pic=pic\\校园背景图.jpg\r|' -e 's|^chushifenzhi=.*\r$|chushifenzhi=7\r|' >"$settings"
  grep -q '^chushifenzhi=7' "$settings" && grep -q '^beijing_pic=pic\\校园' "$settings" || e2e_fail "could not set the keys"
  sed 's/$/\r/' "$names" >"$E2E_TMP/dm.utf8"
  for encoding in ANSI UTF-8 UTF-8-BOM UTF-16LE UTF-16BE; do
    for f in opt dm; do
      source=$E2E_TMP/$f.utf8
      case $encoding in
      ANSI) iconv -f UTF-8 -t GBK "$source" ;;
      UTF-8) cat "$source" ;;
      UTF-8-BOM) printf '\xEF\xBB\xBF'; cat "$source" ;;
      UTF-16LE) printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$source" ;;
      UTF-16BE) printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE "$source" ;;
      esac >"$E2E_PROG_DIR/opt/$( [[ $f == opt ]] && echo opt.ini || echo dm.txt )"
    done
    start_board
    shows_red_background || e2e_fail "$encoding: the board does not show the background opt.ini names"
    export_record
    check_record "$names" 7
    e2e_log "$encoding: the background, the names and the starting score read as written"
    stop_board
  done
  ;;
font)
  [[ $(setting zhubiaoti_fontname) == 微软雅黑 ]] || e2e_fail "the zip's opt.ini names $(setting zhubiaoti_fontname)"
  start_board
  e2e_open_settings $((E2E_X + 1500)) $((E2E_Y + 800)) >/dev/null
  e2e_screenshot "$E2E_BUILD_DIR/$E2E_NAME-dialog.png" >/dev/null
  e2e_keys Tab space               # 保存设置, nothing changed
  e2e_wait_box "岚朔记分牌" 15 >/dev/null || e2e_fail "no message after saving"
  for key in zhubiaoti_fontname duiming_fontname fenzhi_fontname; do
    [[ $(setting $key) == 微软雅黑 ]] || e2e_fail "the save wrote $key=$(setting $key)"
  done
  e2e_log "the three fonts stayed 微软雅黑 across the save"
  stop_board
  ;;
folder|moved)
  # C:\한국어\记分牌: characters that GBK lacks.
  mkdir -p "$drive_c/한국어"
  mv "$E2E_PROG_DIR" "$drive_c/한국어/记分牌"
  E2E_PROG_DIR=$drive_c/한국어/记分牌
  start_board
  e2e_expect_background_alone
  e2e_screenshot >/dev/null
  share=$(e2e_differs_from_background 152 222 84 126)
  (( share >= 90 )) || e2e_fail "tile 1 is not drawn ($share % differs from the background)"
  if [[ $case_name == folder ]]; then
    export_record
    e2e_check_record 0 0 0 0 0 0 0 0 0 0
    # A save writes opt.ini there and starts the program anew in that folder.
    e2e_open_settings $((E2E_X + 1500)) $((E2E_Y + 800)) >/dev/null
    e2e_keys Tab space
    e2e_answer "岚朔记分牌" Return 15
    e2e_wait_exit "$pid" 20 || e2e_fail "the saving instance did not end"
    new=$(e2e_new_instance "$pid" 30)
    e2e_wait_window "$E2E_BOARD_TITLE" 60 >/dev/null || e2e_fail "no board after the restart"
    e2e_log "C:\\한국어\\记分牌: drawn, exported, saved and restarted"
  else
    red_picture "$E2E_PROG_DIR/pic/campus.jpg"
    dialog=$(e2e_open_settings $((E2E_X + 1500)) $((E2E_Y + 800)))
    e2e_geometry_settled "$dialog"
    # Where X has the dialog's window; xdotool adds the frame that Wine draws itself once more.
    dx=$(xwininfo -id "$dialog" | sed -n 's/.*Absolute upper-left X: *//p')
    dy=$(xwininfo -id "$dialog" | sed -n 's/.*Absolute upper-left Y: *//p')
    e2e_log "the dialog at $dx,$dy (xdotool: $E2E_X,$E2E_Y)"
    # The background field's lookup button: 界面设置 at 8,10, the field at 97,24, 192 wide.
    e2e_click $((dx + 8 + 97 + 192 - 10)) $((dy + 10 + 24 + 10))
    picker=$(e2e_wait_window "打开" 15) || {
      for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do e2e_log "window $w: $(xdotool getwindowname "$w")"; done
      e2e_screenshot >/dev/null; e2e_fail "the picture picker did not open"; }
    e2e_wait_focus "$picker" || true
    e2e_wait_drawn 10
    e2e_screenshot "$E2E_BUILD_DIR/$E2E_NAME-picker.png" >/dev/null
    e2e_type "campus.jpg"
    e2e_keys Return
    e2e_wait_window_gone "打开" 10 || { e2e_screenshot >/dev/null; e2e_fail "the picture picker did not close"; }
    e2e_wait_drawn
    e2e_click $((dx + 507 + 37)) $((dy + 473 + 12))   # 保存设置
    e2e_wait_box "岚朔记分牌" 15 >/dev/null || { e2e_screenshot >/dev/null; e2e_fail "no message after saving"; }
    [[ $(setting beijing_pic) == 'pic\campus.jpg' ]] || e2e_fail "the picked picture was saved as $(setting beijing_pic)"
    stop_board
    # Another PC, another drive letter: the folder elsewhere, the board started from a shortcut's folder.
    mkdir -p "$drive_c/别处"
    mv "$E2E_PROG_DIR" "$drive_c/别处/记分牌 2"
    E2E_PROG_DIR="$drive_c/别处/记分牌 2"
    mkdir -p "$E2E_TMP/shortcut"
    start_board "$E2E_TMP/shortcut"
    shows_red_background || e2e_fail "the moved folder's board does not find pic\\campus.jpg"
    e2e_log "pic\\campus.jpg saved relative and found again after the move"
  fi
  stop_board
  ;;
*) e2e_fail "no case $case_name" ;;
esac
e2e_pass
