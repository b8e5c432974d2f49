# The studio end to end, in a real window: sourced by the end-to-end scripts.
#
#   source studio-e2e-lib.sh
#   e2e_setup 1400x900                 # work folder, Xvfb, openbox (tests/support/e2e-display.sh)
#   e2e_start "$studio" "$work/a.pdf"  # the studio on its own session bus
#   e2e_wait 'S["pages"] == 12'        # a condition on what the window shows
#   e2e_click_item searchField; e2e_type "Page"; e2e_key Return
#   e2e_screenshot "$work/window.png"
#
# Every step waits on a condition with a bounded poll, never on a fixed time.
# Conditions are Python expressions over the studio's probe (see
# src/app/App/StudioProbe.h): S is its "studio" object, I its named items,
# B its buttons by text, U its open popups, W the window rectangle, F the
# name of the focused item and P the whole object. e2e_fail stops the
# script with a message and the studio's log; the EXIT trap ends every
# process started here and removes the work folder (kept when E2E_KEEP is set).
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e-display.sh"

# e2e_start STUDIO [ARGUMENTS...]: the studio on its own session bus; waits
# for its window to be shown and its first probe.
e2e_start()
{
  export TANUPDF_PROBE="$work/probe.json"
  rm -f "$TANUPDF_PROBE"
  dbus-run-session -- "$@" >"$work/studio.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until "the studio's window" e2e_find_window
  e2e_until "the studio's first probe" test -s "$TANUPDF_PROBE"
  e2e_activate
}

# e2e_open_twelve STUDIO FIXTURE_MAKER [ARGUMENTS...]: the studio on
# $work/twelve.pdf (12 pages, page n saying "Page n") at its default size.
e2e_open_twelve()
{
  local studio="$1" maker="$2"; shift 2
  "$maker" "$work/twelve.pdf"
  e2e_start "$studio" "$work/twelve.pdf" "$@"
  e2e_window_size 1360 860
  e2e_wait 'S["pages"] == 12 and not S["working"]'
}

# e2e_activate: gives the studio's window the keyboard, as a click on it would.
e2e_activate()
{
  # --sync waits for the window manager's answer: bounded like every wait.
  timeout "$e2e_timeout" xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  e2e_wait 'P["active"]'
}

e2e_find_window()
{
  window=$(xdotool search --onlyvisible --name "^TanuPDF" 2>/dev/null | head -1)
  [ -n "$window" ]
}

# e2e_eval EXPRESSION: prints the expression's value over the latest probe.
e2e_eval()
{
  python3 - "$TANUPDF_PROBE" "$1" <<'PY'
import json, sys
try:
    P = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(2)
S, I, B, W, F, U = P["studio"], P["items"], P["buttons"], P["window"], P["focus"], P["popups"]
try:
    value = eval(sys.argv[2])
except (KeyError, IndexError, TypeError):
    sys.exit(3)
print(value if not isinstance(value, bool) else int(value))
PY
}

e2e_holds() { [ "$(e2e_eval "$1" 2>/dev/null)" = 1 ]; }

# e2e_wait CONDITION: waits until the condition holds.
e2e_wait() { e2e_until "$1" e2e_holds "$1"; }

# e2e_window_size W H: moves the window to the top-left corner at that size.
e2e_window_size()
{
  xdotool windowmove "$window" 0 0 windowsize "$window" "$1" "$2"
  e2e_wait "W[2] == $1 and W[3] == $2"
}

# Real input, through the X server. Coordinates are the screen's.
e2e_click() { xdotool mousemove "$1" "$2" click 1; }
e2e_drag() # e2e_drag X0 Y0 X1 Y1: pressed at the first point, moved in steps, released at the second
{
  local steps=(mousemove "$1" "$2" mousedown 1) i
  for i in 1 2 3 4 5 6 7 8; do
    steps+=(mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)))
  done
  xdotool "${steps[@]}" mouseup 1
}
e2e_key() { xdotool key --clearmodifiers "$@"; }
e2e_type() { xdotool type --delay 15 "$1"; }
e2e_wheel() # e2e_wheel X Y up|down|left|right [COUNT]
{
  local button
  case "$3" in up) button=4 ;; down) button=5 ;; left) button=6 ;; right) button=7 ;; esac
  xdotool mousemove "$1" "$2" click --repeat "${4:-1}" "$button"
}

# e2e_center KIND NAME: the centre of a named item (KIND I) or a button by its text (KIND B).
e2e_center()
{
  local at where
  at="$1[$(e2e_quote "$2")]"
  where=$(e2e_eval "'%d %d' % ($at[0] + $at[2] // 2, $at[1] + $at[3] // 2)") || return 1
  echo "$where"
}
# e2e_quote TEXT: the text as a Python string literal (one interpreter less per use).
e2e_quote()
{
  local text="${1//\\/\\\\}"
  printf '"%s"\n' "${text//\"/\\\"}"
}

# e2e_click_item NAME / e2e_click_button TEXT: waits for the item to be shown
# and enabled, then clicks its centre.
e2e_click_item() { e2e_click_in I "$1"; }
e2e_click_button() { e2e_click_in B "$1"; }
e2e_click_in()
{
  local name
  name=$(e2e_quote "$2")
  e2e_wait "$1[$name][4] and $1[$name][5] and $1[$name][2] > 0"
  # shellcheck disable=SC2046
  e2e_click $(e2e_center "$1" "$2")
}

# e2e_screenshot FILE.png: the whole screen as the X server shows it.
e2e_screenshot()
{
  python3 - "$e2e_fb/Xvfb_screen0" "$1" <<'PY'
# The X server keeps its screen as an XWD image; this writes it as a PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
bits_per_pixel, bytes_per_line, colours = header[11], header[12], header[19]
byte_order = header[7]
if bits_per_pixel != 32:
    sys.exit("unexpected XWD pixel size %d" % bits_per_pixel)
start = header_size + colours * 12
rows = []
for y in range(height):
    line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
    if byte_order == 0:  # LSB first: B G R X
        pixels = bytearray(width * 3)
        pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
    else:  # X R G B
        pixels = bytearray(width * 3)
        pixels[0::3], pixels[1::3], pixels[2::3] = line[1::4], line[2::4], line[3::4]
    rows.append(b"\0" + bytes(pixels))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
}
