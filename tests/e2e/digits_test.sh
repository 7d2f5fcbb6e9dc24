#!/usr/bin/env bash
# A round scored by clicks on the score digits and the names, where people click: each click
# counts by where it falls on the tile (right of its middle adds, left subtracts), also while
# the digits grow under the pointer; the record exported through the menu holds the round.
source "$(dirname "$0")/lib.sh" "$@"

command -v iconv >/dev/null || e2e_fail "iconv is missing"

e2e_start_board

# The drawn digits of slot N's score, as DX DY DW DH on the screen: the pixels of the score's
# red within the tile, below its name band.
digits_box() { # SLOT
  local tx ty box
  e2e_wait_drawn
  tx=$(e2e_tile_x "$1") ty=$(e2e_tile_y "$1")
  e2e_screenshot >/dev/null
  box=$(/usr/bin/convert "$E2E_SHOT" -crop "192x200+$tx+$((ty + 60))" +repage -fuzz 25% -fill black \
    +opaque "rgb(220,20,60)" -fill white -opaque "rgb(220,20,60)" -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || e2e_fail "no digits found on tile $1 ($box)"
  DW=${BASH_REMATCH[1]} DH=${BASH_REMATCH[2]}
  DX=$((tx + BASH_REMATCH[3])) DY=$((ty + 60 + BASH_REMATCH[4]))
  (( DW > 5 && DH > 10 )) || e2e_fail "digits of tile $1 measured ${DW}x$DH"
}
# Clicks on slot N's digits: at their right end (adds) or left end (subtracts), COUNT times.
click_digits() { # SLOT left|right [COUNT]
  local x i mid
  digits_box "$1"
  mid=$(($(e2e_tile_x "$1") + 96))
  if [[ $2 == right ]]; then
    x=$((DX + DW - 2)); (( x > mid )) || e2e_fail "the digits' right end of tile $1 is left of the middle"
  else
    x=$((DX + 1)); (( x < mid )) || e2e_fail "the digits' left end of tile $1 is right of the middle"
  fi
  for ((i = 0; i < ${3:-1}; i++)); do e2e_click "$x" $((DY + DH / 2)); done
}

click_digits 1 right; click_digits 1 right; click_digits 1 right
click_digits 2 left; click_digits 2 left                # 0, -1, -2: the minus sign grows to the left
# Twelve quick clicks at one point of slot 6's digits: they count on as 9 becomes 10.
click_digits 6 right 12
# A click on a name, right of the middle: slot 9 adds.
e2e_click $(($(e2e_tile_x 9) + 130)) $(($(e2e_tile_y 9) + 30))
e2e_wait_drawn
e2e_screenshot "$E2E_BUILD_DIR/e2e-digits.png" >/dev/null

e2e_pick 3                       # 保存导出得分
e2e_answer "岚朔记分牌" Return   # 得分记录已成功保存到电脑桌面。
e2e_check_record 3 -2 0 0 0 12 0 0 1 0
e2e_pass
