#!/usr/bin/env bash
# Reading a document as a person does, in a real window under Xvfb: the keys
# scroll the pages at once after the file opens, Return in the search field
# shows the first hit and Return again the next one, and the scroll bar shows
# where the view is and scrolls the pages when dragged.
source "$(dirname "$0")/studio-e2e-lib.sh"
e2e_setup 1400x900
e2e_open_twelve "$1" "$2"
e2e_wait 'F == "canvas" and I["canvas"][8] > 5 * I["canvas"][3]'

# Page Down with nothing clicked: the canvas has the keys.
e2e_key Next Next Next
e2e_wait 'I["canvas"][6] >= 2 and S["page"] >= 2'
e2e_key Up
e2e_wait 'I["canvas"][7] > 0'

# Return shows the first hit (page 1, from page 3), Return again the next,
# the chevron the one after; the canvas goes there each time.
e2e_key ctrl+f
e2e_wait 'F == "searchField"'
e2e_type "Page"
e2e_key Return
e2e_wait 'S["matches"] == 12 and S["match"] == 0 and S["page"] == 0 and I["canvas"][6] == 0'
e2e_key Return
e2e_wait 'S["match"] == 1 and S["page"] == 1 and I["canvas"][6] == 1'
e2e_key Return
e2e_wait 'S["match"] == 2 and I["canvas"][6] == 2'
e2e_click_item nextMatch
e2e_wait 'S["match"] == 3 and I["canvas"][6] == 3'
e2e_click_item previousMatch
e2e_wait 'S["match"] == 2 and I["canvas"][6] == 2'
# Another word searches anew, from its first hit.
e2e_key ctrl+f
e2e_wait 'F == "searchField"'
e2e_type "Page 1"
e2e_key Return
e2e_wait 'S["matches"] == 4 and S["match"] == 0 and I["canvas"][6] == 0'

# The scroll bar: at the top, dragged to the bottom it shows the last page.
bar=$(e2e_eval '"%d %d %d" % (I["canvasScrollBar"][0] + I["canvasScrollBar"][2] // 2, I["canvasScrollBar"][1], I["canvasScrollBar"][1] + I["canvasScrollBar"][3])')
read -r x top bottom <<<"$bar"
e2e_wait 'I["canvas"][7] < 50'
e2e_drag "$x" $((top + 8)) "$x" $((bottom + 40))
e2e_wait 'I["canvas"][6] == 11 and S["page"] == 11'
# Pressed on the handle (where the view's place puts it), moved to the middle.
handle=$(e2e_eval '"%d" % (I["canvasScrollBar"][1] + I["canvasScrollBar"][3] * (I["canvas"][7] + I["canvas"][3] / 2) / I["canvas"][8])')
e2e_drag "$x" "$handle" "$x" $((top + (bottom - top) / 2))
e2e_wait 'I["canvas"][6] >= 4 and I["canvas"][6] <= 7'
echo "navigation: keys, search and scroll bar as expected"
