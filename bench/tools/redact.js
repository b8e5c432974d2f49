// mutool run bench/tools/redact.js IN OUT: a redaction box over the same part
// of every page (10 % from the left and the top, 30 % wide, 5 % high),
// applied with mupdf's redaction annotations (what lies under a box is
// removed, the rest of the page stays as it was) — the peer of the engine's
// redaction (engine-bench redact), which burns the boxes into a picture of
// each page.
var doc = new PDFDocument(scriptArgs[0]);
var n = doc.countPages();
for (var i = 0; i < n; ++i) {
  var page = doc.loadPage(i);
  var b = page.bound();
  var w = b[2] - b[0], h = b[3] - b[1];
  var annot = page.createAnnotation("Redact");
  annot.setRect([b[0] + 0.1 * w, b[1] + 0.1 * h, b[0] + 0.4 * w, b[1] + 0.15 * h]);
  annot.update();
  page.applyRedactions(true);
}
doc.save(scriptArgs[1], "compress");
