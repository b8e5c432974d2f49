#!/usr/bin/env bash
# The studio end to end in a real window under Xvfb: open a 12-page file,
# click a thumbnail, search a word, add a text edit and a redaction box,
# apply both, save with Ctrl+S, and check the saved file with the PDF tools.
set -euo pipefail
studio="$1"
fixture_maker="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tanu-e2e.XXXXXX")"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$fixture_maker" "$work/twelve.pdf"
export XDG_RUNTIME_DIR="$work/run"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export HOME="$work/home"; mkdir -p "$HOME"

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
trap 'kill "$pid" 2>/dev/null || true; kill "$xpid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
# A real window, whatever platform the test runner set for the offscreen tests.
export QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Its own session bus, so a studio the developer runs does not take the files.
dbus-run-session -- "$studio" "$work/twelve.pdf" >"$work/studio.log" 2>&1 &
pid=$!
window=$(xdotool search --sync --name "TanuPDF" | head -1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1360 860
sleep 2
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
drag() { xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) mousemove "$3" "$4" mouseup 1; sleep 0.4; }

# The second thumbnail, then back to the first page through the first one.
click 98 450
click 98 240
# Search a word.
xdotool key ctrl+f; sleep 0.3
xdotool type --delay 20 "Page"; xdotool key Return; sleep 0.6
xdotool key Escape
# Edit mode, the text tool, the text in the inspector, a click on the page.
xdotool key ctrl+e; sleep 0.5
click 302 141            # "Text" in the quick-edit toolbar
click 1186 495           # the edit pane's content text
xdotool type --delay 20 "Stamped by the studio"; sleep 0.3
click 600 420            # on the page
xdotool key ctrl+shift+e             # apply the edits
# Applying and saving run as jobs: save until the file shows the result
# (a save while the job still runs saves the state before it), 60 s at most.
saved_until() {
  for _ in $(seq 60); do
    xdotool key ctrl+s; sleep 1
    if "$@"; then return 0; fi
  done
  return 1
}
page1_has_edit() { pdftotext -f 1 -l 1 "$work/twelve.pdf" - 2>/dev/null | grep -q "Stamped by the studio"; }
page1_is_image() { [ "$(pdfimages -list -f 1 -l 1 "$work/twelve.pdf" 2>/dev/null | tail -n +3 | wc -l)" -ge 1 ]; }
saved_until page1_has_edit || true
cp "$work/twelve.pdf" "$work/edited.pdf"
# Redaction mode, a box over the page's own text line, burn it.
xdotool key ctrl+e; sleep 0.3
click 531 62             # "Redact"
drag 380 216 520 246
sleep 0.5
click 1214 151           # the inspector's "Redact & Lock" pane
click 1186 372           # the pane's "Burn Redactions Permanently"
saved_until page1_is_image || true
kill "$pid"; wait "$pid" 2>/dev/null || true

text=$(pdftotext -f 1 -l 1 "$work/twelve.pdf" - 2>/dev/null || true)
images=$(pdfimages -list -f 1 -l 1 "$work/twelve.pdf" 2>/dev/null | tail -n +3 | wc -l)
pages=$(pdfinfo "$work/twelve.pdf" | awk '/^Pages:/{print $2}')
edited=$(pdftotext -f 1 -l 1 "$work/edited.pdf" - 2>/dev/null || true)
echo "page 1 text: [$text]; after the edit: [$edited]; images on page 1: $images; pages: $pages"
status=0
echo "$edited" | grep -q "Stamped by the studio" || { echo "FAIL: the text edit is not in the saved file"; status=1; }
[ "$pages" = 12 ] || { echo "FAIL: expected 12 pages"; status=1; }
[ "$images" -ge 1 ] || { echo "FAIL: the redacted page should be an image"; status=1; }
if echo "$text" | grep -q "Page 1"; then echo "FAIL: the redacted text is still there"; status=1; fi
text2=$(pdftotext -f 2 -l 2 "$work/twelve.pdf" - 2>/dev/null || true)
echo "$text2" | grep -q "Page 2" || { echo "FAIL: page 2 lost its text"; status=1; }
exit $status
