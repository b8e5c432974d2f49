#include "platform/pdf/PdfDocument.h"

#include "platform/graphics/Bitmap.h"
#include "platform/pdf/PdfError.h"
#include "support/HeldWork.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/resource.h>

using namespace tanu::platform;
using namespace tanu::test;

namespace {

std::unique_ptr<PdfDocument> openText(const std::string& pdf)
{
    return PdfDocument::open(toBytes(pdf));
}

std::vector<std::string> pageTexts(const PdfDocument& doc)
{
    std::vector<std::string> texts;
    for (int i = 0; i < doc.pageCount(); ++i) {
        std::string t = doc.page(i)->text();
        while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
            t.pop_back();
        texts.push_back(t);
    }
    return texts;
}

bool qpdfCheckPasses(const std::vector<uint8_t>& bytes, const std::string& password = "")
{
    auto file = makeTempDir("chk") / "out.pdf";
    writeFileBytes(file, bytes);
    std::string pw = password.empty() ? "" : " --password=" + shellQuote(password);
    auto r = runCommand("qpdf --check" + pw + " " + shellQuote(file.string()));
    return r.exitCode == 0;
}

} // namespace

TEST(PdfDocument, RefusesWhatIsNotAPdfWithoutCrashing)
{
    std::string good = makeNumberedPdf(3);
    std::string badXref = good;
    // Every offset in the table points at the wrong place.
    badXref.replace(badXref.find("xref\n0 "), 4, "xref");
    for (size_t at = badXref.find(" 00000 n"); at != std::string::npos; at = badXref.find(" 00000 n", at + 1))
        badXref[at - 1] = badXref[at - 1] == '9' ? '1' : '9';
    struct Case {
        std::string name;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"empty", "", false},
        {"text", "hello, this is not a pdf at all\n", false},
        {"header only", "%PDF-1.7\n", false},
        {"garbage after header", "%PDF-1.4\n" + std::string(4000, '\x07') + "\n%%EOF", false},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n") + std::string(500, '\0'), false},
        {"truncated in half", good.substr(0, good.size() / 2), true},
        {"cut before the cross-reference table", good.substr(0, good.find("xref")), true},
        {"bad xref offsets", badXref, true},
    };
    for (const auto& c : cases) {
        auto doc = openText(c.bytes);
        EXPECT_EQ(doc != nullptr, c.opens) << c.name;
        if (doc) {
            // Whatever was recovered is usable.
            for (int i = 0; i < doc->pageCount(); ++i)
                (void)doc->page(i)->text();
            (void)doc->bytes();
        }
    }
    auto half = openText(good.substr(0, good.size() / 2));
    ASSERT_TRUE(half);
    EXPECT_GE(half->pageCount(), 1);
    auto recovered = openText(badXref);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->pageCount(), 3);
    EXPECT_EQ(pageTexts(*recovered), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    // A wrong /Count in the page tree: qpdf mends it on the first page
    // lookup, and that first lookup still gets its page.
    std::string wrongCount = good;
    wrongCount.replace(wrongCount.find("/Count 3"), 8, "/Count 7");
    auto counted = openText(wrongCount);
    ASSERT_TRUE(counted);
    EXPECT_EQ(pageTexts(*counted), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    EXPECT_FALSE(PdfDocument::openFile(makeTempDir() / "missing.pdf"));
    EXPECT_FALSE(PdfDocument::openFile(makeTempDir()));
}

TEST(PdfDocument, PagesTextBoxesAndInheritedRotation)
{
    TestDocument d;
    TestPage a;
    a.text = "Alpha";
    TestPage b;
    b.width = 300;
    b.height = 200;
    b.text = "Beta";
    b.rotate = -90;
    b.extraEntries = "/CropBox [10 20 310 150]";
    TestPage c;
    c.text = "Gamma";
    c.extraEntries = "/CropBox [0 0 0 500]";
    d.pages = {a, b, c};
    std::string pdf = makePdf(d);
    // Move a rotation onto the page tree node so the first and third page inherit it.
    pdf = replaceAll(pdf, "/Type /Pages /Kids", "/Type /Pages /Rotate 180 /Kids");
    auto doc = openText(pdf);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 3);
    EXPECT_FALSE(doc->page(3));
    EXPECT_FALSE(doc->page(-1));
    EXPECT_EQ(pageTexts(*doc), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    auto p0 = *doc->page(0), p1 = *doc->page(1), p2 = *doc->page(2);
    EXPECT_EQ(p0.rotation(), 180);
    EXPECT_EQ(p1.rotation(), 270);
    EXPECT_EQ(p0.mediaBox(), (Rect{0, 0, 612, 792}));
    EXPECT_EQ(p0.cropBox(), (Rect{0, 0, 612, 792}));
    // The crop box is clipped to the media box.
    EXPECT_EQ(p1.cropBox(), (Rect{10, 20, 290, 130}));
    EXPECT_EQ(p1.uprightSize(), (Size{130, 290}));
    // An empty crop box is reported as it is; the upright size falls back to the media box.
    EXPECT_EQ(p2.cropBox().width, 0);
    EXPECT_EQ(p2.uprightSize(), (Size{612, 792}));
    EXPECT_EQ(doc->indexOf(p2), 2);

    p0.setRotation(-450);
    EXPECT_EQ(p0.rotation(), 270);
    EXPECT_EQ(p0.uprightSize(), (Size{792, 612}));
}

TEST(PdfDocument, CopiesInsertsMovesAndRemovesPages)
{
    auto a = openText(makeNumberedPdf(3));
    auto b = openText(makeNumberedPdf(2, 200, 200));
    ASSERT_TRUE(a && b);
    auto merged = PdfDocument::createEmpty();
    EXPECT_EQ(merged->pageCount(), 0);
    for (int i = 0; i < a->pageCount(); ++i)
        merged->appendPage(*a->page(i));
    merged->insertPage(*b->page(1), 0);
    // The same page twice, and a page of the document itself.
    merged->insertPage(*merged->page(1), 99);
    EXPECT_EQ(pageTexts(*merged), (std::vector<std::string>{"Page 2", "Page 1", "Page 2", "Page 3", "Page 1"}));
    EXPECT_EQ(merged->page(0)->mediaBox(), (Rect{0, 0, 200, 200}));
    // Sources are untouched.
    EXPECT_EQ(a->pageCount(), 3);
    EXPECT_EQ(b->pageCount(), 2);

    merged->movePage(0, 4);
    EXPECT_EQ(pageTexts(*merged), (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 1", "Page 2"}));
    merged->movePage(4, 0);
    merged->removePage(2);
    merged->removePage(17);
    EXPECT_EQ(pageTexts(*merged), (std::vector<std::string>{"Page 2", "Page 1", "Page 3", "Page 1"}));

    // A copy of a copy, its streams still in the first sources.
    auto second = PdfDocument::createEmpty();
    second->appendPage(*merged->page(2));
    // Written out, the copies stand on their own after the sources are gone.
    a.reset();
    b.reset();
    auto secondBytes = second->bytes();
    second.reset();
    EXPECT_EQ(pageTexts(*PdfDocument::open(secondBytes)), (std::vector<std::string>{"Page 3"}));
    auto bytes = merged->bytes();
    EXPECT_TRUE(qpdfCheckPasses(bytes));
    auto reopened = PdfDocument::open(bytes);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(pageTexts(*reopened), (std::vector<std::string>{"Page 2", "Page 1", "Page 3", "Page 1"}));
}

// Keeping some pages drops what the kept pages reach of the old page tree:
// through its top, or through the node below it that reading the tree left
// behind (and that node's parent), the pages left out would be written too.
TEST(PdfDocument, KeptPagesLeadToNothingOfTheOldPageTree)
{
    PdfWriter w;
    w.add("<< /Type /Catalog /Pages 2 0 R >>");
    w.add("<< /Type /Pages /Kids [3 0 R] /Count 2 >>");
    w.add("<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 200 200] >>");
    w.add("<< /Type /Page /Parent 3 0 R /PieceInfo << /Top 2 0 R /Node 3 0 R >> >>");
    w.add("<< /Type /Page /Parent 3 0 R /PieceInfo << /Marker (left-out page) >> >>");
    auto doc = openText(w.build(1));
    ASSERT_TRUE(doc && doc->keepOnlyPages({0}));
    const std::vector<std::uint8_t> bytes = doc->bytes();
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_EQ(written.find("left-out page"), std::string::npos);
    auto reopened = openText(written);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->pageCount(), 1);
    EXPECT_EQ(reopened->page(0)->mediaBox(), (Rect{0, 0, 200, 200}));
}

// Copies of copies keep each source readable once, not once per page they
// took: five generations of a 30-page copy stay small (taking a source's
// keep-alive list along once per page grows as 30^5 otherwise).
TEST(PdfDocument, CopiesOfCopiesHoldEachSourceOnce)
{
    auto peakKilobytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKilobytes();
    std::unique_ptr<PdfDocument> generation = openText(makeNumberedPdf(30));
    std::vector<std::unique_ptr<PdfDocument>> kept;
    for (int g = 0; g < 5; ++g) {
        auto next = PdfDocument::createEmpty();
        for (int i = 0; i < generation->pageCount(); ++i)
            next->appendPage(*generation->page(i));
        kept.push_back(std::move(generation));
        generation = std::move(next);
    }
    EXPECT_LT(peakKilobytes() - before, 256 * 1024);
    ASSERT_EQ(generation->pageCount(), 30);
    kept.clear();
    auto reopened = PdfDocument::open(generation->bytes());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(pageTexts(*reopened).back(), "Page 30");
}

TEST(PdfDocument, DocumentInformationRoundTripsUnicode)
{
    TestDocument d;
    d.pages.resize(1);
    d.info = "/Title (Plain title) /Author <FEFF015F0131> /Keywords (a, b)";
    auto doc = openText(makePdf(d));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->info(PdfInfoKey::title), "Plain title");
    EXPECT_EQ(doc->info(PdfInfoKey::author), "şı");
    EXPECT_FALSE(doc->info(PdfInfoKey::subject));
    doc->setInfo(PdfInfoKey::subject, "Çalışma — özet");
    doc->setInfo(PdfInfoKey::title, "");
    doc->removeInfo(PdfInfoKey::keywords);
    auto again = PdfDocument::open(doc->bytes());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->info(PdfInfoKey::subject), "Çalışma — özet");
    EXPECT_EQ(again->info(PdfInfoKey::title), "");
    EXPECT_FALSE(again->info(PdfInfoKey::keywords));
    again->clearInfo();
    EXPECT_TRUE(again->infoKeys().empty());
    EXPECT_TRUE(PdfDocument::open(again->bytes())->infoKeys().empty());
}

TEST(PdfDocument, ProtectedFilesOpenLockedAndUnlockWithEitherPassword)
{
    auto file = protectedFile(makeNumberedPdf(2), "user-pw", "owner-pw");
    auto doc = PdfDocument::openFile(file);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isEncrypted());
    EXPECT_TRUE(doc->isLocked());
    EXPECT_EQ(doc->pageCount(), 0);
    EXPECT_FALSE(doc->page(0));
    // Wrong passwords, the empty one included, never reach the renderer.
    EXPECT_FALSE(doc->unlock(""));
    EXPECT_FALSE(doc->unlock("wrong"));
    EXPECT_TRUE(doc->isLocked());
    EXPECT_TRUE(doc->unlock("user-pw"));
    EXPECT_FALSE(doc->isLocked());
    EXPECT_FALSE(doc->ownerPasswordMatched());
    EXPECT_EQ(pageTexts(*doc), (std::vector<std::string>{"Page 1", "Page 2"}));

    auto owner = PdfDocument::openFile(file);
    EXPECT_TRUE(owner->unlock("owner-pw"));
    EXPECT_TRUE(owner->ownerPasswordMatched());
    EXPECT_EQ(owner->pageCount(), 2);

    // Opened again with a password, the file is what unlock() makes of it,
    // and opens again as it was unlocked; none for a wrong password.
    struct Case {
        const char* password;
        bool opens, ownerMatched;
    };
    for (const Case& c : {Case{"user-pw", true, false}, Case{"owner-pw", true, true}, Case{"wrong", false, false},
                          Case{"", false, false}}) {
        auto again = doc->reopening().withPassword(c.password).open();
        ASSERT_EQ(again != nullptr, c.opens) << c.password;
        if (!again)
            continue;
        EXPECT_FALSE(again->isLocked());
        EXPECT_EQ(again->ownerPasswordMatched(), c.ownerMatched) << c.password;
        EXPECT_EQ(pageTexts(*again), (std::vector<std::string>{"Page 1", "Page 2"}));
        auto reopened = again->reopening().open();
        ASSERT_TRUE(reopened) << c.password;
        EXPECT_EQ(reopened->ownerPasswordMatched(), c.ownerMatched) << c.password;
    }

    // A file with only an owner password opens unlocked but encrypted.
    auto open = PdfDocument::openFile(protectedFile(makeNumberedPdf(1), "", "owner-pw"));
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isEncrypted());
    EXPECT_FALSE(open->isLocked());
    EXPECT_EQ(pageTexts(*open), (std::vector<std::string>{"Page 1"}));
}

TEST(PdfDocument, SavingKeepsProtectionWhileInProcessBytesAreDecrypted)
{
    auto file = protectedFile(makeNumberedPdf(3), "user-pw", "owner-pw");
    auto doc = PdfDocument::openFile(file);
    ASSERT_TRUE(doc->unlock("user-pw"));
    doc->removePage(0);

    // In-process bytes are plain.
    auto plain = PdfDocument::open(doc->bytes());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isEncrypted());
    EXPECT_EQ(plain->pageCount(), 2);

    // Saving back keeps the passwords.
    doc->writeToFile(file);
    auto saved = PdfDocument::openFile(file);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isLocked());
    EXPECT_TRUE(saved->unlock("owner-pw"));
    EXPECT_EQ(pageTexts(*saved), (std::vector<std::string>{"Page 2", "Page 3"}));

    // Removing the protection has to be asked for.
    auto out = file.parent_path() / "unprotected.pdf";
    doc->writeToFile(out, PdfWriteOptions::decrypted());
    EXPECT_FALSE(PdfDocument::openFile(out)->isEncrypted());

    // New passwords.
    auto reprotected = file.parent_path() / "new.pdf";
    plain->writeToFile(reprotected, PdfWriteOptions::encrypted("new-user", ""));
    auto re = PdfDocument::openFile(reprotected);
    EXPECT_TRUE(re->isLocked());
    EXPECT_FALSE(re->unlock(""));
    EXPECT_TRUE(re->unlock("new-user"));
    // The empty owner password was replaced: the user password holds owner rights.
    EXPECT_TRUE(re->ownerPasswordMatched());

    // A locked document is written as the bytes it came from.
    auto locked = PdfDocument::openFile(file);
    auto copy = file.parent_path() / "copy.pdf";
    locked->writeToFile(copy, PdfWriteOptions::decrypted());
    EXPECT_EQ(readFileBytes(copy), readFileBytes(file));
}

TEST(PdfDocument, AtomicWriteLeavesNothingBehindOnFailure)
{
    auto dir = makeTempDir("w");
    auto doc = openText(makeNumberedPdf(1));
    auto target = dir / "out.pdf";
    writeFileBytes(target, toBytes("old content"));
    doc->writeToFile(target);
    EXPECT_TRUE(PdfDocument::openFile(target));
    EXPECT_THROW(doc->writeToFile(dir / "no-such-folder" / "x.pdf"), PdfError);
    // A directory in the way: the rename fails and the temporary file goes.
    std::filesystem::create_directory(dir / "taken.pdf");
    std::filesystem::create_directory(dir / "taken.pdf" / "inner");
    EXPECT_THROW(doc->writeToFile(dir / "taken.pdf"), PdfError);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(PdfDocument, OutlineResolvesDestinationsAndSurvivesLoops)
{
    TestDocument d;
    d.pages.resize(6);
    // OBJ0 outlines; OBJ1 "Chapter" with kids OBJ2, OBJ3; OBJ4 named-string dest; OBJ5 named-name dest;
    // OBJ6 page outside the tree; OBJ7 blank label; OBJ8 loops back to OBJ1.
    d.catalog = "/Outlines OBJ0 /Names << /Dests << /Names [(intro) [PAGE2 /Fit]] >> >> /Dests << /old [PAGE3 /Fit] >>";
    d.extraObjects = {
        "<< /Type /Outlines /First OBJ1 /Last OBJ8 /Count 3 >>",
        "<< /Title (Chapter) /Parent OBJ0 /Dest [PAGE0 /XYZ 0 0 0] /First OBJ2 /Last OBJ3 /Next OBJ4 >>",
        "<< /Title (  Child one\n) /Parent OBJ1 /A << /S /GoTo /D [PAGE4 /Fit] >> /Next OBJ3 >>",
        "<< /Title (Child two) /Parent OBJ1 /Dest [OBJ6 /Fit] /A << /S /GoTo /D [PAGE5 /Fit] >> /Prev OBJ2 >>",
        "<< /Title (Named) /Parent OBJ0 /Dest (intro) /Next OBJ5 /Prev OBJ1 >>",
        "<< /Title (Old named) /Parent OBJ0 /Dest /old /Next OBJ7 >>",
        "<< /Type /Page /MediaBox [0 0 10 10] >>",
        "<< /Parent OBJ0 /Next OBJ8 >>",
        "<< /Title (Loop) /Parent OBJ0 /First OBJ1 /Next OBJ1 >>",
    };
    auto doc = openText(makePdf(d));
    ASSERT_TRUE(doc);
    auto root = doc->outlineRoot();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 5u);
    const auto& chapter = root->children[0];
    EXPECT_EQ(chapter.label, "Chapter");
    EXPECT_EQ(chapter.destination, (PdfDestination{PdfDestination::Kind::page, 0}));
    ASSERT_EQ(chapter.children.size(), 2u);
    EXPECT_EQ(chapter.children[0].label, "  Child one\n");
    EXPECT_FALSE(chapter.children[0].destination);
    EXPECT_EQ(chapter.children[0].goToAction, (PdfDestination{PdfDestination::Kind::page, 4}));
    EXPECT_EQ(chapter.children[1].destination->kind, PdfDestination::Kind::pageNotInDocument);
    EXPECT_EQ(chapter.children[1].goToAction, (PdfDestination{PdfDestination::Kind::page, 5}));
    EXPECT_EQ(root->children[1].destination, (PdfDestination{PdfDestination::Kind::page, 2}));
    EXPECT_EQ(root->children[2].destination, (PdfDestination{PdfDestination::Kind::page, 3}));
    EXPECT_FALSE(root->children[3].label);
    // The looping item is read once; its /First and /Next back to visited items end there.
    EXPECT_EQ(root->children[4].label, "Loop");
    EXPECT_TRUE(root->children[4].children.empty());

    EXPECT_FALSE(openText(makeNumberedPdf(1))->outlineRoot());
}

TEST(PdfDocument, AnnotationsInOrder)
{
    TestDocument d;
    TestPage p;
    p.annots = {
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Check this) /T <FEFF00410079015F0065> >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] >>",
        "<< /Type /Annot /Rect [1 2 3 4] /Contents <FEFF00E7> >>",
        "42",
    };
    d.pages = {p};
    auto doc = openText(makePdf(d));
    auto annots = doc->page(0)->annotations();
    ASSERT_EQ(annots.size(), 3u);
    EXPECT_EQ(annots[0].subtype, "/Text");
    EXPECT_EQ(annots[0].contents, "Check this");
    EXPECT_EQ(annots[0].author, "Ayşe");
    EXPECT_EQ(annots[0].rect, (Rect{10, 10, 20, 20}));
    EXPECT_EQ(annots[1].subtype, "/Link");
    EXPECT_FALSE(annots[1].contents);
    EXPECT_FALSE(annots[2].subtype);
    EXPECT_EQ(annots[2].contents, "ç");
    EXPECT_FALSE(annots[2].author);
}

TEST(PdfDocument, RendersUprightAndFindsText)
{
    TestDocument d;
    TestPage p;
    p.width = 200;
    p.height = 100;
    p.rotate = 90;
    // A blue square at the page's own bottom-left corner.
    p.content = "0 0 1 rg 0 0 20 20 re f BT /F1 12 Tf 50 50 Td (Needle here) Tj ET";
    d.pages = {p};
    auto doc = openText(makePdf(d));
    auto page = *doc->page(0);
    Size upright = page.uprightSize();
    ASSERT_EQ(upright, (Size{100, 200}));
    Bitmap bitmap(100, 200);
    bitmap.context().flipVertically(200);
    page.drawUpright(bitmap.context());
    const auto& s = bitmap.surface();
    // Turned a quarter clockwise, the page's bottom-left corner is at the top left.
    EXPECT_EQ(s.pixel(5, 5), (ImageSurface::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(s.pixel(5, 195), (ImageSurface::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(s.pixel(95, 5), (ImageSurface::Pixel{255, 255, 255, 255}));

    EXPECT_EQ(page.find("needle").size(), 1u);
    EXPECT_TRUE(page.find("needle", true).empty());
    EXPECT_TRUE(page.find("absent").empty());
}

TEST(PdfDocument, ChangesReachTheRendererSnapshot)
{
    auto doc = openText(makeNumberedPdf(3));
    EXPECT_EQ(doc->page(2)->text().substr(0, 6), "Page 3");
    doc->removePage(0);
    EXPECT_EQ(doc->page(0)->text().substr(0, 6), "Page 2");
    auto copy = doc->copy();
    doc->removePage(0);
    EXPECT_EQ(copy->pageCount(), 2);
    EXPECT_EQ(doc->pageCount(), 1);
}

namespace {

// A long file packed into object streams, as long files are: reading its
// page tree takes a while.
std::string packedPdf(const std::string& pdf)
{
    auto dir = makeTempDir("packed");
    writeFileBytes(dir / "in.pdf", toBytes(pdf));
    auto r = runCommand("qpdf --object-streams=generate " + shellQuote((dir / "in.pdf").string()) + " " +
                        shellQuote((dir / "out.pdf").string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto out = readFileBytes(dir / "out.pdf");
    std::filesystem::remove_all(dir);
    return {out.begin(), out.end()};
}

std::string numberedPdfWithInfo(int count)
{
    TestDocument doc;
    for (int i = 1; i <= count; ++i)
        doc.pages.push_back(textPage(300 + i % 5, 400, "Page " + std::to_string(i)));
    doc.info = "/Title <FEFF00C700F6> /Author (Someone) /Subject /Named /Keywords 12";
    return makePdf(doc);
}

std::string describePages(const PdfDocument& doc)
{
    std::string text;
    for (int i = 0; i < doc.pageCount(); ++i) {
        Size size = doc.page(i)->uprightSize();
        text += doc.page(i)->text().substr(0, 9) + " " + std::to_string(size.width) + "x" +
                std::to_string(size.height) + " " + std::to_string(doc.page(i)->rotation()) + "\n";
    }
    return text;
}

} // namespace

TEST(PdfDocument, APackedFileCutBeforeItsCrossReferenceStreamReadsAsASoundFile)
{
    // The catalog stored loose, the page tree, the page and its font in an
    // object stream; the file ends where its cross-reference stream, the
    // only thing that named the catalog, would begin (an interrupted download).
    std::string file = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    file += "4 0 obj\n" + PdfWriter::stream("", "BT /F1 12 Tf 20 100 Td (Rebuilt) Tj ET") + "\nendobj\n";
    const std::pair<int, std::string> packed[] = {
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
            "/Contents 4 0 R >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    std::string head, body;
    for (const auto& [number, object] : packed) {
        head += std::to_string(number) + " " + std::to_string(body.size()) + " ";
        body += object + "\n";
    }
    file += "6 0 obj\n" + PdfWriter::stream("/Type /ObjStm /N 3 /First " + std::to_string(head.size()), head + body) +
            "\nendobj\n";

    auto doc = PdfDocument::open(toBytes(file));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_NE(doc->page(0)->text().find("Rebuilt"), std::string::npos);
    // Its cross-reference data rebuilt from its objects: read, shown and
    // written from its own bytes with that appended, a sound file.
    EXPECT_TRUE(doc->givesOpenedBytes());
    const std::vector<uint8_t> own = toBytes(file), opened = doc->openedBytes();
    ASSERT_GT(opened.size(), own.size());
    EXPECT_TRUE(std::equal(own.begin(), own.end(), opened.begin()));
    EXPECT_TRUE(doc->wasRepaired());
    auto reopened = PdfDocument::open(doc->bytes());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->givesOpenedBytes());
    EXPECT_FALSE(reopened->wasRepaired());
    EXPECT_EQ(reopened->pageCount(), 1);
}

TEST(PdfDocument, OpensInTheBackgroundAsItOpensAtOnce)
{
    const int pages = 400;
    const std::string sound = numberedPdfWithInfo(pages);
    std::string overCounted = replaceAll(sound, "/Count 400", "/Count 401");
    // The first page listed a second time: the tree holds one page more than it says.
    std::string listedTwice = sound;
    size_t firstKid = listedTwice.find("/Kids [ ") + 8;
    std::string firstReference = listedTwice.substr(firstKid, listedTwice.find(" R ", firstKid) + 3 - firstKid);
    listedTwice.insert(listedTwice.find("] /Count 400"), firstReference);
    auto withOpenPassword = readFileBytes(protectedFile(sound, "", "owner"));
    // A node below the top with a key no page inherits: reading the tree
    // drops the key, with a warning, so that the file is not shown as it is.
    PdfWriter withKeyOfItsOwn;
    withKeyOfItsOwn.add("<< /Type /Catalog /Pages 2 0 R >>");
    withKeyOfItsOwn.add("<< /Type /Pages /Kids [3 0 R] /Count 2 >>");
    withKeyOfItsOwn.add("<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /Marker (node) >>");
    withKeyOfItsOwn.add("<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>");
    withKeyOfItsOwn.add("<< /Type /Page /Parent 3 0 R /MediaBox [0 0 300 300] >>");
    // The catalog leads to a node below the top: the tree is read from its top.
    PdfWriter belowTheTop;
    belowTheTop.add("<< /Type /Catalog /Pages 3 0 R >>");
    belowTheTop.add("<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    belowTheTop.add("<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>");
    belowTheTop.add("<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>");
    belowTheTop.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    // Its objects in object streams, the last startxref leading nowhere: the
    // cross-reference stream is rebuilt from the objects.
    std::string lostCrossReference = packedPdf(sound);
    lostCrossReference.replace(lostCrossReference.rfind("startxref"), std::string::npos, "startxref\n9\n%%EOF\n");
    struct Case {
        std::string name;
        std::string bytes;
        int declared;   // knownPageCount() while the tree is read
        bool opensAsIs; // givesOpenedBytes() while the tree is read
        // Repaired on opening: the opened bytes are the file's own with the
        // repair appended, a sound file of their own.
        bool repaired = false;
    } cases[] = {
        {"sound", sound, pages, true},
        {"sound, packed", packedPdf(sound), pages, true},
        {"a tree counting a page too many, packed", packedPdf(overCounted), pages + 1, true},
        {"a page listed twice", listedTwice, pages, true},
        {"a node with a key of its own", withKeyOfItsOwn.build(1), 2, true},
        {"a catalog leading below the top of the tree", belowTheTop.build(1), 1, true},
        {"cut before its cross-reference table", sound.substr(0, sound.find("xref")), pages, false},
        {"packed, its cross-reference stream lost", lostCrossReference, pages, true, true},
        {"protected without an opening password", std::string(withOpenPassword.begin(), withOpenPassword.end()), pages,
         false},
    };
    for (const auto& c : cases) {
        auto atOnce = openText(c.bytes);
        ASSERT_TRUE(atOnce) << c.name;
        HeldWork reading;
        auto doc = PdfDocument::openInBackground(toBytes(c.bytes), reading.start());
        ASSERT_TRUE(doc) << c.name;
        // Before the tree is read: what needs no tree.
        EXPECT_EQ(doc->structureState(), PdfDocument::StructureState::reading) << c.name;
        EXPECT_EQ(doc->knownPageCount(), c.declared) << c.name;
        EXPECT_EQ(doc->givesOpenedBytes(), c.opensAsIs) << c.name;
        EXPECT_EQ(doc->isEncrypted(), atOnce->isEncrypted()) << c.name;
        EXPECT_FALSE(doc->isLocked()) << c.name;
        EXPECT_EQ(doc->infoKeys(), atOnce->infoKeys()) << c.name;
        for (const char* key : {"Title", "Author", "Subject", "Keywords", "Creator"})
            EXPECT_EQ(doc->info(key), atOnce->info(key)) << c.name << " " << key;
        if (c.opensAsIs) {
            const std::vector<uint8_t> own = toBytes(c.bytes), opened = doc->openedBytes();
            EXPECT_EQ(opened == own, !c.repaired) << c.name;
            EXPECT_EQ(doc->wasRepaired(), c.repaired) << c.name;
            ASSERT_GE(opened.size(), own.size()) << c.name;
            EXPECT_TRUE(std::equal(own.begin(), own.end(), opened.begin())) << c.name;
        }

        // Read on another thread while this one asks for the pages at once.
        reading.run();
        EXPECT_EQ(describePages(*doc), describePages(*atOnce)) << c.name;
        EXPECT_EQ(doc->structureState(), PdfDocument::StructureState::read) << c.name;
        EXPECT_EQ(doc->knownPageCount(), atOnce->pageCount()) << c.name;
        EXPECT_EQ(doc->bytes() == doc->openedBytes(), doc->givesOpenedBytes()) << c.name;
        EXPECT_EQ(doc->givesOpenedBytes(), atOnce->givesOpenedBytes()) << c.name;
        if (c.repaired) {
            // What a repaired file writes reads as a sound file.
            auto reopened = PdfDocument::open(doc->bytes());
            ASSERT_TRUE(reopened) << c.name;
            EXPECT_TRUE(reopened->givesOpenedBytes()) << c.name;
            EXPECT_TRUE(doc->givesOpenedBytes()) << c.name;
            // With the information the lost trailer named.
            auto asMade = openText(sound);
            for (const char* key : {"Title", "Author"})
                EXPECT_EQ(reopened->info(key), asMade->info(key)) << c.name << " " << key;
        }
        EXPECT_EQ(
            pageTexts(*openText(std::string(reinterpret_cast<const char*>(doc->bytes().data()), doc->bytes().size()))),
            pageTexts(*atOnce))
            << c.name;
        EXPECT_EQ(doc->info("Title"), atOnce->info("Title")) << c.name;

        // Read while nothing asks for the pages: the bytes it is shown from.
        HeldWork alone;
        auto shown = PdfDocument::openInBackground(toBytes(c.bytes), alone.start());
        alone.run();
        EXPECT_TRUE(shown->waitForStructure()) << c.name;
        EXPECT_EQ(shown->givesOpenedBytes(), atOnce->givesOpenedBytes()) << c.name;
        EXPECT_EQ(shown->pageCount(), atOnce->pageCount()) << c.name;
    }

    // A file that needs its password has no tree to read until unlocked.
    auto locked = PdfDocument::openInBackground(readFileBytes(protectedFile(sound, "user", "owner")));
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->isLocked());
    EXPECT_EQ(locked->structureState(), PdfDocument::StructureState::read);
    EXPECT_EQ(locked->knownPageCount(), 0);
    EXPECT_FALSE(locked->givesOpenedBytes());
    ASSERT_TRUE(locked->unlock("user"));
    EXPECT_EQ(locked->knownPageCount(), pages);

    // Without a start of its own it reads on a thread of its own; not a PDF is none.
    auto ownThread = PdfDocument::openInBackground(toBytes(sound));
    ASSERT_TRUE(ownThread);
    EXPECT_TRUE(ownThread->waitForStructure());
    EXPECT_EQ(ownThread->pageCount(), pages);
    EXPECT_FALSE(PdfDocument::openInBackground(toBytes("not a PDF")));
}

TEST(PdfDocument, ChangesMadeWhileThePageTreeIsReadWaitForItAndApply)
{
    const std::string file = packedPdf(numberedPdfWithInfo(400));
    auto change = [](PdfDocument& doc) {
        doc.removePage(1);
        doc.movePage(0, 2);
        doc.page(3)->setRotation(90);
        doc.setInfo("Title", "Changed");
        doc.insertPage(*doc.page(10), 0);
    };
    auto atOnce = openText(file);
    change(*atOnce);
    for (int round = 0; round < 3; ++round) {
        HeldWork reading;
        auto doc = PdfDocument::openInBackground(toBytes(file), reading.start());
        ASSERT_TRUE(doc);
        reading.run();
        change(*doc);
        EXPECT_EQ(doc->info("Title"), "Changed");
        EXPECT_FALSE(doc->givesOpenedBytes());
        EXPECT_EQ(describePages(*doc), describePages(*atOnce));
        auto written = doc->bytes();
        auto reopened = openText(std::string(written.begin(), written.end()));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(describePages(*reopened), describePages(*atOnce));
    }
    // Given up while its tree is read: the reading ends by itself.
    HeldWork reading;
    auto doc = PdfDocument::openInBackground(toBytes(file), reading.start());
    doc.reset();
    reading.run();
}

TEST(PdfDocument, ADocumentReadInTheBackgroundAnswersAsOneOpenedAtOnceOnceItsTreeIsRead)
{
    // A plain file lets go of its structure once its tree is read and reads
    // it again when first used: the answers that need no pages come first,
    // then each use that needs them, first on a document of its own.
    const std::string file = packedPdf(numberedPdfWithInfo(400));
    auto atOnce = openText(file);
    ASSERT_TRUE(atOnce);
    auto read = [&] {
        HeldWork reading;
        auto doc = PdfDocument::openInBackground(toBytes(file), reading.start());
        reading.run();
        EXPECT_TRUE(doc->waitForStructure());
        return doc;
    };
    auto facts = read();
    EXPECT_EQ(facts->structureState(), PdfDocument::StructureState::read);
    EXPECT_EQ(facts->knownPageCount(), 400);
    EXPECT_EQ(facts->pageCount(), 400);
    EXPECT_TRUE(facts->pagesAreReadable());
    EXPECT_EQ(facts->givesOpenedBytes(), atOnce->givesOpenedBytes());
    EXPECT_EQ(facts->openedBytes(), toBytes(file));
    EXPECT_EQ(facts->infoKeys(), atOnce->infoKeys());
    for (const char* key : {"Title", "Author", "Subject", "Keywords", "Creator"})
        EXPECT_EQ(facts->info(key), atOnce->info(key)) << key;
    EXPECT_EQ(describePages(*facts), describePages(*atOnce));

    EXPECT_EQ(read()->bytes(), atOnce->bytes());
    EXPECT_EQ(read()->outlineRoot().has_value(), atOnce->outlineRoot().has_value());
    EXPECT_EQ(pageTexts(*read()->copy()), pageTexts(*atOnce));

    auto changed = read();
    changed->setInfo("Title", "Changed");
    changed->removePage(0);
    EXPECT_EQ(changed->pageCount(), 399);
    EXPECT_EQ(changed->info("Title"), "Changed");
    EXPECT_FALSE(changed->givesOpenedBytes());
    auto written = changed->bytes();
    auto reopened = openText(std::string(written.begin(), written.end()));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->pageCount(), 399);
    EXPECT_EQ(reopened->page(0)->text().substr(0, 6), "Page 2");

    // Its pages copied into another document, which keeps them readable.
    auto target = PdfDocument::createEmpty();
    {
        auto source = read();
        target->insertPage(*source->page(5), 0);
    }
    auto copied = target->bytes();
    auto copiedBack = openText(std::string(copied.begin(), copied.end()));
    ASSERT_TRUE(copiedBack);
    EXPECT_EQ(pageTexts(*copiedBack), (std::vector<std::string>{"Page 6"}));
}
