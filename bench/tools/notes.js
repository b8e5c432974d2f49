// mutool run bench/tools/notes.js FILE: every annotation's contents, page by
// page — the peer of `tanupdf notes`.
var doc = new PDFDocument(scriptArgs[0]);
var n = doc.countPages();
for (var i = 0; i < n; ++i) {
  var annots = doc.loadPage(i).getAnnotations();
  for (var j = 0; j < annots.length; ++j) {
    var text = annots[j].getContents();
    if (text) print("p" + (i + 1) + " [" + annots[j].getType() + "] " + text);
  }
}
