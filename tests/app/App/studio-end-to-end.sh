#!/usr/bin/env bash
# The studio end to end in a real window under Xvfb: open a 12-page file,
# click a thumbnail, search a word, add a text edit and a redaction box,
# apply both, save with Ctrl+S, and check the saved file with the PDF tools.
source "$(dirname "$0")/studio-e2e-lib.sh"
e2e_setup 1400x900
e2e_open_twelve "$1" "$2"

# The second thumbnail, then back to the first page through the first one.
e2e_click_item pagePicture-1
e2e_wait 'S["page"] == 1'
e2e_click_item pagePicture-0
e2e_wait 'S["page"] == 0'
# Search a word.
e2e_key ctrl+f
e2e_wait 'F == "searchField"'
e2e_type "Page"; e2e_key Return
e2e_wait 'S["matches"] == 12'
e2e_key Escape
# Edit mode, the text tool, the text in the inspector, a click on the page.
e2e_key ctrl+e
e2e_wait 'S["editMode"]'
e2e_click_item tool-text
e2e_click_item contentText
e2e_wait 'F == "contentText"'   # the field has the keyboard before the text is typed
e2e_type "Stamped by the studio"
# shellcheck disable=SC2046
e2e_click $(e2e_eval '"%d %d" % (I["canvas"][0] + I["canvas"][2] // 2, I["canvas"][1] + I["canvas"][3] // 3)')
e2e_wait 'S["edits"] == 1'
e2e_key ctrl+shift+e                 # apply the edits
e2e_wait 'S["edits"] == 0 and not S["busy"]'
e2e_key ctrl+s
e2e_wait 'not S["unsaved"] and not S["busy"]'
cp "$work/twelve.pdf" "$work/edited.pdf"
# Out of edit mode; the redaction pane's mode, a box over the page's own text line, burn it.
e2e_key ctrl+e
e2e_wait 'not S["editMode"]'
e2e_click_item inspectorTab_securityRedact
e2e_click_item modeButton
e2e_wait 'S["redactionMode"]'
# The page's text line "Page 1" sits near its top-left corner (MakeTwelvePages).
# shellcheck disable=SC2046
set -- $(e2e_eval '"%d %d %d %d" % (I["canvas"][0], I["canvas"][1], I["canvas"][2], I["canvas"][3])')
e2e_drag $(($1 + $3 / 2 - 260)) $(($2 + 30)) $(($1 + $3 / 2 + 100)) $(($2 + 110))
e2e_wait 'S["redactions"] == 1'
e2e_click_item burnButton
e2e_wait 'S["redactions"] == 0 and not S["busy"]'
e2e_key ctrl+s
e2e_wait 'not S["unsaved"] and not S["busy"]'

text=$(pdftotext -f 1 -l 1 "$work/twelve.pdf" - 2>/dev/null || true)
images=$(pdfimages -list -f 1 -l 1 "$work/twelve.pdf" 2>/dev/null | tail -n +3 | wc -l)
pages=$(pdfinfo "$work/twelve.pdf" | awk '/^Pages:/{print $2}')
edited=$(pdftotext -f 1 -l 1 "$work/edited.pdf" - 2>/dev/null || true)
echo "page 1 text: [$text]; after the edit: [$edited]; images on page 1: $images; pages: $pages"
status=0
grep -q "Stamped by the studio" <<<"$edited" || { echo "FAIL: the text edit is not in the saved file"; status=1; }
[ "$pages" = 12 ] || { echo "FAIL: expected 12 pages"; status=1; }
[ "$images" -ge 1 ] || { echo "FAIL: the redacted page should be an image"; status=1; }
if grep -q "Page 1" <<<"$text"; then echo "FAIL: the redacted text is still there"; status=1; fi
text2=$(pdftotext -f 2 -l 2 "$work/twelve.pdf" - 2>/dev/null || true)
grep -q "Page 2" <<<"$text2" || { echo "FAIL: page 2 lost its text"; status=1; }
exit $status
