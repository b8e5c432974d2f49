#!/usr/bin/env bash
# The studio's shortcuts with the menus closed, in a real window under Xvfb:
# each one pressed as a person does, its effect checked on the window and
# the file; the menus list them and draw what does nothing dimmed; while a
# question is open the window's shortcuts wait.
source "$(dirname "$0")/studio-e2e-lib.sh"
e2e_setup 1400x900
e2e_open_twelve "$1" "$2"
e2e_wait 'F == "canvas" and I["canvas"][8] > 5 * I["canvas"][3] and I["canvas"][7] == 0'

# The menus: each item with its shortcut, Copy there and dimmed without a selection.
e2e_click_button "menu:Edit"
e2e_wait 'len(U) == 1 and "Copy" in B and not B["Copy"][5]'
e2e_click_button "menu:Edit"
e2e_wait 'len(U) == 0 and F == "canvas"'
# Closed from its title or by Escape with the pointer still on the title:
# the keys go back to the page, and the next title clicked opens its menu.
e2e_click_button "menu:File"
e2e_wait 'len(U) == 1 and "Save As…" in B'
e2e_key Escape
e2e_wait 'len(U) == 0 and F == "canvas"'
e2e_click_button "menu:Edit"
e2e_wait 'len(U) == 1 and "Copy" in B'
e2e_key Escape
e2e_wait 'len(U) == 0 and F == "canvas"'

# Copy: the text selected on the page, pasted into the search field.
# shellcheck disable=SC2046
set -- $(e2e_eval '"%d %d" % (I["canvas"][0] + I["canvas"][2] // 2, I["canvas"][1])')
e2e_drag $(($1 - 250)) $(($2 + 60)) $(($1 - 150)) $(($2 + 90))
e2e_wait 'I["canvas"][11]'
e2e_key ctrl+c
e2e_key ctrl+f
e2e_wait 'F == "searchField"'
e2e_key ctrl+v
e2e_wait '"Page 1" in S["query"]'
e2e_key Escape

# Find and zoom.
e2e_key ctrl+f
e2e_wait 'F == "searchField"'
e2e_key ctrl+plus
e2e_wait 'S["zoom"] > 1.05'
e2e_key ctrl+minus ctrl+minus
e2e_wait 'S["zoom"] < 0.95'
e2e_key ctrl+0
e2e_wait 'abs(S["zoom"] - 1) < 0.01'

# An edit, undone and done again, applied, saved.
e2e_key ctrl+e
e2e_wait 'S["editMode"]'
e2e_click_item tool-text
e2e_click_item contentText
e2e_wait 'F == "contentText"'   # the field has the keyboard before the text is typed
e2e_type "Keyed in"
# shellcheck disable=SC2046
e2e_click $(e2e_eval '"%d %d" % (I["canvas"][0] + I["canvas"][2] // 2, I["canvas"][1] + I["canvas"][3] // 2)')
e2e_wait 'S["edits"] == 1'
e2e_key ctrl+z
e2e_wait 'S["edits"] == 0'
e2e_key ctrl+shift+z
e2e_wait 'S["edits"] == 1'
e2e_key ctrl+shift+e
e2e_wait 'S["edits"] == 0 and not S["working"]'
e2e_key ctrl+s
e2e_wait 'not S["unsaved"] and not S["working"]'
grep -q "Keyed in" <<<"$(pdftotext -f 1 -l 1 "$work/twelve.pdf" -)" || e2e_fail "the applied edit is not in the saved file"
e2e_key ctrl+e
e2e_wait 'not S["editMode"]'

# The file panels and the compression sheet open; Escape closes the panels.
for keys in ctrl+o ctrl+shift+m ctrl+shift+s; do
  e2e_key "$keys"
  e2e_wait 'len(U) == 1'
  e2e_key Escape
  e2e_wait 'len(U) == 0'
done
e2e_key ctrl+shift+c
e2e_wait 'len(U) == 1'
e2e_click_button "Done"
e2e_wait 'len(U) == 0'

# Text recognition runs as a job and ends.
e2e_key ctrl+shift+r
e2e_wait 'S["busy"]'
e2e_timeout=120 e2e_wait 'not S["working"]'

# A question open: Ctrl+O waits. The keys are handled in order, so once
# the click on Cancel has closed the question a panel Ctrl+O opened would show.
e2e_click_item rotatePage-0
e2e_wait 'S["unsaved"]'
e2e_key ctrl+w
e2e_wait 'len(U) == 1'
e2e_key ctrl+o
e2e_click_button "Cancel"
e2e_wait 'len(U) == 0 and S["tabs"] == 1'
e2e_key ctrl+s
e2e_wait 'not S["unsaved"] and not S["working"]'

# Close the tab, quit.
e2e_key ctrl+w
e2e_wait 'S["tabs"] == 0'
e2e_key ctrl+q
e2e_until "the studio to quit" test -z "$(xdotool search --onlyvisible --name "^TanuPDF" 2>/dev/null)"
[ "$(pdfinfo "$work/twelve.pdf" | awk '/^Pages:/{print $2}')" = 12 ] || e2e_fail "the saved file lost pages"
echo "keys: every shortcut as expected"
