// mutool run bench/tools/info.js FILE: the page count, title, author and the
// numbers of outline items and annotation notes — the peer of `tanupdf info`.
var doc = new PDFDocument(scriptArgs[0]);
var pages = doc.countPages();
function count(items) {
  var n = 0;
  for (var i = 0; items && i < items.length; ++i)
    n += (items[i].title ? 1 : 0) + count(items[i].down);
  return n;
}
var bookmarks = count(doc.loadOutline());
var notes = 0;
for (var i = 0; i < pages; ++i) {
  var annots = doc.loadPage(i).getAnnotations();
  for (var j = 0; j < annots.length; ++j) {
    var type = annots[j].getType();
    if (type != "Link" && type != "Popup" && annots[j].getContents()) ++notes;
  }
}
print(scriptArgs[0] + ": " + pages + " page(s), " + bookmarks + " bookmark(s), " + notes + " note(s), title " +
      doc.getMetaData("info:Title") + ", author " + doc.getMetaData("info:Author"));
