#!/usr/bin/env bash
# Fails when the executable needs a library of the picture or widget layers.
set -euo pipefail
needed=$(objdump -p "$1" | awk '/NEEDED/ {print $2}')
if bad=$(grep -E 'libQt6(Gui|Widgets|OpenGL)|libSDL2|libjpeg|libpng|libX11|libxcb' <<<"$needed"); then
  echo "the core pulls in: $bad" >&2
  exit 1
fi
grep -q 'libQt6Core' <<<"$needed" || { echo "unexpected: no Qt Core in $1" >&2; exit 1; }
