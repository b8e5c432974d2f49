/*
 * Exercises merging, splitting, reordering, rotating, deleting, image import and image export on
 * small PDFs built in memory. Most tests compare page texts, or catch the thrown error and compare
 * it with the exact one expected, including which of two faults is reported first. The later tests
 * turn a whole document into text, with its links, annotation counts and outline, and compare that
 * with a written-out expectation. Written results are also checked by the qpdf command, which must
 * be installed.
 */
#include "core/Engine/PDFPageOperationsService.h"

#include "core/Models/VORUdovarError.h"
#include "platform/graphics/Bitmap.h"
#include "platform/image/Image.h"
#include "platform/image/ImageEncoder.h"
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <regex>
#include <set>

using namespace tanu;
using namespace tanu::core;
using namespace tanu::test;
using platform::PdfDocument;
using Ops = PDFPageOperationsService;

namespace {

std::unique_ptr<PdfDocument> numbered(int count)
{
    return PdfDocument::open(toBytes(makeNumberedPdf(count)));
}

// Trailing line breaks and spaces are cut off, so the expected texts can be plain strings such as
// "Page 1".
std::vector<std::string> texts(const PdfDocument& doc)
{
    std::vector<std::string> out;
    for (int i = 0; i < doc.pageCount(); ++i) {
        std::string t = doc.page(i)->text();
        while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
            t.pop_back();
        out.push_back(t);
    }
    return out;
}

// Returns the error thrown by f so that a test can compare it whole. If nothing is thrown, the
// failure is recorded and an error that no test here expects is returned, so the comparison fails
// as well. Exceptions of other types pass through to the test framework.
VORUdovarError errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VORUdovarError& e) {
        return e;
    }
    ADD_FAILURE() << "no VORUdovarError";
    return VORUdovarError::noTextToAnalyze();
}

// Makes a two-page file, encrypts it with user password "u" and owner password "o", and opens it
// without unlocking. The check is an EXPECT because a gtest ASSERT cannot be used in a function
// that returns a value.
std::unique_ptr<PdfDocument> locked()
{
    auto dir = makeTempDir("lock");
    writeFileBytes(dir / "p.pdf", toBytes(makeNumberedPdf(2)));
    runCommand("qpdf --encrypt u o 256 -- " + shellQuote((dir / "p.pdf").string()) + " " +
               shellQuote((dir / "l.pdf").string()));
    auto doc = PdfDocument::openFile(dir / "l.pdf");
    EXPECT_TRUE(doc && doc->isLocked());
    return doc;
}

} // namespace

TEST(PDFPageOperationsService, MergesDocumentsAndFiles)
{
    auto one = numbered(1), two = numbered(2);
    // The vector type is spelled out because merge takes documents or paths, and a bare pair of
    // braces, above all an empty one, would not say which is meant.
    auto merged = Ops::merge(std::vector<const PdfDocument*>{one.get(), two.get()});
    EXPECT_EQ(texts(*merged), (std::vector<std::string>{"Page 1", "Page 1", "Page 2"}));
    EXPECT_EQ(one->pageCount(), 1);
    EXPECT_EQ(two->pageCount(), 2);
    EXPECT_EQ(errorOf([] { Ops::merge(std::vector<const PdfDocument*>{}); }), VORUdovarError::emptyDocument());
    // One locked document among the sources is enough to refuse the whole merge, even when an open
    // one comes first.
    auto lockedDoc = locked();
    EXPECT_EQ(errorOf([&] {
                  Ops::merge(std::vector<const PdfDocument*>{one.get(), lockedDoc.get()});
              }),
              VORUdovarError::documentLocked());

    auto dir = makeTempDir("merge");
    writeFileBytes(dir / "a.pdf", toBytes(makeNumberedPdf(2)));
    writeFileBytes(dir / "b.txt", toBytes("not a pdf"));
    // A file listed twice gives its pages twice, 2 + 2 = 4.
    auto fromFiles = Ops::merge(std::vector<std::filesystem::path>{dir / "a.pdf", dir / "a.pdf"});
    EXPECT_EQ(fromFiles->pageCount(), 4);
    // The error carries the file name alone, without its folder.
    EXPECT_EQ(errorOf([&] {
                  Ops::merge(std::vector<std::filesystem::path>{dir / "a.pdf", dir / "b.txt"});
              }),
              VORUdovarError::failedToLoadDocument("b.txt"));
    EXPECT_EQ(errorOf([] { Ops::merge(std::vector<std::filesystem::path>{}); }), VORUdovarError::emptyDocument());
    // The merged document outlives the files' documents.
    auto reopened = PdfDocument::open(fromFiles->bytes());
    EXPECT_EQ(texts(*reopened), (std::vector<std::string>{"Page 1", "Page 2", "Page 1", "Page 2"}));
}

TEST(PDFPageOperationsService, Splits)
{
    auto doc = numbered(10);
    // Indices count from zero, keep their order and may repeat: {2, 0, 2} gives pages 3, 1 and 3.
    EXPECT_EQ(texts(*Ops::split(*doc, std::vector<std::int64_t>{2, 0, 2})),
              (std::vector<std::string>{"Page 3", "Page 1", "Page 3"}));
    // The text form counts from one: "1-3, 5" names three pages and one more, so four.
    EXPECT_EQ(Ops::split(*doc, std::string("1-3, 5"))->pageCount(), 4);
    EXPECT_EQ(errorOf([&] { Ops::split(*doc, std::vector<std::int64_t>{}); }), VORUdovarError::invalidPageRange(""));
    // With ten pages the last index is 9, so 10 is the first one out of range. The error carries
    // the bad index and the page count.
    EXPECT_EQ(errorOf([&] {
                  Ops::split(*doc, std::vector<std::int64_t>{1, 10});
              }),
              VORUdovarError::invalidPageIndex(10, 10));
    EXPECT_EQ(errorOf([&] { Ops::split(*doc, std::string("9-")); }), VORUdovarError::invalidPageRange("9-"));
    auto lockedDoc = locked();
    // The lock is checked before the range is parsed: a range that cannot be parsed still gives
    // the locked error.
    EXPECT_EQ(errorOf([&] { Ops::split(*lockedDoc, std::string("nonsense")); }), VORUdovarError::documentLocked());
    EXPECT_EQ(doc->pageCount(), 10);
}

TEST(PDFPageOperationsService, ReordersRotatesAndDeletes)
{
    auto doc = numbered(5);
    // Moving a page to its own place is allowed and changes nothing, as the order checked after
    // the next move shows.
    Ops::reorderPage(*doc, 2, 2);
    // The target is the page's index after the move: page 1 goes from 0 to 4 and ends up last,
    // while the others each move up one.
    Ops::reorderPage(*doc, 0, 4);
    EXPECT_EQ(texts(*doc), (std::vector<std::string>{"Page 2", "Page 3", "Page 4", "Page 5", "Page 1"}));
    Ops::reorderPage(*doc, 4, 0);
    EXPECT_EQ(errorOf([&] { Ops::reorderPage(*doc, 0, 5); }), VORUdovarError::invalidPageIndex(5, 5));
    // Both indices are out of range here, and the one to move from is reported.
    EXPECT_EQ(errorOf([&] { Ops::reorderPage(*doc, -1, 5); }), VORUdovarError::invalidPageIndex(-1, 5));

    // Turns add to the rotation already there and wrap at 360: four times 90 is back at 0, and
    // then -90 gives 270.
    for (int i = 0; i < 4; ++i)
        Ops::rotatePage(*doc, 0, 90);
    EXPECT_EQ(doc->page(0)->rotation(), 0);
    Ops::rotatePage(*doc, 0, -90);
    EXPECT_EQ(doc->page(0)->rotation(), 270);
    // A huge angle is reduced modulo 360 before it is stored. Here the remainder is 7, which is
    // kept as it is and not rounded to a quarter turn.
    Ops::rotatePage(*doc, 1, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(doc->page(1)->rotation(), std::numeric_limits<std::int64_t>::max() % 360);
    auto ten = numbered(10);
    // Pages are turned one by one, so page 1 has already been turned when index 99 fails, and it
    // stays turned.
    EXPECT_EQ(errorOf([&] { Ops::rotatePages(*ten, {0, 99}, 90); }), VORUdovarError::invalidPageIndex(99, 10));
    EXPECT_EQ(ten->page(0)->rotation(), 90);

    auto three = numbered(3);
    // An empty list deletes nothing and is no error on an unlocked document.
    Ops::deletePages(*three, {});
    EXPECT_EQ(three->pageCount(), 3);
    // The list covers all three pages and also names index 5; the bad index is reported before the
    // rule that one page must remain.
    EXPECT_EQ(errorOf([&] { Ops::deletePages(*three, {0, 1, 2, 5}); }), VORUdovarError::invalidPageIndex(5, 3));
    EXPECT_EQ(errorOf([&] { Ops::deletePages(*three, {2, 0, 1}); }), VORUdovarError::cannotDeleteAllPages());
    EXPECT_EQ(three->pageCount(), 3);
    // A repeated index counts once: {1, 1} removes only page 2 and not the page that moves into
    // its place.
    Ops::deletePages(*three, {1, 1});
    EXPECT_EQ(texts(*three), (std::vector<std::string>{"Page 1", "Page 3"}));

    auto lockedDoc = locked();
    // The lock is checked even when there is nothing to delete.
    EXPECT_EQ(errorOf([&] { Ops::deletePages(*lockedDoc, {}); }), VORUdovarError::documentLocked());
    auto empty = PdfDocument::createEmpty();
    // For rotating, a document without pages is an error even when the list of pages is empty too.
    EXPECT_EQ(errorOf([&] { Ops::rotatePages(*empty, {}, 90); }), VORUdovarError::emptyDocument());
}

TEST(PDFPageOperationsService, CreatesPdfFromImages)
{
    platform::Bitmap bitmap(1200, 800);
    auto dir = makeTempDir("img");
    writeFileBytes(dir / "wide.png", platform::ImageEncoder::encodePng(bitmap.surface()));
    writeFileBytes(dir / "bad.png", toBytes("no image"));
    auto doc = Ops::createPDF(std::vector<std::filesystem::path>{dir / "wide.png"});
    ASSERT_EQ(doc->pageCount(), 1);
    // One pixel becomes one point, so a 1200 by 800 image gives a page of that size.
    EXPECT_EQ(doc->page(0)->mediaBox(), (platform::Rect{0, 0, 1200, 800}));
    // One unreadable image fails the whole call, although the first one is sound. The error names
    // the file without its folder.
    EXPECT_EQ(errorOf([&] {
                  Ops::createPDF(std::vector<std::filesystem::path>{dir / "wide.png", dir / "bad.png"});
              }),
              VORUdovarError::invalidImageInput("bad.png"));
    // Both overloads, for paths and for decoded images, refuse an empty list with the same
    // message.
    EXPECT_EQ(errorOf([] { Ops::createPDF(std::vector<std::filesystem::path>{}); }),
              VORUdovarError::invalidImageInput("No images provided."));
    EXPECT_EQ(errorOf([] { Ops::createPDF(std::vector<platform::Image>{}); }),
              VORUdovarError::invalidImageInput("No images provided."));
}

TEST(PDFPageOperationsService, ExportsPagesAsImages)
{
    TestDocument d;
    TestPage turned;
    // The page is 612 by 792 points before turning, so its image at 72 dots per inch must be 792
    // pixels wide and 612 high.
    turned.rotate = 90;
    d.pages = {turned, TestPage{}};
    auto doc = PdfDocument::open(toBytes(makePdf(d)));
    // The folders "a" and "b" are not made here; the export has to create them.
    auto folder = makeTempDir("exp") / "a" / "b";
    // No page list means all pages, and an empty name falls back to "page".
    auto files = Ops::exportPages(*doc, std::nullopt, PDFExportFormat::png, 72, 0.5, folder, "");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "page-001.png");
    auto first = platform::Image::decodeFile(files[0]);
    EXPECT_EQ(first.width(), 792);
    EXPECT_EQ(first.height(), 612);

    // The name is trimmed and its slash becomes a dash, so the file stays in the folder. The
    // repeated index gives two entries with the same path, as the file name depends only on name,
    // page and format.
    auto named =
        Ops::exportPages(*doc, std::vector<std::int64_t>{1, 1}, PDFExportFormat::jpeg, 10, 0.88, folder, "  a/b \n");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].filename(), "a-b-002.jpg");
    EXPECT_EQ(named[1], named[0]);
    // The requested 10 dots per inch are raised to 36: 612 points / 72 * 36 = 306 pixels. At 10
    // the image would be only 85 wide.
    EXPECT_EQ(platform::Image::decodeFile(named[0]).width(), 306);

    // The number is the index plus one, padded to three digits and longer when needed: 6 gives 007
    // and 999 gives 1000.
    EXPECT_EQ(Ops::exportFileName("Report", 6, PDFExportFormat::jpeg), "Report-007.jpg");
    EXPECT_EQ(Ops::exportFileName("x", 999, PDFExportFormat::png), "x-1000.png");
    // An empty list is an error, unlike no list at all, which means every page.
    EXPECT_EQ(
        errorOf([&] { Ops::exportPages(*doc, std::vector<std::int64_t>{}, PDFExportFormat::png, 72, 1, folder, "p"); }),
        VORUdovarError::invalidPageRange(""));
    EXPECT_EQ(errorOf([&] {
                  Ops::exportPages(*doc, std::vector<std::int64_t>{0, 2}, PDFExportFormat::png, 36, 1, folder, "q");
              }),
              VORUdovarError::invalidPageIndex(2, 2));
    // Files written before the failure stay.
    EXPECT_TRUE(std::filesystem::exists(folder / "q-001.png"));
    // A plain file stands where a parent folder is needed, so creating the folder fails. That
    // comes out as the filesystem's own exception and not as a VORUdovarError.
    writeFileBytes(folder / "blocker", toBytes("x"));
    EXPECT_THROW(Ops::exportPages(*doc, std::nullopt, PDFExportFormat::png, 36, 1, folder / "blocker" / "sub", "p"),
                 std::filesystem::filesystem_error);
    // A page whose file cannot be written (a folder holds its name) fails
    // with that file's error, whoever wrote the other pages.
    std::filesystem::create_directories(folder / "w-002.png" / "inside");
    // This error carries the absolute path of the file, not just its name.
    EXPECT_EQ(errorOf([&] { Ops::exportPages(*doc, std::nullopt, PDFExportFormat::png, 36, 1, folder, "w"); }),
              VORUdovarError::failedToWriteFile(std::filesystem::absolute(folder / "w-002.png").string()));
    EXPECT_TRUE(std::filesystem::exists(folder / "w-001.png"));
}

TEST(PDFPageOperationsService, MergeAndSplitKeepFormFieldsAndAnnotations)
{
    TestDocument form;
    TestPage page;
    page.text = "Form";
    // The page has a note written inside its list and a form widget kept as a separate object. The
    // form's field list names that same object, so a copied page needs its widget entered in the
    // new document's form.
    page.annots = {"<< /Type /Annot /Subtype /Text /Rect [300 300 320 320] /Contents (Check) >>", "OBJ0"};
    form.pages = {page};
    form.catalog = "/AcroForm << /Fields [OBJ0] >>";
    form.extraObjects = {
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ada) /Rect [72 400 272 420] /P PAGE0 >>"};
    auto formDoc = PdfDocument::open(toBytes(makePdf(form)));
    ASSERT_TRUE(formDoc);
    auto plain = numbered(1);

    auto dir = makeTempDir("forms");
    auto merged = Ops::merge(std::vector<const PdfDocument*>{plain.get(), formDoc.get()});
    // The page is taken twice, so both copies have to keep their note and their widget.
    auto split = Ops::split(*formDoc, std::vector<std::int64_t>{0, 0});
    const std::pair<const char*, PdfDocument*> outputs[] = {{"merged.pdf", merged.get()}, {"split.pdf", split.get()}};
    for (auto [name, doc] : outputs) {
        auto file = dir / name;
        writeFileBytes(file, doc->bytes());
        // qpdf exits with 0 only when it finds neither errors nor warnings.
        auto check = runCommand("qpdf --check " + shellQuote(file.string()));
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        // The widget is a field of the output's own form, and the note is still there.
        auto fields = runCommand("qpdf --json --json-key=acroform " + shellQuote(file.string()));
        EXPECT_NE(fields.out.find("\"fullname\": \"name\""), std::string::npos) << name << fields.out;
        auto reopened = PdfDocument::openFile(file);
        ASSERT_TRUE(reopened);
        // The numbered page in the merged file has no annotations and is skipped; each page with
        // the text "Form" must have both of its own.
        for (int i = 0; i < reopened->pageCount(); ++i) {
            if (reopened->page(i)->text().find("Form") == std::string::npos)
                continue;
            EXPECT_EQ(reopened->page(i)->annotations().size(), 2u) << name << " page " << i;
        }
    }
}

namespace {

// What a result shows: each page's text and link targets, and the outline.
std::string describe(const PdfDocument& doc)
{
    std::string out;
    for (int i = 0; i < doc.pageCount(); ++i) {
        auto page = doc.page(i);
        out += page->text() + " links";
        for (const auto& link : page->links())
            out += " " + std::to_string(link.targetPageIndex);
        // The count takes in links as well as notes: a page with two links and one note shows
        // "notes 3".
        out += " notes " + std::to_string(page->annotations().size()) + "\n";
    }
    // A std::function, because the lambda has to call itself. Each level is indented by one space,
    // and a bookmark without a destination shows -1.
    std::function<void(const platform::PdfOutlineNode&, int)> walk = [&](const platform::PdfOutlineNode& node,
                                                                         int depth) {
        for (const auto& child : node.children) {
            out += std::string(static_cast<size_t>(depth), ' ') + child.label.value_or("") + ">" +
                   std::to_string(child.destination ? child.destination->pageIndex : -1) + "\n";
            walk(child, depth + 1);
        }
    };
    if (auto root = doc.outlineRoot())
        walk(*root, 0);
    return out;
}

} // namespace

// Both calls take the caller's pointer by reference. When they build the result from the document
// itself that pointer ends up empty; when they copy pages instead, it stays set.
TEST(PDFPageOperationsService, SplitAndMergeMadeOfTheDocumentItselfGiveWhatCopiesGive)
{
    // Page 1 links to pages 2 and 3 and has a note; page 4, the /Info, the
    // page labels and a bookmark lead to what most cases leave out.
    TestDocument source;
    for (const char* text : {"First", "Second", "Third", "Fourth"})
        source.pages.push_back(textPage(300, 300, text));
    source.pages[0].annots = {"<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [PAGE1 /Fit] >>",
                              "<< /Type /Annot /Subtype /Link /Rect [60 0 90 50] /Dest [PAGE2 /Fit] >>",
                              "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /Contents (n) >>"};
    source.pages[3].annots = {"<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [PAGE0 /Fit] >>"};
    // The marker is plain text that can be searched for in the written file, to tell whether page
    // 4 is still stored there.
    source.pages[3].extraEntries = "/PieceInfo << /Marker (left-out page) >>";
    source.info = "/Title (Secret title)";
    source.catalog = "/Outlines OBJ0 /PageLabels << /Nums [0 << /S /r >>] >>";
    source.extraObjects = {
        "<< /Type /Outlines /First OBJ1 /Last OBJ2 /Count 3 >>",
        "<< /Title (One) /Parent OBJ0 /Next OBJ2 /First OBJ3 /Last OBJ3 /Count 1 /Dest [PAGE0 /Fit] >>",
        "<< /Title (Four) /Parent OBJ0 /Prev OBJ1 /Dest [PAGE3 /Fit] >>",
        "<< /Title (Three) /Parent OBJ1 /Dest [PAGE2 /Fit] >>"};
    const std::string bytes = makePdf(source);
    // Each case needs a fresh document, because the calls under test use up or change the one they
    // get.
    auto open = [&] { return PdfDocument::open(toBytes(bytes)); };

    // Links to kept pages keep working; links to pages left out lead nowhere.
    struct Case {
        const char* name;
        const char* range; // none: merged with a second document
        std::string shows;
    };
    // With "3,1" the third page becomes index 0 and the first becomes 1. The first page's link to
    // page 2 shows -1 and its link to page 3 shows 0; bookmark One leads to 1 and Three to 0,
    // while Four goes with its page.
    const Case cases[] = {
        {"first two", "1-2", "First links 1 -1 notes 3\nSecond links notes 0\nOne>0\n"},
        {"third before first", "3,1", "Third links notes 0\nFirst links -1 0 notes 3\nOne>1\n Three>0\n"},
        {"merge", nullptr,
         "First links 1 2 notes 3\nSecond links notes 0\nThird links notes 0\nFourth links 0 notes 1\n"
         "Page 1 links notes 0\nPage 2 links notes 0\nOne>0\n Three>2\nFour>3\n"},
    };
    auto dir = makeTempDir("inplace");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto itself = open(), other = numbered(2);
        auto result =
            c.range ? Ops::splitInPlace(itself, c.range) : Ops::mergeInto(itself, {itself.get(), other.get()});
        EXPECT_FALSE(itself) << "made of the document itself";
        EXPECT_EQ(describe(*result), c.shows);

        auto file = dir / "out.pdf";
        writeFileBytes(file, result->bytes());
        auto check = runCommand("qpdf --check " + shellQuote(file.string()));
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        // Nothing of what was left out is written: not the page, the labels or the information.
        auto stored = readFileBytes(file);
        std::string written(stored.begin(), stored.end());
        EXPECT_EQ(written.find("Secret title"), std::string::npos);
        EXPECT_EQ(written.find("/PageLabels"), std::string::npos);
        // The merge keeps page 4, so the marker must be there; in the two splits it must be gone.
        // The title and page labels go in all three cases.
        EXPECT_EQ(written.find("left-out page") == std::string::npos, c.range != nullptr);
    }

    // A page listed twice, or inserted again: a page of its own, with
    // annotations of its own (also those written inside the page's list).
    auto twice = open();
    // Both copies of page 1 link to index 1, where page 3 now is. Bookmark One leads to the first
    // copy.
    ASSERT_TRUE(twice->keepOnlyPages({0, 2, 0}));
    EXPECT_EQ(describe(*twice),
              "First links -1 1 notes 3\nThird links notes 0\nFirst links -1 1 notes 3\nOne>0\n Three>1\n");
    auto again = open();
    again->insertPage(*again->page(0), 1);
    for (PdfDocument* doc : {twice.get(), again.get()}) {
        auto file = dir / "twice.pdf";
        writeFileBytes(file, doc->bytes());
        // The QDF form leaves the file's structure readable, so the annotation lists can be found
        // with a pattern.
        auto plain = runCommand("qpdf --qdf --object-streams=disable " + shellQuote(file.string()) + " -");
        std::vector<std::string> annotations;
        // The first pattern takes the contents of each /Annots list, the second the object
        // references in it. An annotation written directly inside a list would not be counted.
        static const std::regex list(R"(/Annots \[([^\]]*)\])"), ref(R"(\d+ 0 R)");
        for (auto it = std::sregex_iterator(plain.out.begin(), plain.out.end(), list); it != std::sregex_iterator();
             ++it) {
            std::string items = (*it)[1];
            for (auto r = std::sregex_iterator(items.begin(), items.end(), ref); r != std::sregex_iterator(); ++r)
                annotations.push_back(r->str());
        }
        // Keeping pages 1, 3 and 1 gives 3 + 0 + 3 = 6 references. Inserting page 1 again gives 3
        // + 3 and the single link of page 4, so 7.
        EXPECT_EQ(annotations.size(), doc == twice.get() ? 6u : 7u) << plain.out;
        // A set drops duplicates, so equal sizes mean that no two pages share an annotation
        // object.
        EXPECT_EQ(std::set<std::string>(annotations.begin(), annotations.end()).size(), annotations.size());
    }

    // A document with a form is split from copies of its pages, and left alone.
    TestDocument form;
    form.pages = {textPage(300, 300, "Form"), textPage(300, 300, "Other")};
    // A form without fields is enough to make the split work from copies.
    form.catalog = "/AcroForm << /Fields [] >>";
    auto formDoc = PdfDocument::open(toBytes(makePdf(form)));
    auto fromCopies = Ops::splitInPlace(formDoc, "2");
    ASSERT_TRUE(formDoc);
    EXPECT_EQ(texts(*fromCopies), std::vector<std::string>{"Other"});
    EXPECT_EQ(formDoc->pageCount(), 2);
}

// Page indices change when pages are copied, so each link has to be led to the new place of its
// target. The cases reach this through merging and splitting, from copies and from the document
// itself.
TEST(PDFPageOperationsService, LinksLeadToTheCopiesOfTheirPages)
{
    // Page 1 links ahead to page 3 (explicitly, and by a name in the name
    // tree through a GoTo action) and to page 2 by a name of the catalog's
    // /Dests; page 3 links back to page 1.
    auto linked = [](bool withForm) {
        TestDocument source;
        for (const char* text : {"First", "Second", "Third"})
            source.pages.push_back(textPage(300, 300, text));
        source.pages[0].annots = {"<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [PAGE2 /XYZ 0 300 0] >>",
                                  "<< /Type /Annot /Subtype /Link /Rect [60 0 90 50] /A << /S /GoTo /D (third) >> >>",
                                  "<< /Type /Annot /Subtype /Link /Rect [100 0 150 50] /Dest /second >>"};
        source.pages[2].annots = {"<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [PAGE0 /Fit] >>"};
        // A named destination can stand in the name tree or in the catalog's older /Dests
        // dictionary; one link uses each.
        source.catalog = "/Names << /Dests << /Names [(third) [PAGE2 /Fit]] >> >> /Dests << /second [PAGE1 /Fit] >>";
        if (withForm)
            source.catalog += " /AcroForm << /Fields [] >>";
        return PdfDocument::open(toBytes(makePdf(source)));
    };
    // What the pages show in their own document: two links to page 3 and one to page 2, then the
    // link back to page 1. Cases that leave the indices unchanged reuse these texts.
    const std::string first = "First links 2 2 1 notes 3\n", second = "Second links notes 0\n",
                      third = "Third links 0 notes 1\n", other = "Page 1 links notes 0\n";
    struct Case {
        const char* name;
        // The source documents are local to each function and are gone when it returns, so the
        // result is written and read without them.
        std::function<std::unique_ptr<PdfDocument>()> make;
        std::string shows;
    };
    const Case cases[] = {
        {"merged after another",
         [&] {
             auto doc = linked(false), page = numbered(1);
             return Ops::merge(std::vector<const PdfDocument*>{page.get(), doc.get()});
         },
         other + "First links 3 3 2 notes 3\n" + second + "Third links 1 notes 1\n"},
        {"named twice",
         [&] {
             // Each copy links within itself: in the second one every target is three higher, so 2
             // 2 1 becomes 5 5 4 and 0 becomes 3.
             auto doc = linked(false);
             return Ops::merge(std::vector<const PdfDocument*>{doc.get(), doc.get()});
         },
         first + second + third + "First links 5 5 4 notes 3\n" + second + "Third links 3 notes 1\n"},
        {"copied later into a document made of another",
         [&] {
             // One page stands in front, so each target is one higher: 2 2 1 becomes 3 3 2 and 0
             // becomes 1.
             auto doc = linked(false), page = numbered(1);
             return Ops::mergeInto(page, {page.get(), doc.get()});
         },
         other + "First links 3 3 2 notes 3\n" + second + "Third links 1 notes 1\n"},
        {"first of a merge made of it",
         [&] {
             auto doc = linked(false), page = numbered(1);
             return Ops::mergeInto(doc, {doc.get(), page.get()});
         },
         first + second + third + other},
        {"a form document merged first",
         [&] {
             auto doc = linked(true), page = numbered(1);
             return Ops::mergeInto(doc, {doc.get(), page.get()});
         },
         first + second + third + other},
        {"split from copies",
         [&] {
             // Page 3 moves to index 1, and the link to the dropped page 2 shows -1.
             return Ops::split(*linked(false), std::vector<std::int64_t>{0, 2});
         },
         "First links 1 1 -1 notes 3\nThird links 0 notes 1\n"},
        {"split made of the document",
         [&] {
             auto doc = linked(false);
             return Ops::splitInPlace(doc, "1,3");
         },
         "First links 1 1 -1 notes 3\nThird links 0 notes 1\n"},
        {"a form document split, backwards",
         [&] {
             // Page 3 now comes first, so page 1 links back to index 0 and page 3 links ahead to
             // index 1.
             auto doc = linked(true);
             return Ops::splitInPlace(doc, "3,1");
         },
         "Third links 1 notes 1\nFirst links 0 0 -1 notes 3\n"},
        {"a page repeated",
         [&] {
             // Page 3 is there twice, at 0 and 2. Links to it lead to the first copy, and both
             // copies link to page 1 at index 1.
             return Ops::split(*linked(false), std::vector<std::int64_t>{2, 0, 2});
         },
         "Third links 1 notes 1\nFirst links 0 0 -1 notes 3\nThird links 1 notes 1\n"},
    };
    auto dir = makeTempDir("links");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.make();
        ASSERT_TRUE(result);
        // As written: a sound file whose links the renderer follows to the copies.
        auto file = dir / "out.pdf";
        writeFileBytes(file, result->bytes());
        auto check = runCommand("qpdf --check " + shellQuote(file.string()));
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        // Reading the file back checks the links as they were stored, not as the result held them
        // in memory.
        auto reopened = PdfDocument::openFile(file);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(describe(*reopened), c.shows);
    }
}
