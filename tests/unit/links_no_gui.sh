#!/usr/bin/env bash
# Fails when the executable needs a library of the picture or widget layers.
set -euo pipefail
# ELF names its libraries NEEDED, a Windows executable its DLLs "DLL Name:".
needed=$(objdump -p "$1" | awk '/NEEDED/ {print $2} /DLL Name:/ {print $3}')
if bad=$(grep -E 'Qt6(Gui|Widgets|OpenGL)|SDL2|libjpeg|libpng|libX11|libxcb' <<<"$needed"); then
  echo "the core pulls in: $bad" >&2
  exit 1
fi
grep -q 'Qt6Core' <<<"$needed" || { echo "unexpected: no Qt Core in $1" >&2; exit 1; }
