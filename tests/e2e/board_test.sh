# The shipped program, started from a copied folder, draws the board where its settings say:
# the background picture over the client area, ten tiles on the grid with clear gaps between
# them, white names and red scores on the tiles, and the title centred near the top.
source "$(dirname "$0")/lib.sh" "$@"

fc-list :lang=zh family | grep -q "WenQuanYi Micro Hei" ||
  e2e_fail "the Chinese font WenQuanYi Micro Hei is not installed (run scripts/setup)"

e2e_start_board
e2e_screenshot >/dev/null
cp "$E2E_SHOT" "$E2E_BUILD_DIR/e2e-board.png"
e2e_log "screenshot: $E2E_BUILD_DIR/e2e-board.png"
e2e_geometry "$E2E_WINDOW"
e2e_log "client area ${E2E_W}x${E2E_H} at $E2E_X,$E2E_Y"

# The numbers the board takes from the shipped settings file.
setting() {
  iconv -f CP936 -t UTF-8 "$E2E_PROG_DIR/opt/opt.ini" | tr -d '\r' |
    sed -n "s/^$1=//p" | head -n1 | grep . || e2e_fail "opt.ini has no $1"
}
TW=$(setting Pic_width) TH=$(setting Pic_height)
L=$(setting Pic1_left) T=$(setting Pic1_top)
G=$(setting Pic1ToPic2_space) V=$(setting Pic1ToPic6_space)
TITLE_TOP=$(setting zhubiaoti_top)
[[ $(setting zhubiaoti_juzhong) == 是 ]] || e2e_fail "the shipped title is expected to be centred"

(( E2E_W >= L + 5 * TW + 4 * G + 200 && E2E_H >= T + 2 * TH + V + 40 )) ||
  e2e_fail "the maximised board (${E2E_W}x${E2E_H}) is too small for the shipped grid"

e2e_expect_background_alone
differs() { e2e_differs_from_background "$@"; }
# Pixels of a client region (W H X Y) near COLOUR.
count_colour() {
  local w=$1 h=$2 x=$(( E2E_X + $3 )) y=$(( E2E_Y + $4 )) colour=$5
  /usr/bin/convert "$E2E_SHOT" -crop "${w}x${h}+${x}+${y}" +repage -alpha off \
    -fuzz 18% -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

failures=()
check() { "$@" || failures+=("$CHECK"); }

# The background picture fills the client area: a wide empty stretch right of the grid.
free_x=$(( L + 5 * TW + 4 * G + 40 ))
CHECK="background right of the grid"
check test "$(differs $(( E2E_W - free_x - 40 )) $(( 2 * TH + V )) "$free_x" "$T")" -le 2

for n in $(seq 1 10); do
  col=$(( (n - 1) % 5 )) row=$(( (n - 1) / 5 ))
  x=$(( L + col * (TW + G) )) y=$(( T + row * (TH + V) ))
  # The tile picture covers its place (inset past the rounded corners).
  CHECK="tile $n at $x,$y"
  check test "$(differs $(( TW - 40 )) $(( TH - 40 )) $(( x + 20 )) $(( y + 20 )))" -ge 90
  # The gap right of the tile, and below the upper row, show the background.
  if (( col < 4 )); then
    CHECK="gap right of tile $n"
    check test "$(differs $(( G - 6 )) $(( TH - 40 )) $(( x + TW + 3 )) $(( y + 20 )))" -le 2
  fi
  if (( row == 0 )); then
    CHECK="gap below tile $n"
    check test "$(differs $(( TW - 40 )) $(( V - 6 )) $(( x + 20 )) $(( y + TH + 3 )))" -le 2
  fi
  # A white name in the top part of the tile, a red score across its middle.
  CHECK="white name on tile $n"
  check test "$(count_colour "$TW" 60 "$x" $(( y + 4 )) white)" -ge 150
  CHECK="red score on tile $n"
  check test "$(count_colour "$TW" 90 "$x" $(( y + TH / 2 - 30 )) 'rgb(220,20,60)')" -ge 100
done
# Left of the first column the background shows too.
CHECK="background left of the grid"
check test "$(differs $(( L - 10 )) $(( 2 * TH + V )) 0 "$T")" -le 2

# The title: drawn near the top, centred on the window.
band=$E2E_TMP/title.png
/usr/bin/convert "$E2E_SHOT" "$E2E_BACKGROUND_ALONE" -compose difference -composite \
  -crop "${E2E_W}x$(( T - TITLE_TOP - 4 ))+$E2E_X+$(( E2E_Y + TITLE_TOP ))" +repage \
  -colorspace gray -threshold 12% "$band"
box=$(/usr/bin/convert "$band" -format '%@' info:)
CHECK="title drawn at top $TITLE_TOP (found $box)"
if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
  bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]}
  check test "$bw" -ge 100
  check test "$bh" -ge 25
  CHECK="title centred (box $box in a ${E2E_W}-wide window)"
  centre=$(( bx + bw / 2 )) middle=$(( E2E_W / 2 ))
  check test $(( centre > middle ? centre - middle : middle - centre )) -le 12
else
  failures+=("$CHECK")
fi

# The program icon on the window, 128 x 128, and the class the desktop entries name.
CHECK="window icon 128 x 128"
check eval 'xprop -id "$E2E_WINDOW" -notype 32c _NET_WM_ICON | grep -q "= 128, 128,"'
CHECK="window class scoreboard"
check eval 'xprop -id "$E2E_WINDOW" WM_CLASS | grep -q "\"scoreboard\"$"'

if (( ${#failures[@]} > 0 )); then
  printf '  not as expected: %s\n' "${failures[@]}" >&2
  e2e_fail "${#failures[@]} checks of the drawn board failed"
fi
e2e_pass
