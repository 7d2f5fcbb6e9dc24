#!/usr/bin/env bash
# Runs a test program of the Windows build under Wine as an ordinary user, for the tests that
# need the folder permissions that the host's root passes over. As root it copies the Wine
# starter, the program and the DLLs given (the checkout and the cache may lie in root's home,
# which the user cannot read) to a folder of the user's, with a Wine prefix and a home of its
# own; as any other user it runs the program as it is.
# Usage: as_user.sh WINE_RUN PROGRAM [DLL...] -- [ARGUMENT...]
set -euo pipefail
wine_run=${1:?usage: as_user.sh WINE_RUN PROGRAM [DLL...] -- [ARGUMENT...]}
program=$2
shift 2
dlls=()
while [[ $# -gt 0 && $1 != -- ]]; do dlls+=("$1"); shift; done
[[ $# -eq 0 ]] || shift
[[ $(id -u) -eq 0 ]] || exec "$wine_run" "$program" "$@"

user=nobody
command -v setpriv >/dev/null || { echo "setpriv is missing (util-linux)" >&2; exit 1; }
folder=$(mktemp -d "${TMPDIR:-/tmp}/as-user.XXXXXX")
cleanup() {
  setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env WINEPREFIX="$folder/prefix" \
    wineserver -k 2>/dev/null || true
  chmod -R u+w "$folder" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
chmod 755 "$folder"
mkdir -p "$folder/home" "$folder/runtime"
cp "$wine_run" "$folder/wine-run"
cp "$program" "${dlls[@]}" "$folder/"
chown -R "$user:$(id -g "$user")" "$folder"
chmod 700 "$folder/runtime"
cd "$folder"
setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
  env HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime" WINEPREFIX="$folder/prefix" \
  "$folder/wine-run" "$folder/$(basename "$program")" "$@"
