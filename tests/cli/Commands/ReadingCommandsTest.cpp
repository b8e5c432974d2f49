/*
 * Checks the commands that read a PDF without changing it: info, text, bookmarks and notes. Each
 * test builds its documents as text, writes them through Files into a temporary directory, and
 * runs the command in process with runCli. Plain output is compared character for character, while
 * JSON output is mostly parsed and checked by key. Locked documents are made by the external qpdf
 * program, which therefore has to be installed for those tests.
 */
#include "cli/EngineSupport.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include "CommandTestSupport.h"

#include <gtest/gtest.h>

using namespace tanu;
using namespace tanu::test;

namespace {

// The directory is made by the member's initializer, so each Files object calls makeTempDir once,
// and files written through it lie side by side.
struct Files {
    std::filesystem::path dir = makeTempDir("read");
    std::filesystem::path write(const std::string& name, const std::string& pdf)
    {
        writeFileBytes(dir / name, toBytes(pdf));
        return dir / name;
    }
};

// Five pages with an outline and annotations, shared by the info, bookmarks and notes tests; their
// expected counts (4 bookmarks, 1 note) depend on what is listed here. OBJn stands for
// extraObjects[n] and PAGEn for the page of index n.
std::string outlinedPdf()
{
    TestDocument d;
    for (int i = 1; i <= 5; ++i) {
        TestPage page;
        page.text = "Page " + std::to_string(i);
        d.pages.push_back(page);
    }
    // Only the first of these counts as a note. The link and popup are passed over although they
    // have contents, the fourth holds nothing but spaces, and the highlight has no contents.
    d.pages[2].annots = {
        "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Contents (Fix this) /T (Eda) >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Contents (ignored) >>",
        "<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] /Contents (ignored) >>",
        "<< /Type /Annot /Rect [0 0 1 1] /Contents (   ) >>",
        "<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] >>",
    };
    // The name ch2 leads to page index 1, so the bookmark that uses it prints as (p.2).
    d.catalog = "/Outlines OBJ0 /Names << /Dests << /Names [(ch2) [PAGE1 /Fit]] >> >>";
    // Named and Deep are children of Part one; the last item is its sibling. They cover a direct,
    // a named and an action destination, and none at all. The last title is UTF-16 with a byte
    // order mark and contains an escape character.
    d.extraObjects = {
        "<< /First OBJ1 >>",
        "<< /Title (Part one) /Dest [PAGE0 /Fit] /First OBJ2 /Next OBJ4 >>",
        "<< /Title (Named) /Dest (ch2) /Next OBJ3 >>",
        "<< /Title (Deep) /A << /S /GoTo /D [PAGE3 /Fit] >> >>",
        "<< /Title <FEFF004500730063006100700065001B005B00330031006D> >>",
    };
    return makePdf(d);
}

} // namespace

TEST(InfoCommand, DescribesTheDocument)
{
    Files files;
    TestDocument d;
    d.pages.resize(3);
    d.info = "/Title (Quarterly) /Author (Ada)";
    auto a = files.write("a.pdf", makePdf(d));
    auto size = std::filesystem::file_size(a);
    auto r = runCli({"info", a.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a.pdf: 3 page(s), " + std::to_string(size) + " bytes, 0 bookmark(s), 0 note(s)\n");

    auto j = runCli({"info", "--json", a.string()}).json();
    EXPECT_EQ(j["pageCount"].asInt(), 3);
    EXPECT_EQ(j["byteSize"].asInt(), static_cast<std::int64_t>(size));
    EXPECT_EQ(j["title"].asString(), "Quarterly");
    EXPECT_EQ(j["author"].asString(), "Ada");
    EXPECT_FALSE(j["isEncrypted"].asBool());
    EXPECT_EQ(j["file"].asString(), a.string());
    // Parsing turns "\/" back into "/", so the raw output is searched to see how the slashes were
    // written.
    EXPECT_NE(runCli({"info", "--json", a.string()}).out.find("\"file\":\"" + jsonEscapedSlashes(a.string()) + "\""),
              std::string::npos);

    auto outlined = files.write("o.pdf", outlinedPdf());
    // Here the flag follows the file name; above it came first. Both orders are accepted.
    auto o = runCli({"info", outlined.string(), "--json"}).json();
    EXPECT_EQ(o["bookmarkCount"].asInt(), 4);
    EXPECT_EQ(o["annotationNoteCount"].asInt(), 1);
}

TEST(InfoCommand, ReportsLockedFilesAndUnreadableOnes)
{
    Files files;
    auto plain = files.write("p.pdf", makeNumberedPdf(2));
    auto locked = files.dir / "locked.pdf";
    // qpdf takes the user password, the owner password and the key length in that order, so
    // opening this file asks for "secret".
    ASSERT_EQ(runCommand("qpdf --encrypt secret owner 256 -- " + shellQuote(plain.string()) + " " +
                         shellQuote(locked.string()))
                  .exitCode,
              0);
    // A locked file is not an error for info: it reports what it can and exits with 0.
    auto r = runCli({"info", locked.string(), "--json"});
    EXPECT_EQ(r.status, 0);
    auto j = r.json();
    EXPECT_TRUE(j["isEncrypted"].asBool());
    EXPECT_TRUE(j["isLocked"].asBool());
    // Its page tree is read without the password; its outline and notes are not.
    EXPECT_EQ(j["pageCount"].asInt(), 2);
    // Null means the number is unknown, which 0 would not tell apart from a document without
    // bookmarks or notes.
    EXPECT_TRUE(j["bookmarkCount"].isNull());
    EXPECT_TRUE(j["annotationNoteCount"].isNull());
    EXPECT_EQ(runCli({"info", locked.string()}).out, "locked.pdf: locked by a password, 2 page(s), " +
                                                         std::to_string(std::filesystem::file_size(locked)) +
                                                         " bytes\n");
    // A tree inside encrypted object streams gives no count.
    auto packed = files.dir / "packed.pdf";
    // With object streams the page tree itself is encrypted, so the count is null in JSON and the
    // plain line leaves out its "page(s)" part.
    ASSERT_EQ(runCommand("qpdf --object-streams=generate --encrypt secret owner 256 -- " + shellQuote(plain.string()) +
                         " " + shellQuote(packed.string()))
                  .exitCode,
              0);
    auto p = runCli({"info", packed.string(), "--json"});
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(p.json()["pageCount"].isNull()) << p.out;
    EXPECT_TRUE(p.json()["isLocked"].asBool());
    EXPECT_EQ(runCli({"info", packed.string()}).out,
              "packed.pdf: locked by a password, " + std::to_string(std::filesystem::file_size(packed)) + " bytes\n");

    auto garbage = files.write("g.pdf", "%PDF-1.4\ngarbage");
    auto bad = runCli({"info", garbage.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Error: Could not open PDF at " + garbage.string() + "\n");
    EXPECT_EQ(runCli({"info"}).err, "Error: Usage: tanupdf info <file.pdf> [--json]\n");
}

TEST(ReadingCommands, FailOnALockedFileWithTheLockedError)
{
    Files files;
    TestDocument d;
    // The document has text, a note and a bookmark, so each of the three commands would have
    // something to print if it got past the lock.
    d.pages.push_back(textPage(612, 792, "Secret words"));
    d.pages[0].annots = {"<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Contents (A note) >>"};
    d.catalog = "/Outlines OBJ0";
    d.extraObjects = {"<< /First OBJ1 /Last OBJ1 >>", "<< /Title (Chapter) /Dest [PAGE0 /Fit] >>"};
    auto plain = files.write("p.pdf", makePdf(d));
    auto locked = files.dir / "locked.pdf";
    ASSERT_EQ(runCommand("qpdf --encrypt secret owner 256 -- " + shellQuote(plain.string()) + " " +
                         shellQuote(locked.string()))
                  .exitCode,
              0);
    for (const char* command : {"text", "bookmarks", "notes"}) {
        auto r = runCli({command, locked.string()});
        EXPECT_EQ(r.status, 1) << command << ": " << r.out;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, "Error: This PDF is password-protected. Unlock it before editing.\n") << command;
        // With --json the failure is reported as an object on standard output, with ok set to
        // false.
        auto j = runCli({command, locked.string(), "--json"});
        EXPECT_EQ(j.status, 1) << command;
        EXPECT_FALSE(j.json()["ok"].asBool()) << command;
    }
}

TEST(TextCommand, ExtractsChosenPagesInOrder)
{
    Files files;
    auto ten = files.write("ten.pdf", makeNumberedPdf(10));
    auto r = runCli({"text", ten.string(), "--pages", "3,1"});
    EXPECT_EQ(r.status, 0);
    // Pages come out in the order asked for, not in document order, separated by a blank line.
    EXPECT_EQ(r.out, "Page 3\n\nPage 1\n");
    // --pages without a value reads the whole document. The 14 characters compared are two page
    // texts of 6 and the two line breaks between them.
    auto all = runCli({"text", ten.string(), "--pages"});
    EXPECT_EQ(all.out.substr(0, 14), "Page 1\n\nPage 2");
    auto j = runCli({"text", ten.string(), "--pages", "2", "--json"}).json();
    EXPECT_EQ(j["pagesExtracted"].asInt(), 1);
    EXPECT_EQ(j["summary"].asString(),
              "Extracted " + std::to_string(j["text"].asString().size()) + " characters from 1 page(s)");
    auto bad = runCli({"text", ten.string(), "--pages", "11", "--json"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.json()["error"].asString(), "Invalid page range expression: \"11\". Example: 1-3, 5, 7-9");

    TestDocument blank;
    blank.pages.resize(2);
    auto scanned = files.write("scan.pdf", makePdf(blank));
    // Blank pages add no separators, so the text is empty and the single line break is the one
    // that ends the output.
    EXPECT_EQ(runCli({"text", scanned.string()}).out, "\n");
    auto sj = runCli({"text", scanned.string(), "--json"}).json();
    EXPECT_EQ(sj["text"].asString(), "");
    EXPECT_EQ(sj["summary"].asString(), "Extracted 0 characters from 2 page(s)");
}

TEST(TextCommand, ReadsALongDocumentOnEveryCoreInPageOrder)
{
    // Long enough for every worker to take several runs of pages.
    Files files;
    auto path = files.write("long.pdf", makeNumberedPdf(300));
    // Built in page order, so a run of pages returned out of turn would show up as a difference.
    std::string expected;
    for (int i = 1; i <= 300; ++i)
        expected += (i > 1 ? "\n\n" : "") + std::string("Page ") + std::to_string(i);
    auto r = runCli({"text", path.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected + "\n");
    auto some = runCli({"text", path.string(), "--pages", "299-300, 1, 150-151"});
    EXPECT_EQ(some.out, "Page 299\n\nPage 300\n\nPage 1\n\nPage 150\n\nPage 151\n");
}

TEST(BookmarksCommand, PrintsTheOutline)
{
    Files files;
    auto pdf = files.write("o.pdf", outlinedPdf());
    auto r = runCli({"bookmarks", pdf.string()});
    EXPECT_EQ(r.status, 0);
    // The escape character in the last title is shown as U+FFFD, not sent to the terminal.
    EXPECT_EQ(r.out, "\u2022 Part one (p.1)\n"
                     "  \u2022 Named (p.2)\n"
                     "  \u2022 Deep (p.4)\n"
                     "\u2022 Escape\uFFFD[31m (\u2014)\n");
    auto j = runCli({"bookmarks", pdf.string(), "--json"});
    EXPECT_NE(j.out.find(R"({"depth":0,"page":-1,"title":"Escape\u001b[31m"})"), std::string::npos) << j.out;
    EXPECT_EQ(j.json()["summary"].asString(), "4 outline bookmark(s)");

    auto none = files.write("n.pdf", makeNumberedPdf(1));
    EXPECT_EQ(runCli({"bookmarks", none.string()}).out, "No outline bookmarks found.\n");
    EXPECT_EQ(runCli({"bookmarks", none.string(), "--json"}).out,
              R"J({"bookmarks":[],"count":0,"ok":true,"summary":"0 outline bookmark(s)"})J"
              "\n");
}

TEST(NotesCommand, ExportsMarkdownTitledWithTheFileName)
{
    Files files;
    auto pdf = files.write("review.pdf", outlinedPdf());
    auto r = runCli({"notes", pdf.string()});
    EXPECT_EQ(r.status, 0);
    // The page heading counts from 1, so the annotated page of index 2 is "Page 3". The
    // annotation's /T entry supplies the name in italics.
    EXPECT_EQ(r.out, "# review.pdf \u2014 PDF Review Notes\n\n- Pages: 5\n- Annotations: 1\n\n"
                     "## Page 3\n- **[Text]** Fix this \u2014 _Eda_\n\n");
    auto j = runCli({"notes", pdf.string(), "--json"}).json();
    EXPECT_EQ(j["count"].asInt(), 1);
    EXPECT_EQ(j["summary"].asString(), "Exported 1 annotation note(s) as Markdown");
}

TEST(EngineSupport, NeutralizesTerminalControls)
{
    EXPECT_EQ(cli::neutralizeControlCharacters("a\tb\nc"), "a\tb\nc");
    // Escape, carriage return, bell and delete each become one U+FFFD; the printable "[2J" after
    // the escape stays as harmless text.
    EXPECT_EQ(cli::neutralizeControlCharacters("\x1b[2J\r\x07\x7f"), "\uFFFD[2J\uFFFD\uFFFD\uFFFD");
    // C2 9B is the UTF-8 form of the control character U+009B and is replaced as one character,
    // while the two-byte letter C3 A7 stays. The literals are split because a hex escape would
    // otherwise swallow the digit 1.
    EXPECT_EQ(cli::neutralizeControlCharacters("\xC2\x9B"
                                               "1m \xC3\xA7"),
              "\uFFFD"
              "1m \xC3\xA7");
}
