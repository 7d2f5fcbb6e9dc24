#!/usr/bin/env bash
# The setup program under Wine, as a user without administrator rights runs it: installed
# silently (/S) under %LOCALAPPDATA%\Programs\岚朔记分牌 with the zip's files, a Start-menu
# entry, a desktop shortcut and its entry among the installed programs; started from the
# Start-menu entry, the program draws its board in that folder. An upgrade over it keeps the
# operator's opt\ and replaces the program's files; the uninstaller takes away what it
# installed and keeps opt\ and the operator's own files, or with /REMOVEOPT opt\ too.
# With LOCALE zh_CN.UTF-8, under code page 936; else Wine's default (1252).
# Usage: installer_test.sh SETUP ZIP BUILD_DIR VERSION [LOCALE]
usage="usage: installer_test.sh SETUP ZIP BUILD_DIR VERSION [LOCALE]"
setup=$(realpath "${1:?$usage}")
zip=$(realpath "${2:?$usage}")
version=${4:?$usage}
locale=${5:-}
nothing=$(mktemp -d "${TMPDIR:-/tmp}/windows-setup.XXXXXX")
trap 'rm -rf "$nothing"' EXIT
source "$(dirname "$0")/../e2e/lib.sh" "$nothing" "$3"
E2E_NAME=windows_installer_${locale:-default}
source "$(dirname "$0")/wine_lib.sh"
windows_require wmctrl iconv python3
e2e_prepare_folders
rm -rf "$nothing"
e2e_start_display
windows_make_prefix

user=$WINEPREFIX/drive_c/users/$(id -un)
folder=$user/AppData/Local/Programs/岚朔记分牌
folder_win='C:\users\'"$(id -un)"'\AppData\Local\Programs\岚朔记分牌'
start_menu=$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/岚朔记分牌.lnk
desktop_link=$E2E_DESKTOP/岚朔记分牌.lnk
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\scoreboard'

# The files of the zip's program folder, one a line, relative to it.
zip_files() {
  python3 -c 'import sys, zipfile
for n in zipfile.ZipFile(sys.argv[1]).namelist():
    if not n.endswith("/"): print(n.split("/", 1)[1])' "$zip" | LC_ALL=C sort
}
# The files under the installed folder, one a line.
installed_files() { (cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# The uninstall entry's values as NAME=VALUE lines (reg's export is UTF-16), empty when absent.
uninstall_entry() {
  local out=$E2E_TMP/entry.reg
  rm -f "$out"
  wine_env wine reg export "$key" 'Z:'"${out//\//\\}" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$out" | tr -d '\r' | sed -n 's/^"\([^"]*\)"=\(.*\)$/\1=\2/p'
}
# Runs the setup program silently; it ends when it has installed.
install() {
  wine_env wine "$setup" /S >>"$E2E_TMP/setup.log" 2>&1 || e2e_fail "the setup program failed"
  [[ -f $folder/scoreboard.exe ]] || e2e_fail "nothing installed in $folder"
}
# The uninstaller hands over to a copy of itself in the temporary folder and ends at once:
# waits until it has removed itself.
uninstall() {
  wine_env wine "$folder/uninstall.exe" /S "$@" >>"$E2E_TMP/setup.log" 2>&1 || e2e_fail "the uninstaller failed"
  for _ in $(seq 600); do
    [[ -e $folder/uninstall.exe || -n $(uninstall_entry) ]] || return 0
    sleep 0.1
  done
  e2e_fail "the uninstaller did not finish within 60 s"
}

# --- installed --------------------------------------------------------------------------------
install
e2e_log "installed in $folder"
expected=$( (zip_files; echo uninstall.exe) | LC_ALL=C sort)
[[ $(installed_files) == "$expected" ]] ||
  { diff <(echo "$expected") <(installed_files) >&2; e2e_fail "the installed files are not the zip's"; }
for link in "$start_menu" "$desktop_link"; do
  [[ -f $link ]] || e2e_fail "no shortcut $link"
  # A shortcut names its working folder as a UTF-16 string, its target's folders one by one.
  python3 -c 'import sys; data = open(sys.argv[1], "rb").read()
sys.exit(not all(s.encode("utf-16-le") in data for s in sys.argv[2:]))' \
    "$link" "$folder_win" "scoreboard.exe" || e2e_fail "$link does not start scoreboard.exe in $folder_win"
done
entry=$(uninstall_entry)
e2e_log "the uninstall entry: $(echo "$entry" | tr '\n' ' ')"
# A value as reg writes it: in quotes, with its backslashes and quotes escaped.
quoted() { local s=${1//\\/\\\\}; printf '"%s"' "${s//\"/\\\"}"; }
for value in "DisplayName=$(quoted 岚朔记分牌)" "DisplayVersion=$(quoted "$version")" \
             "UninstallString=$(quoted "\"$folder_win\\uninstall.exe\"")" \
             "InstallLocation=$(quoted "$folder_win")"; do
  grep -qxF "$value" <<<"$entry" || e2e_fail "the uninstall entry has no $value"
done

# Started from the Start-menu entry: the board, drawn, in the installed folder. Wine keeps a
# shortcut's target in the code page alone ("?" for what it cannot hold) and then cannot start
# it; Windows keeps it as UTF-16 too. Outside code page 936 the program is started as a
# double-click in its folder starts it.
E2E_PROG_DIR=$folder
if [[ -n $locale ]]; then
  (
    cd "$E2E_TMP"
    exec setsid env HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
      LC_ALL=$locale LANG=$locale SDL_AUDIODRIVER=dummy wine start /unix "$start_menu" >>"$E2E_TMP/program.log" 2>&1
  ) &
  E2E_GROUPS+=("$!")
else
  e2e_start_program
fi
pid=$(program_pid)
E2E_WINDOW=$(e2e_wait_window "$E2E_BOARD_TITLE" 60) || { e2e_screenshot >/dev/null; e2e_fail "no board within 60 s"; }
e2e_wait_drawn 10
[[ $(readlink "/proc/$pid/cwd") == "$folder" ]] || e2e_fail "the program runs in $(readlink "/proc/$pid/cwd")"
windows_expect_shipped_board 1 10
cp "$E2E_SHOT" "$E2E_BUILD_DIR/$E2E_NAME-board.png"
e2e_log "the installed program drew its board"
# While it runs, its files cannot be replaced: the setup program refuses and leaves them.
before=$(cd "$folder" && find . -type f -exec md5sum {} + | LC_ALL=C sort)
status=0
wine_env wine "$setup" /S >>"$E2E_TMP/setup.log" 2>&1 || status=$?
(( status != 0 )) || e2e_fail "the setup program reported success while the program ran"
[[ $(cd "$folder" && find . -type f -exec md5sum {} + | LC_ALL=C sort) == "$before" ]] ||
  e2e_fail "the setup program changed the folder while the program ran"
kill -0 "$pid" 2>/dev/null || e2e_fail "the program ended during the setup"
e2e_log "while the program ran, the setup program ended with $status and changed nothing"
# Nor can they be removed. Run in place (_?=), the uninstaller ends when it is done.
status=0
wine_env wine "$folder/uninstall.exe" /S "_?=$folder_win" >>"$E2E_TMP/setup.log" 2>&1 || status=$?
(( status != 0 )) || e2e_fail "the uninstaller reported success while the program ran"
[[ $(cd "$folder" && find . -type f -exec md5sum {} + | LC_ALL=C sort) == "$before" ]] ||
  e2e_fail "the uninstaller changed the folder while the program ran"
[[ -e $start_menu && -e $desktop_link && -n $(uninstall_entry) ]] ||
  e2e_fail "the uninstaller took a shortcut or its entry while the program ran"
e2e_log "while the program ran, the uninstaller ended with $status and changed nothing"
wmctrl -c "$E2E_BOARD_TITLE" || e2e_fail "wmctrl could not ask the board to close"
e2e_answer "提示" alt+y   # 是(Y)
e2e_wait_exit "$pid" 20 || e2e_fail "the program did not end after Yes"

# --- the operator's files, an upgrade -----------------------------------------------------------
# A title of the operator's own, a picture of their own, a program file that is not the
# shipped one.
sed -i "s/^zhubiaoti_caption=.*/zhubiaoti_caption=$(printf '期末竞赛' | iconv -f UTF-8 -t CP936)\r/" "$folder/opt/opt.ini"
grep -q "^zhubiaoti_caption=$(printf '期末竞赛' | iconv -f UTF-8 -t CP936)" "$folder/opt/opt.ini" ||
  e2e_fail "the test could not change the title"
cp "$folder/opt/opt.ini" "$E2E_TMP/opt.ini.own"
cp "$folder/opt/dm.txt" "$E2E_TMP/dm.txt.own"
cp "$folder/pic/背景.jpg" "$folder/pic/校园背景图.jpg"
printf 'old\r\n' >"$folder/README.txt"
install
cmp -s "$folder/opt/opt.ini" "$E2E_TMP/opt.ini.own" || e2e_fail "the upgrade changed opt/opt.ini"
cmp -s "$folder/opt/dm.txt" "$E2E_TMP/dm.txt.own" || e2e_fail "the upgrade changed opt/dm.txt"
[[ -f $folder/pic/校园背景图.jpg ]] || e2e_fail "the upgrade took the operator's picture"
[[ $(head -c 3 "$folder/README.txt") == $'\xef\xbb\xbf' ]] || e2e_fail "the upgrade kept the old README.txt"
e2e_log "the upgrade kept opt/ and the operator's picture, and replaced the program's files"

# --- uninstalled --------------------------------------------------------------------------------
uninstall
left=$(installed_files | tr '\n' ' ')
expected=$(printf '%s\n' opt/dm.txt opt/opt.ini pic/校园背景图.jpg | LC_ALL=C sort | tr '\n' ' ')
[[ $left == "$expected" ]] || e2e_fail "the uninstaller left $left, not $expected"
cmp -s "$folder/opt/opt.ini" "$E2E_TMP/opt.ini.own" || e2e_fail "the uninstaller changed opt/opt.ini"
[[ ! -e $start_menu && ! -e $desktop_link ]] || e2e_fail "the uninstaller left a shortcut"
[[ -z $(uninstall_entry) ]] || e2e_fail "the uninstaller left its entry"
e2e_log "the uninstaller kept: $left"

# Installed again, the settings are the operator's; asked to, the uninstaller takes opt/ too,
# and the folder once nothing of the operator's is left in it.
install
cmp -s "$folder/opt/opt.ini" "$E2E_TMP/opt.ini.own" || e2e_fail "installing again changed opt/opt.ini"
rm "$folder/pic/校园背景图.jpg"
uninstall /REMOVEOPT
[[ ! -e $folder ]] || e2e_fail "with /REMOVEOPT the uninstaller left $(installed_files | tr '\n' ' ')"
e2e_log "with /REMOVEOPT nothing is left"
e2e_pass
