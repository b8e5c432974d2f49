#!/usr/bin/env bash
# Saving as a person does it, in a real window under Xvfb: a truncated file
# given at the start is refused; Save As writes the name typed; Return over
# an existing file (in the name field or in the file list) asks first, and
# declining leaves that file as it was; "New Folder" makes a folder that is
# saved into; Compress on a small text file keeps
# the document; a password-protected file unlocks from its panel and a copy
# saved from it keeps the password; a copy saved from a file repaired on
# opening reads as a sound file. The panel and the question are pictured in English and
# Turkish when E2E_PICTURES names a folder.
studio="$1"
fixture_maker="$2"
source "$(dirname "$0")/studio-e2e-lib.sh"
e2e_setup 1400x900
docs="$work/docs"
mkdir -p "$docs"
"$fixture_maker" "$docs/report.pdf"

# A small text file, and one cut off after its page tree (every page object gone).
python3 - "$docs/doc.pdf" "$docs/truncated.pdf" <<'PY'
import sys
content = b"BT /F1 24 Tf 72 700 Td (Document body) Tj ET"
objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
           b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
           b" /Resources << /Font << /F1 5 0 R >> >> >>",
           b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content),
           b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
out, offsets = b"%PDF-1.4\n", []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(sys.argv[1], "wb").write(out)
open(sys.argv[2], "wb").write(out[:out.index(b"3 0 obj")])
PY
report_sum=$(sha256sum <"$docs/report.pdf")
pictures="${E2E_PICTURES:-}"
picture() { if [ -n "$pictures" ]; then mkdir -p "$pictures"; e2e_screenshot "$pictures/$1.png"; fi; }
report_unchanged()
{
  [ "$(sha256sum <"$docs/report.pdf")" = "$report_sum" ] || e2e_fail "report.pdf was changed"
  pdfinfo "$docs/report.pdf" | grep -Eq '^Pages: +12$' || e2e_fail "report.pdf lost its pages"
}
panel_open='"savePanelName" in I or "savePanelList" in I'
question_open='"replaceQuestionTitle" in I'

# The truncated file opens no tab and says why; the small one opens.
e2e_start "$studio" "$docs/doc.pdf" "$docs/truncated.pdf"
e2e_window_size 1360 860
e2e_wait '"Could not open PDF document: truncated.pdf" in S["toasts"]'
e2e_wait 'S["tabs"] == 1 and S["pages"] == 1'

# Save As starts in the document's folder with its name; a typed name is
# written exactly, ".pdf" added.
e2e_key ctrl+shift+s
e2e_wait "$panel_open"' and F == "savePanelName"'
folder=$(e2e_eval 'I["savePanelFolder"][2] > 0')
[ "$folder" = 1 ] || e2e_fail "the panel shows no folder"
picture save-panel-en-1360x860
e2e_key ctrl+a
e2e_type "copy one"
e2e_key Return
e2e_wait 'not ('"$panel_open"')'
e2e_wait '"Saved copy one.pdf" in S["toasts"]'
[ -f "$docs/copy one.pdf" ] || e2e_fail "the typed name was not written"
pdftotext "$docs/copy one.pdf" - | grep -q "Document body" || e2e_fail "copy one.pdf does not hold the document"
[ ! -e "$docs/copy one" ] || e2e_fail "written without its extension"

# Return in the name field over an existing file asks; Return again keeps the file.
e2e_key ctrl+shift+s
e2e_wait "$panel_open"' and F == "savePanelName"'
e2e_key ctrl+a
e2e_type "report"
e2e_key Return
e2e_wait "$question_open"
picture replace-question-en-1360x860
e2e_key Return
e2e_wait 'not ('"$question_open"') and '"$panel_open"
report_unchanged

# With the focus in the file list, Return on a file asks too; Escape keeps it.
# The list holds copy one.pdf, doc.pdf, report.pdf, truncated.pdf.
e2e_key Down
e2e_wait 'F == "savePanelList"'
e2e_key Down Down Down
e2e_key Return
e2e_wait "$question_open"
e2e_key Escape
e2e_wait 'not ('"$question_open"') and '"$panel_open"
e2e_key Escape
e2e_wait 'not ('"$panel_open"')'
report_unchanged

# Compress on the small text file keeps the document and says so.
e2e_key ctrl+shift+c
e2e_click_item compressButton
e2e_wait 'any(t.startswith("Already compact") for t in S["toasts"]) and not S["busy"]'
e2e_wait 'not S["dirty"]'
e2e_click_item doneButton
e2e_key ctrl+s
e2e_wait 'S["toasts"].count("Saved copy one.pdf") >= 2'
pdftotext "$docs/copy one.pdf" - | grep -q "Document body" || e2e_fail "the saved document lost its text"
[ "$(pdfinfo "$docs/copy one.pdf" | awk '/^Pages:/{print $2}')" = 1 ] || e2e_fail "the saved document changed"

# Saving with a redaction box queued says the box was not applied, and keeps it queued.
e2e_click_item inspectorTab_securityRedact
e2e_click_item modeButton
e2e_wait 'S["redactionMode"]'
# shellcheck disable=SC2046
set -- $(e2e_eval '"%d %d %d %d" % (I["canvas"][0], I["canvas"][1], I["canvas"][2], I["canvas"][3])')
e2e_drag $(($1 + $3 / 2 - 200)) $(($2 + 40)) $(($1 + $3 / 2 + 100)) $(($2 + 140))
e2e_wait 'S["redactions"] == 1'
e2e_key ctrl+s
e2e_wait '"Saved copy one.pdf without the 1 queued redaction box(es): they were not applied and are still queued." in S["toasts"]'
e2e_wait 'S["redactions"] == 1'
pdftotext "$docs/copy one.pdf" - | grep -q "Document body" || e2e_fail "the saved file is not the document as it is"
e2e_click_item modeButton
e2e_wait 'not S["redactionMode"]'

# "New Folder" in the panel: a name already there is refused under the field,
# which keeps the panel; the folder made is gone into and saved in.
e2e_key ctrl+shift+s
e2e_wait "$panel_open"' and F == "savePanelName"'
e2e_click_item savePanelNewFolder
e2e_wait 'F == "newFolderName"'
e2e_type "report.pdf"
e2e_key Return
e2e_wait '"newFolderProblem" in I and F == "newFolderName"'
picture new-folder-en-1360x860
report_unchanged
e2e_key ctrl+a
e2e_type "Drafts"
e2e_click_item newFolderCreate
e2e_wait 'not "newFolderName" in I and F == "savePanelName"'
[ -d "$docs/Drafts" ] || e2e_fail "the new folder was not made"
e2e_key ctrl+a
e2e_type "in drafts"
e2e_key Return
e2e_wait 'not ('"$panel_open"')'
e2e_wait 'any(t.startswith("Saved in drafts.pdf") for t in S["toasts"])'
[ -f "$docs/Drafts/in drafts.pdf" ] || e2e_fail "nothing was saved in the new folder"
pdftotext "$docs/Drafts/in drafts.pdf" - | grep -q "Document body" || e2e_fail "the new folder's file does not hold the document"

# A password-protected file: a wrong password leaves it locked, the right one
# shows its page, and a copy saved from it keeps the password.
studio_quits()
{
  kill "$(xdotool getwindowpid "$window")"
  wait "${e2e_pids[-1]}" 2>/dev/null || true
  e2e_until "the window to close" sh -c '! xdotool search --onlyvisible --name "^TanuPDF" >/dev/null 2>&1'
}
qpdf --encrypt user owner 256 -- "$docs/doc.pdf" "$docs/locked.pdf"
studio_quits
e2e_start "$studio" "$docs/locked.pdf"
e2e_window_size 1360 860
e2e_click_item passwordField
e2e_type "wrong"
e2e_key Return
e2e_wait '"Incorrect password." in S["toasts"] and "passwordField" in I'
e2e_click_item passwordField
e2e_type "user"
e2e_key Return
e2e_wait '"Document unlocked." in S["toasts"] and S["pages"] == 1 and not S["busy"]'
e2e_key ctrl+shift+s
e2e_wait "$panel_open"' and F == "savePanelName"'
e2e_key ctrl+a
e2e_type "unlocked copy"
e2e_key Return
e2e_wait '"Saved unlocked copy.pdf" in S["toasts"]'
qpdf --requires-password "$docs/unlocked copy.pdf" || e2e_fail "the copy lost its password"
pdftotext -upw user "$docs/unlocked copy.pdf" - | grep -q "Document body" || e2e_fail "the copy does not hold the document"

# A file whose cross-reference data is lost (its objects in object streams,
# its last startxref leading nowhere) opens repaired; a copy saved from it
# holds the document and reads without a warning.
qpdf --object-streams=generate "$docs/doc.pdf" "$work/packed.pdf"
python3 - "$work/packed.pdf" "$docs/lost.pdf" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(data[:data.rindex(b"startxref")] + b"startxref\n9\n%%EOF\n")
PY
studio_quits
e2e_start "$studio" "$docs/lost.pdf"
e2e_window_size 1360 860
e2e_wait 'S["tabs"] == 1 and S["pages"] == 1 and not S["busy"]'
e2e_key ctrl+shift+s
e2e_wait "$panel_open"' and F == "savePanelName"'
e2e_key ctrl+a
e2e_type "repaired copy"
e2e_key Return
e2e_wait '"Saved repaired copy.pdf" in S["toasts"]'
qpdf --check "$docs/repaired copy.pdf" >/dev/null || e2e_fail "the repaired copy does not read without a warning"
pdftotext "$docs/repaired copy.pdf" - | grep -q "Document body" || e2e_fail "the repaired copy does not hold the document"

# The panel and its question in Turkish, at the window's smallest size.
if [ -n "$pictures" ]; then
  # The English studio goes (its session bus with it) before the Turkish one starts.
  studio_quits
  # Settings of their own, which hold no language chosen in the English run.
  export LANGUAGE=tr XDG_CONFIG_HOME="$work/home/.config-tr"
  mkdir -p "$XDG_CONFIG_HOME"
  e2e_start "$studio" "$docs/doc.pdf"
  e2e_window_size 1020 680
  e2e_wait 'S["pages"] == 1'
  e2e_key ctrl+shift+s
  e2e_wait "$panel_open"' and F == "savePanelName"'
  picture save-panel-tr-1020x680
  e2e_click_item savePanelNewFolder
  e2e_wait 'F == "newFolderName"'
  e2e_key Return
  e2e_wait '"newFolderProblem" in I'
  picture new-folder-tr-1020x680
  e2e_key Escape
  e2e_wait 'not "newFolderName" in I and F == "savePanelName"'
  e2e_key ctrl+a
  e2e_type "report"
  e2e_key Return
  e2e_wait "$question_open"
  picture replace-question-tr-1020x680
  e2e_key Escape
  e2e_wait 'not ('"$question_open"')'
  report_unchanged
fi
echo "saving flows: all passed"
