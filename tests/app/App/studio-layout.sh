#!/usr/bin/env bash
# The window's size and layout as a person sees them, under Xvfb with a
# window manager: on a small screen the window fits the free area; at the
# minimum and the default size, in English and Turkish, with a document open
# and with search showing its counter, every toolbar control lies inside
# the window and none overlaps another, and the credits popover opens inside
# the window on a surface of its own; in edit mode the quick-edit bar keeps
# "Apply (n)" and "Done" in view and the wheel scrolls its tools. With E2E_PICTURES naming a folder,
# the window is pictured there in each case.
studio="$1"
fixture_maker="$2"
source "$(dirname "$0")/studio-e2e-lib.sh"

# A 1024 × 700 screen: the window opens inside it, not at 1360 × 860.
e2e_setup 1024x700
"$fixture_maker" "$work/twelve.pdf"
e2e_start "$studio" "$work/twelve.pdf"
e2e_wait 'W[2] <= 1024 and W[3] <= 700 and W[2] >= 1000 and W[0] >= 0 and W[1] >= 0'
e2e_cleanup
trap - EXIT

toolbar='["openButton", "saveButton", "editButton", "compressButton", "searchCluster", "zoomOut", "zoomPercent",
          "zoomIn", "theme-standard", "theme-sepia", "theme-darkInvert", "creditsPill", "sidebarToggle",
          "inspectorToggle", "languageMenu"]'
inside_and_apart="(all(n in I and I[n][4] and I[n][0] >= W[0] and I[n][0] + I[n][2] <= W[0] + W[2] for n in $toolbar)
  and all(I[a][0] + I[a][2] <= I[b][0] for a, b in zip($toolbar, $toolbar[1:])))"
for language in en tr; do
  e2e_setup 1400x900
  "$fixture_maker" "$work/twelve.pdf"
  e2e_start "$studio" "$work/twelve.pdf" --language "$language"
  e2e_wait 'S["pages"] == 12 and not S["working"]'
  for size in "1360 860" "1020 680"; do
    # shellcheck disable=SC2086
    e2e_window_size $size
    e2e_wait "$inside_and_apart"
    [ -n "${E2E_PICTURES:-}" ] && e2e_screenshot "$E2E_PICTURES/window-$language-${size/ /x}.png"
    e2e_key ctrl+f
    e2e_wait 'F == "searchField"'
    e2e_type "Page"
    e2e_key Return
    e2e_wait "S[\"matches\"] == 12 and \"matchCounter\" in I and $inside_and_apart"
    [ -n "${E2E_PICTURES:-}" ] && e2e_screenshot "$E2E_PICTURES/search-$language-${size/ /x}.png"
    e2e_click_item clearSearch
    e2e_wait 'S["matches"] == 0'
    # The credits popover: its own surface, wholly inside the window.
    e2e_click_item creditsPill
    e2e_wait 'any(u[2] >= 300 and u[3] > 100 and u[0] >= W[0] and u[0] + u[2] <= W[0] + W[2] for u in U)'
    [ -n "${E2E_PICTURES:-}" ] && e2e_screenshot "$E2E_PICTURES/credits-$language-${size/ /x}.png"
    e2e_key Escape
    e2e_wait 'not any(u[3] > 100 for u in U)'
  done
  # Edit mode at the default and the minimum size with a pending edit:
  # "Apply (1)" and "Done" inside the canvas column; the wheel over the
  # tools scrolls them.
  e2e_window_size 1360 860
  e2e_key ctrl+e
  e2e_wait 'S["editMode"] and "tool-text" in I'
  e2e_click_item tool-text
  # shellcheck disable=SC2046
  e2e_click $(e2e_eval '"%d %d" % (I["canvas"][0] + I["canvas"][2] // 2, I["canvas"][1] + I["canvas"][3] // 2)')
  e2e_wait 'S["edits"] == 1'
  edge='I["canvas"][0] + I["canvas"][2]'
  e2e_wait "I['applyEdits'][4] and I['applyEdits'][0] + I['applyEdits'][2] <= $edge and I['doneEditing'][0] + I['doneEditing'][2] <= $edge and I['doneEditing'][0] >= I['applyEdits'][0] + I['applyEdits'][2]"
  # The bar spans the canvas column above the page, which makes room for it.
  e2e_wait "I['quickEditToolbar'][0] == I['canvas'][0] and I['quickEditToolbar'][2] >= I['canvas'][2] - 20 and I['quickEditToolbar'][1] + I['quickEditToolbar'][3] <= I['canvas'][1] and I['applyEdits'][0] >= I['canvas'][0]"
  [ -n "${E2E_PICTURES:-}" ] && e2e_screenshot "$E2E_PICTURES/edit-$language-1360x860.png"
  # The same at the minimum size.
  e2e_window_size 1020 680
  e2e_wait "I['applyEdits'][4] and I['applyEdits'][0] + I['applyEdits'][2] <= $edge and I['doneEditing'][0] + I['doneEditing'][2] <= $edge and I['doneEditing'][0] >= I['applyEdits'][0] + I['applyEdits'][2]"
  e2e_wait "I['quickEditToolbar'][0] == I['canvas'][0] and I['quickEditToolbar'][2] >= I['canvas'][2] - 20 and I['quickEditToolbar'][1] + I['quickEditToolbar'][3] <= I['canvas'][1] and I['applyEdits'][0] >= I['canvas'][0]"
  [ -n "${E2E_PICTURES:-}" ] && e2e_screenshot "$E2E_PICTURES/edit-$language-1020x680.png"
  first=$(e2e_eval 'I["tool-select"][0]')
  # shellcheck disable=SC2046
  e2e_wheel $(e2e_center I tool-whiteout) down 3
  e2e_wait "I['tool-select'][0] < $first"
  e2e_cleanup
  trap - EXIT
done
echo "layout: every control inside the window at both sizes, in both languages"
