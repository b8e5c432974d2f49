// Damaged files as real programs meet them, through the real program: page
// trees that lie and cross-reference data that is lost. Every writing
// command writes a file both qpdf and poppler read with the promised page
// count, or fails and writes nothing.
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tanu::test;
namespace fs = std::filesystem;

namespace {

// The arguments are one piece of a command line, not a list, so paths placed in it have to be
// quoted with q() first.
CommandResult tanupdf(const std::string& arguments)
{
    return runTanupdf(arguments);
}

std::string q(const fs::path& path)
{
    return shellQuote(path);
}

// Two pages, "Page 1" and "Page 2", under the given page tree root (object 2);
// objects 4 and 6 are the pages (the first with `firstPageEntries` too), 8
// and on are `extra`.
std::string twoPagesUnder(const std::string& pagesNode, const std::vector<std::string>& extra = {},
                          const std::string& firstPageEntries = "")
{
    // The writer numbers objects from 1 in the order they are added, and the literal references in
    // this function and in its callers rely on that order.
    PdfWriter w;
    w.add("<< /Type /Catalog /Pages 2 0 R >>");
    w.add(pagesNode);
    w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 1; i <= 2; ++i) {
        // Page i is object 4 + 2(i - 1) and its content stream is the next one: 4 and 5 for the
        // first page, 6 and 7 for the second. Extra objects therefore start at 8.
        int content = 5 + 2 * (i - 1);
        w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
              "/Contents " +
              std::to_string(content) + " 0 R " + (i == 1 ? firstPageEntries : "") + " >>");
        w.add(PdfWriter::stream("", "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(i) + ") Tj ET"));
    }
    for (const auto& e : extra)
        w.add(e);
    return w.build(1);
}

int pagesByQpdf(const fs::path& file, const std::string& password = "")
{
    // qpdf also exits with a non-zero status when it only has warnings, so a file it could read
    // after a repair counts as -1 here, the same as one it cannot read.
    auto r = runCommand("qpdf --password=" + shellQuote(password) + " --show-npages " + q(file));
    return r.exitCode == 0 ? std::stoi(r.out) : -1;
}

int pagesByPoppler(const fs::path& file)
{
    // The exit status is not looked at; a missing "Pages:" line is what marks a failure. The 6
    // skips the length of "Pages:", and std::stoi skips the spaces that follow.
    auto out = runCommand("pdfinfo " + q(file) + " 2>/dev/null").out;
    auto at = out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 6));
}

struct Damaged {
    const char* name;
    std::string bytes;
    int pages; // as the most tolerant reader sees them
};

// Page tree nodes 8, 9, ... nested `levels` deep below the root (object 2),
// the last holding the two pages of twoPagesUnder.
std::vector<std::string> nodesNested(int levels)
{
    std::vector<std::string> nodes;
    // With 3 levels, node 8 has parent 2 and kid 9, node 9 has parent 8 and kid 10, and node 10
    // has parent 9 and the pages 4 and 6. The pages themselves still name object 2 as their
    // parent.
    for (int i = 0; i < levels; ++i) {
        int parent = i == 0 ? 2 : 8 + i - 1;
        std::string kids = i + 1 < levels ? std::to_string(8 + i + 1) + " 0 R" : "4 0 R 6 0 R";
        nodes.push_back(fmt::format("<< /Type /Pages /Parent {} 0 R /Kids [{}] /Count 2 >>", parent, kids));
    }
    return nodes;
}

// In these trees both pages exist as sound objects and only the way to them is wrong. The expected
// number is that of the pages that can be reached or found, whatever /Count says. A page listed
// twice counts twice, hence 3. Object 99 does not exist and (x) is a string, so neither adds a
// page.
std::vector<Damaged> damagedTrees()
{
    return {
        {"count too high", twoPagesUnder("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 1000000 >>"), 2},
        {"count too low", twoPagesUnder("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 1 >>"), 2},
        {"cycle",
         twoPagesUnder("<< /Type /Pages /Kids [4 0 R 8 0 R 6 0 R] /Count 2 >>",
                       {"<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 0 >>"}),
         2},
        {"node is its own kid", twoPagesUnder("<< /Type /Pages /Kids [2 0 R 4 0 R 6 0 R] /Count 2 >>"), 2},
        {"kids that are not pages", twoPagesUnder("<< /Type /Pages /Kids [4 0 R 99 0 R (x) 6 0 R] /Count 2 >>"), 2},
        {"page listed twice", twoPagesUnder("<< /Type /Pages /Kids [4 0 R 6 0 R 4 0 R] /Count 3 >>"), 3},
        {"untyped nodes", twoPagesUnder("<< /Kids [8 0 R] /Count 2 >>", {"<< /Parent 2 0 R /Kids [4 0 R 6 0 R] >>"}),
         2},
        {"no page tree", twoPagesUnder("<< /Type /Pages /Kids 5 /Count 2 >>"), 2},
        {"a page with kids that are not an array",
         twoPagesUnder("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>", {}, "/Kids 5"), 2},
        {"a page with no kids", twoPagesUnder("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>", {}, "/Kids []"), 2},
        // Far deeper than any walk of a tree goes, and than a stack of calls would.
        {"nodes nested 10000 deep", twoPagesUnder("<< /Type /Pages /Kids [8 0 R] /Count 2 >>", nodesNested(10000)), 2},
    };
}

// A file whose objects sit in an object stream and whose cross-reference
// stream is damaged by `damage`.
std::string withDamagedCrossReference(const fs::path& dir, const std::function<void(std::string&)>& damage)
{
    writeFileBytes(dir / "plain.pdf", toBytes(makeNumberedPdf(2)));
    // Generating object streams makes qpdf write a cross-reference stream in place of a table,
    // which is what the callers damage. The undamaged packed.pdf stays in `dir`, where a test
    // reads it again for comparison.
    auto r = runCommand("qpdf --object-streams=generate " + q(dir / "plain.pdf") + " " + q(dir / "packed.pdf"));
    // This is an EXPECT because googletest's ASSERT macros return without a value, which does not
    // compile in a function that returns a string.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto bytes = readFileBytes(dir / "packed.pdf");
    std::string text(bytes.begin(), bytes.end());
    // `damage` edits the copy in place; packed.pdf on disk is not touched.
    damage(text);
    return text;
}

// Runs every writing command on `input` (of `pages` pages): each writes a
// file qpdf (given `password`, where it asks for one) and poppler read with
// the promised page count.
void expectEveryWriterWritesSound(const fs::path& input, int pages, const std::string& name,
                                  const std::string& password = "")
{
    // IN, OUT and PAGES are words that fillWords swaps for the quoted paths and the page range.
    // merge takes its output first and gets the same input twice.
    const std::vector<std::string> writing = {"split IN PAGES OUT", "merge OUT IN IN", "crop IN OUT --top 5",
                                              "bates IN OUT", "scrub-metadata IN OUT"};
    for (const auto& command : writing) {
        auto output = input.parent_path() / "out.pdf";
        // The output of the previous command is removed, so that a command that wrote nothing
        // cannot pass on a file left over from the one before.
        fs::remove(output);
        // rfind with position 0 tests whether the command starts with "merge". Merging a 2-page
        // file with itself promises 4 pages; the other commands keep the count.
        int promised = pages * (command.rfind("merge", 0) == 0 ? 2 : 1);
        auto r = tanupdf(
            fillWords(command, {{"IN", q(input)}, {"OUT", q(output)}, {"PAGES", "1-" + std::to_string(pages)}}));
        // An ASSERT here leaves this helper and not the calling test, so the remaining commands
        // are skipped for this input while the caller goes on with its next lines.
        ASSERT_EQ(r.exitCode, 0) << name << " / " << command << ": " << r.err;
        EXPECT_EQ(pagesByQpdf(output, password), promised) << name << " / " << command;
        EXPECT_EQ(pagesByPoppler(output), promised) << name << " / " << command;
    }
}

// One page, "Hello page", with `trailer` added to its trailer.
std::string onePageWithTrailer(const std::string& trailer)
{
    TestDocument doc;
    doc.pages.push_back(textPage(612, 792, "Hello page"));
    std::string bytes = makePdf(doc);
    // The last /Root is the one in the trailer. The cross-reference table comes before it, so
    // inserting text here moves none of the offsets the file depends on.
    auto at = bytes.rfind("/Root");
    return bytes.insert(at, trailer + " ");
}

// A file of one page, "Hello page", with both a table and a cross-reference
// stream (/XRefStm): the catalog and page tree sit in an object stream that
// only the stream lists; the table gives them as free. qpdf reads it, poppler
// does not.
std::string hybridFile()
{
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string objects[] = {
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        PdfWriter::stream("", "BT /F1 12 Tf 72 700 Td (Hello page) Tj ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string out = "%PDF-1.5\n";
    // Indexed by object number. Entries 0 to 2 stay 0, because objects 1 and 2 have no place of
    // their own in the file: they are packed inside object 6.
    std::vector<size_t> offsets(8, 0);
    for (int n = 3; n <= 5; ++n) {
        offsets[n] = out.size();
        out += std::to_string(n) + " 0 obj\n" + objects[n - 3] + "\nendobj\n";
    }
    // An object stream starts with pairs of object number and offset, the offsets counted from
    // /First. The catalog is 33 characters long and is followed by a line break, so the header
    // reads "1 0 2 34 ": object 1 at 0, object 2 at 34.
    const std::string header = "1 0 2 " + std::to_string(catalog.size() + 1) + " ";
    const std::string packed = header + catalog + "\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n";
    offsets[6] = out.size();
    out += "6 0 obj\n<< /Type /ObjStm /N 2 /First " + std::to_string(header.size()) + " /Length " +
           std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream\nendobj\n";
    // Rows of 1 + 4 + 2 bytes: objects 1 and 2 in object stream 6.
    const std::string rows = {2, 0, 0, 0, 6, 0, 0, 2, 0, 0, 0, 6, 0, 1};
    offsets[7] = out.size();
    // /Index [1 2] says that the rows describe two objects starting with number 1. Each row reads
    // as type 2 (packed), stream 6, and position 0 or 1 within it; together they take 14 bytes.
    out += "7 0 obj\n<< /Type /XRef /Size 8 /Index [1 2] /W [1 4 2] /Length " + std::to_string(rows.size()) +
           " >>\nstream\n" + rows + "\nendstream\nendobj\n";
    const size_t table = out.size();
    // Objects 0 to 2 are marked free in the table. A reader that ignores /XRefStm therefore finds
    // no catalog behind /Root 1 0 R.
    out += "xref\n0 8\n0000000000 65535 f \n0000000000 65535 f \n0000000000 65535 f \n";
    // Table entries have a fixed width of 20 bytes: ten digits, a space, five digits, a space, the
    // letter, a space and the line break. Readers may compute an entry's position from this.
    for (int n = 3; n <= 7; ++n)
        out += fmt::format("{:010d} 00000 n \n", offsets[n]);
    return out + "trailer\n<< /Size 8 /Root 1 0 R /XRefStm " + std::to_string(offsets[7]) + " >>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
}

} // namespace

TEST(DamagedFiles, FilesPeersReadAreReadAndWrittenSound)
{
    auto rc4 = [](const std::string& length) {
        // An RC4 file of 128-bit keys whose dictionary says another /Length:
        // qpdf reads it with its default, poppler with what it says.
        auto dir = makeTempDir("rc4");
        writeFileBytes(dir / "plain.pdf", toBytes(onePageWithTrailer("")));
        // The user password is empty, so the file opens without asking. qpdf refuses to write RC4
        // unless weak cryptography is allowed explicitly.
        auto r = runCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --use-aes=n -- " + q(dir / "plain.pdf") +
                            " " + q(dir / "rc4.pdf"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto bytes = readFileBytes(dir / "rc4.pdf");
        std::string text(bytes.begin(), bytes.end());
        auto at = text.find("/Length 128 /O");
        EXPECT_NE(at, std::string::npos);
        // "/Length 128" is 11 characters long, and the replacement has to be as long or the
        // offsets after it would be wrong. That is why the caller passes "0  " with two spaces.
        return text.replace(at, 11, "/Length " + length);
    };
    std::string withoutSize = onePageWithTrailer("");
    // Cuts from /Size up to /Root, which relies on the trailer listing them in that order. The cut
    // lies behind the table, so the stored offsets remain right.
    withoutSize.erase(withoutSize.rfind("/Size"), withoutSize.rfind("/Root") - withoutSize.rfind("/Size"));
    // substr(8) drops a header as long as "%PDF-1.7". The damaged header is one character shorter,
    // so stored offsets are 1 too high; without a header they are 8 too high, and with the prefix
    // 2048 too low. These cases need the offsets corrected, not just the header forgiven.
    const std::pair<const char*, std::string> cases[] = {
        {"trailer without /Size", withoutSize},
        {"/Encrypt a number", onePageWithTrailer("/Encrypt 42")},
        {"/Encrypt a string", onePageWithTrailer("/Encrypt (none)")},
        {"encryption /Length 0", rc4("0  ")},
        {"damaged header", "%PDF1.7" + onePageWithTrailer("").substr(8)},
        {"no header", onePageWithTrailer("").substr(8)},
        {"2 KB before the header", std::string(2048, 'x') + onePageWithTrailer("")},
        {"hybrid file poppler does not read", hybridFile()},
    };
    for (const auto& [name, bytes] : cases) {
        auto dir = makeTempDir("peer");
        auto input = dir / "in.pdf";
        writeFileBytes(input, toBytes(bytes));
        // A precondition: at least one of the two peers must read the file as one page. The
        // maximum is taken because a peer that cannot read it gives -1, as poppler does for the
        // hybrid file.
        ASSERT_EQ(std::max(pagesByPoppler(input), pagesByQpdf(input)), 1) << name << ": a peer reads it";
        auto info = tanupdf("info --json " + q(input));
        EXPECT_NE(info.out.find("\"pageCount\":1"), std::string::npos) << name << ": " << info.out << info.err;
        auto text = tanupdf("text " + q(input));
        EXPECT_EQ(text.out, "Hello page\n") << name << ": " << text.err;
        expectEveryWriterWritesSound(input, 1, name);
    }
}

TEST(DamagedFiles, FilesEncryptedForTheirAttachmentsOnlyOpenWithoutAPassword)
{
    // Made by tests/fixtures/pdf/make-attachments-only.py: two plain pages,
    // one attachment encrypted behind the user password "attach".
    auto dir = makeTempDir("attachments");
    const auto input = dir / "in.pdf";
    auto bytes = readFileBytes(fixturePath("pdf/attachments-only.pdf"));
    // The fixture is copied to a temporary directory because the writers' output goes next to the
    // input.
    writeFileBytes(input, bytes);
    const std::string source(bytes.begin(), bytes.end());
    // Takes the attachment's stored bytes, still encrypted, from the first stream after its
    // dictionary; 7 is the length of "stream\n". They are searched for in the outputs further
    // down.
    const size_t data = source.find("stream\n", source.find("/Type /EmbeddedFile")) + 7;
    const std::string attachment = source.substr(data, source.find("\nendstream", data) - data);
    // poppler gets no password here, which shows that the pages themselves are not behind one.
    ASSERT_EQ(pagesByPoppler(input), 2);

    auto info = tanupdf("info --json " + q(input));
    EXPECT_NE(info.out.find("\"pageCount\":2"), std::string::npos) << info.out << info.err;
    EXPECT_NE(info.out.find("\"isLocked\":false"), std::string::npos) << info.out;
    EXPECT_EQ(tanupdf("text " + q(input)).out, "Open page one\n\nOpen page two\n");
    // qpdf asks for the password that opens the attachment.
    expectEveryWriterWritesSound(input, 2, "attachments only", "attach");
    // What keeps the attachment keeps it as it is, under its own encryption.
    for (const std::string command : {"bates IN OUT", "crop IN OUT --top 5"}) {
        auto output = dir / "out.pdf";
        auto r = tanupdf(fillWords(command, {{"IN", q(input)}, {"OUT", q(output)}}));
        ASSERT_EQ(r.exitCode, 0) << command << ": " << r.err;
        auto written = readFileBytes(output);
        // Finding the same encrypted bytes shows that the attachment was neither decrypted nor
        // encrypted again under another key.
        EXPECT_NE(std::string(written.begin(), written.end()).find(attachment), std::string::npos) << command;
        auto encryption = runCommand("qpdf --password=attach --show-encryption " + q(output));
        EXPECT_NE(encryption.out.find("file encryption method: AESv2"), std::string::npos) << command;
        // The method for embedded files is AESv2 while the one for ordinary streams is none: the
        // output's page contents stay plain, as in the input.
        EXPECT_NE(encryption.out.find("stream encryption method: none"), std::string::npos) << command;
    }
}

TEST(DamagedFiles, PageTreesThatLieAreReadAsTheirPagesAndWrittenSound)
{
    const std::vector<std::string> writing = {"split IN PAGES OUT", "merge OUT IN IN", "crop IN OUT --top 5",
                                              "bates IN OUT", "scrub-metadata IN OUT"};
    for (const auto& damaged : damagedTrees()) {
        // Each case gets a directory of its own, so no output of an earlier tree can be found by a
        // later check.
        auto dir = makeTempDir("tree");
        auto input = dir / "in.pdf";
        writeFileBytes(input, toBytes(damaged.bytes));
        auto info = tanupdf("info --json " + q(input));
        EXPECT_NE(info.out.find("\"pageCount\":" + std::to_string(damaged.pages)), std::string::npos)
            << damaged.name << ": " << info.out << info.err;
        auto text = tanupdf("text " + q(input)).out;
        EXPECT_NE(text.find("Page 2"), std::string::npos) << damaged.name;
        // One page of the file, as the whole file reads it.
        auto second = tanupdf("text " + q(input) + " --pages 2");
        // Asking for a single page may take a different way through the tree than reading the
        // whole, so it is compared exactly, without the text of page 1.
        EXPECT_EQ(second.exitCode, 0) << damaged.name << ": " << second.err;
        EXPECT_EQ(second.out, "Page 2\n") << damaged.name;

        for (const auto& command : writing) {
            auto output = dir / "out.pdf";
            fs::remove(output);
            // For the page listed twice the count is 3, so the range becomes 1-3 and the merged
            // file has to have 6 pages.
            int promised = damaged.pages * (command.rfind("merge", 0) == 0 ? 2 : 1);
            std::string line = fillWords(
                command, {{"IN", q(input)}, {"OUT", q(output)}, {"PAGES", "1-" + std::to_string(damaged.pages)}});
            auto r = tanupdf(line);
            // A refusal has to exit with 1 and leave no file, but it still fails the test, because
            // these trees are expected to be written. The loop then goes on, so one run reports
            // every refused combination.
            if (r.exitCode != 0) {
                EXPECT_EQ(r.exitCode, 1) << damaged.name << " / " << command;
                EXPECT_FALSE(fs::exists(output)) << damaged.name << " / " << command;
                ADD_FAILURE() << damaged.name << " / " << command << " refused: " << r.err;
                continue;
            }
            EXPECT_EQ(pagesByQpdf(output), promised) << damaged.name << " / " << command;
            EXPECT_EQ(pagesByPoppler(output), promised) << damaged.name << " / " << command;
        }
    }
}

TEST(DamagedFiles, LostCrossReferenceDataIsRebuiltFromTheObjects)
{
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // The edits inside the file keep its length, so objects stay where they were and only the data
    // that locates them is lost. Changing the number after startxref is harmless in this respect,
    // since it stands behind the objects.
    const Case cases[] = {
        {"unknown filter on the cross-reference stream",
         [](std::string& t) {
             auto at = t.find("/Type /XRef");
             auto filter = t.find("/FlateDecode", at);
             // "/FlateDecode" has 12 characters; the made-up name has 10 and is padded with two
             // spaces to match.
             t.replace(filter, 12, "/FooDecode  ");
         }},
        {"cross-reference stream data damaged",
         [](std::string& t) {
             // The 7 skips "stream\n" to reach the compressed data. XOR with a value other than 0
             // changes each of the 16 bytes, whatever they were.
             auto at = t.find("stream", t.find("/Type /XRef")) + 7;
             for (size_t i = at; i < at + 16; ++i)
                 t[i] = static_cast<char>(t[i] ^ 0x55);
         }},
        {"startxref pointing nowhere",
         [](std::string& t) {
             // The 10 skips "startxref\n", so just the number is replaced. Offset 12 lies near the
             // start of the file, where there is no cross-reference section.
             auto at = t.rfind("startxref") + 10;
             auto end = t.find('\n', at);
             t.replace(at, end - at, "12");
         }},
        {"cross-reference stream gone, and with it the only /Root",
         [](std::string& t) {
             // Blanks the rest of the dictionary and the stream data with spaces. The entry naming
             // the catalog goes with it, so the catalog has to be recognised among the objects.
             auto at = t.rfind("/Type /XRef");
             auto end = t.find("endobj", at);
             t.replace(at, end - at, std::string(end - at, ' '));
         }},
    };
    for (const auto& c : cases) {
        auto dir = makeTempDir("xref");
        auto input = dir / "in.pdf";
        auto bytes = withDamagedCrossReference(dir, c.damage);
        writeFileBytes(input, toBytes(bytes));
        // A precondition: if qpdf found nothing wrong, the damage would have missed its target and
        // the checks below would prove nothing.
        ASSERT_NE(runCommand("qpdf --check " + q(input)).exitCode, 0) << c.name << ": qpdf reads it as it is";
        auto info = tanupdf("info --json " + q(input));
        EXPECT_NE(info.out.find("\"pageCount\":2"), std::string::npos) << c.name << ": " << info.out << info.err;
        auto text = tanupdf("text " + q(input) + " --pages 2");
        EXPECT_EQ(text.exitCode, 0) << c.name << ": " << text.err;
        EXPECT_NE(text.out.find("Page 2"), std::string::npos) << c.name;
        // Every page, read as the file was before the damage.
        auto all = tanupdf("text " + q(input));
        EXPECT_EQ(all.exitCode, 0) << c.name << ": " << all.err;
        // The expected text comes from the undamaged packed.pdf, so the comparison covers all
        // pages and the separators between them.
        EXPECT_EQ(all.out, tanupdf("text " + q(dir / "packed.pdf")).out) << c.name;
        auto split = tanupdf("split " + q(input) + " 2 " + q(dir / "out.pdf"));
        EXPECT_EQ(split.exitCode, 0) << c.name << ": " << split.err;
        EXPECT_EQ(pagesByPoppler(dir / "out.pdf"), 1) << c.name;
    }
}

TEST(DamagedFiles, EncryptedFilesWhoseCrossReferenceIsLostAreRebuiltUnderTheirEncryption)
{
    // The objects sit in encrypted object streams, read through the
    // encryption once the loose objects are found. A trailer made up
    // without the encryption read an object stream as the catalog (a
    // document of no pages).
    auto damaged = [](const fs::path& dir, const std::string& user) {
        writeFileBytes(dir / "plain.pdf", toBytes(makeNumberedPdf(2)));
        // An empty `user` gives a file that is encrypted but opens without a password; any other
        // value locks it. The same damage can thus be tried with and without access to the key.
        EXPECT_EQ(runCommand("qpdf --object-streams=generate --encrypt " + shellQuote(user) + " owner 256 -- " +
                             q(dir / "plain.pdf") + " " + q(dir / "in.pdf"))
                      .exitCode,
                  0);
        auto bytes = readFileBytes(dir / "in.pdf");
        std::string text(bytes.begin(), bytes.end());
        // Changes the first 12 bytes of the last cross-reference stream's data in place, which
        // leaves the file's length and the encryption dictionary as they were.
        auto at = text.find("stream", text.rfind("/Type /XRef")) + 7;
        for (size_t i = at; i < at + 12; ++i)
            text[i] = static_cast<char>(text[i] ^ 0x55);
        writeFileBytes(dir / "in.pdf", toBytes(text));
        EXPECT_NE(runCommand("qpdf --password=" + shellQuote(user) + " --check " + q(dir / "in.pdf")).exitCode, 0);
        return dir / "in.pdf";
    };
    auto open = makeTempDir("encrypted-xref");
    auto input = damaged(open, "");
    auto info = tanupdf("info --json " + q(input));
    EXPECT_NE(info.out.find("\"pageCount\":2"), std::string::npos) << info.out << info.err;
    EXPECT_NE(info.out.find("\"isEncrypted\":true"), std::string::npos) << info.out;
    EXPECT_EQ(tanupdf("text " + q(input)).out, "Page 1\n\nPage 2\n");
    auto split = tanupdf("split " + q(input) + " 2 " + q(open / "out.pdf"));
    ASSERT_EQ(split.exitCode, 0) << split.err;
    // pdftotext ends every page with a form feed, so a single one at the end also shows that the
    // output has one page.
    EXPECT_EQ(runCommand("pdftotext " + q(open / "out.pdf") + " -").out, "Page 2\n\n\f");
    // R = 6 is the revision of the 256-bit encryption the input was given: the split file is
    // written encrypted again and not in the clear.
    EXPECT_NE(runCommand("qpdf --show-encryption " + q(open / "out.pdf")).out.find("R = 6"), std::string::npos);

    // Behind a user password nothing can be read to rebuild from: refused.
    auto locked = makeTempDir("encrypted-xref");
    input = damaged(locked, "secret");
    for (const std::string command : {"info IN", "text IN", "split IN 1 OUT"}) {
        auto r = tanupdf(fillWords(command, {{"IN", q(input)}, {"OUT", q(locked / "out.pdf")}}));
        // An intact locked file gets status 0 from info. Here even info fails, because the page
        // tree sits in object streams that cannot be decrypted without the password.
        EXPECT_EQ(r.exitCode, 1) << command << ": " << r.out;
        EXPECT_EQ(r.err, "Error: Could not open PDF at " + input.string() + "\n") << command;
    }
    EXPECT_FALSE(fs::exists(locked / "out.pdf"));
}

TEST(DamagedFiles, LinearizedFilesWhoseFirstSectionMisleadsAreRebuilt)
{
    // A linearized file's first cross-reference section lists the first
    // page's objects and the catalog; peers read these files from their objects.
    auto linearized = [](const fs::path& dir, const std::string& options) {
        // Without further options the small source gives a linearized file with plain tables,
        // whose entries can be edited as text; with object streams it gets cross-reference streams
        // instead.
        writeFileBytes(dir / "plain.pdf", toBytes(makeNumberedPdf(2)));
        auto r = runCommand("qpdf --linearize " + options + " " + q(dir / "plain.pdf") + " " + q(dir / "lin.pdf"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto bytes = readFileBytes(dir / "lin.pdf");
        return std::string(bytes.begin(), bytes.end());
    };
    auto firstSection = [](std::string& t, const std::function<void(std::string & entry)>& change) {
        // The inner search finds the first "xref" line, and the outer one the end of the
        // subsection line after it, so `at` is the start of the first entry. The loop then steps
        // by the fixed 20 bytes per entry and stops before "trailer".
        size_t at = t.find("\n", t.find("xref\n") + 5) + 1;
        for (size_t end = t.find("trailer", at); at + 20 <= end; at += 20) {
            std::string entry = t.substr(at, 20);
            change(entry);
            t.replace(at, 20, entry);
        }
    };
    struct Case {
        const char* name;
        std::string options;
        std::function<void(std::string&)> damage;
    };
    // In a 20-byte entry, characters 0 to 9 are the offset and character 17 is the letter, after
    // 10 + 1 + 5 + 1 others. One case marks the objects as free, the next keeps them in use but
    // places them at 0, and both leave the entry's length alone.
    const Case cases[] = {
        {"first section of free entries", "",
         [&](std::string& t) { firstSection(t, [](std::string& e) { e[17] = 'f'; }); }},
        {"first section of offsets 0", "",
         [&](std::string& t) { firstSection(t, [](std::string& e) { e.replace(0, 10, "0000000000"); }); }},
        {"startxref pointing nowhere, objects in object streams", "--object-streams=generate",
         [](std::string& t) {
             auto at = t.rfind("startxref") + 10;
             t.replace(at, t.find('\n', at) - at, "99999");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = makeTempDir("linearized");
        auto input = dir / "in.pdf";
        std::string bytes = linearized(dir, c.options);
        c.damage(bytes);
        writeFileBytes(input, toBytes(bytes));
        // These two preconditions belong together: poppler shows that the pages can still be
        // recovered, and qpdf shows that the damage is real.
        ASSERT_EQ(pagesByPoppler(input), 2) << "poppler reads it";
        ASSERT_NE(runCommand("qpdf --check " + q(input)).exitCode, 0) << "qpdf reads it as it is";
        auto info = tanupdf("info --json " + q(input));
        EXPECT_NE(info.out.find("\"pageCount\":2"), std::string::npos) << info.out << info.err;
        auto text = tanupdf("text " + q(input));
        // Both pages are compared, not just the first: the damaged section describes the first
        // page's objects, and the rest are listed elsewhere.
        EXPECT_EQ(text.out, "Page 1\n\nPage 2\n") << text.err;
        auto split = tanupdf("split " + q(input) + " 2 " + q(dir / "out.pdf"));
        ASSERT_EQ(split.exitCode, 0) << split.err;
        EXPECT_EQ(runCommand("pdftotext " + q(dir / "out.pdf") + " -").out, "Page 2\n\n\f");
    }
}

// The broken Flate data contains a zero byte, so the string is built with an explicit length;
// without one it would end there and lose the bytes after it.
TEST(DamagedFiles, ScrubbingKeepsUnreadableContentAsItIs)
{
    // The page cannot be redrawn from what it stores: it is carried over as
    // stored (readers skip it as before) and the other pages are scrubbed.
    const std::pair<const char*, std::string> cases[] = {
        {"damaged Flate data",
         twoPagesWithFirstContent("/Filter /FlateDecode", std::string("x\x9c\xff\x00garbage", 12))},
        {"unknown filter", twoPagesWithFirstContent("/Filter /NoSuchDecode", "BT ET")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto dir = makeTempDir("scrub");
        writeFileBytes(dir / "in.pdf", toBytes(bytes));
        auto r = tanupdf("scrub-metadata " + q(dir / "in.pdf") + " " + q(dir / "out.pdf"));
        // One page that cannot be decoded must not make the whole command fail.
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(pagesByQpdf(dir / "out.pdf"), 2) << name;
        EXPECT_EQ(pagesByPoppler(dir / "out.pdf"), 2) << name;
        // pdftotext gets nothing from the first page's broken content, so the text of page 2 is
        // what shows that the rest of the file is still readable.
        EXPECT_NE(runCommand("pdftotext " + q(dir / "out.pdf") + " -").out.find("Page 2"), std::string::npos) << name;
    }
}

TEST(DamagedFiles, ScrubbingKeepsTheReadablePartsOfAPageOfSeveralStreams)
{
    // Page 1 draws four streams, two of them unreadable: what can be read is
    // kept (as readers show the page), and the file is scrubbed.
    auto bytes =
        twoPagesWithFirstContents({PdfWriter::stream("", "BT /F1 12 Tf 72 700 Td (Before) Tj ET"),
                                   PdfWriter::stream("/Filter /FlateDecode", std::string("x\x9c\xff\x00garbage", 12)),
                                   PdfWriter::stream("/Filter /NoSuchDecode", "BT /F1 12 Tf 72 650 Td (Unknown) Tj ET"),
                                   PdfWriter::stream("", "BT /F1 12 Tf 72 600 Td (After) Tj ET")},
                                  {"<< /Title (Secret title) /Author (Someone) >>"}, "/Info 11 0 R");
    auto dir = makeTempDir("scrub-array");
    writeFileBytes(dir / "in.pdf", toBytes(bytes));
    auto r = tanupdf("scrub-metadata " + q(dir / "in.pdf") + " " + q(dir / "out.pdf"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pagesByQpdf(dir / "out.pdf"), 2);
    EXPECT_EQ(pagesByPoppler(dir / "out.pdf"), 2);
    auto text = runCommand("pdftotext " + q(dir / "out.pdf") + " -").out;
    // "Before" and "After" surround the two unreadable streams, so finding both shows that reading
    // went on past them instead of stopping at the first.
    for (const char* kept : {"Before", "After", "Page 2"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
    // The text in the stream with the unknown filter looks readable in the source, but a reader
    // does not know how to decode it, so it does not appear on the page.
    EXPECT_EQ(text.find("Unknown"), std::string::npos);
    auto info = runCommand("pdfinfo " + q(dir / "out.pdf")).out;
    // The title came from the /Info dictionary passed as an extra object; its absence shows that
    // tolerating the broken streams did not skip the scrubbing.
    EXPECT_EQ(info.find("Secret title"), std::string::npos);
}

namespace {

// One page reading "Rebuilt", whose cross-reference stream is lost (its data
// is garbage and startxref points nowhere), with `extra` after the objects.
// The catalog is not typed, so only a rebuild from the objects finds it.
std::string withLostCrossReference(const std::string& extra)
{
    const std::string content = "BT /F1 12 Tf 20 100 Td (Rebuilt) Tj ET";
    std::string out = "%PDF-1.7\n";
    const std::string objects[] = {
        "<< /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        PdfWriter::stream("", content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    // Objects are numbered from their position plus 1, so the references in the list above hold:
    // the catalog is 1 and the font is 5. Number 6 is left for `extra`, since the cross-reference
    // stream below is 7.
    for (size_t i = 0; i < std::size(objects); ++i)
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    out += extra;
    // With /W [1 4 2] a row takes 7 bytes, so the 5 bytes of data do not make even one. Offset 12
    // falls inside the first object's opening line, which starts at 9.
    return out +
           "7 0 obj\n<< /Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R /Length 5 >>\nstream\nxxxxx\nendstream\nendobj\n"
           "startxref\n12\n%%EOF\n";
}

} // namespace

TEST(DamagedFiles, ObjectsAreFoundForARebuildWhateverTheirNumbersAndTheSpaceAroundThem)
{
    // The largest signed 64-bit value, used as an object number. The string is also the whole
    // header of the object stream, so its length, 22, serves as /First.
    const std::string head = "9223372036854775807 0 ";
    const std::pair<const char*, std::string> cases[] = {
        // A digit before a long run of white space (a backtracking scan
        // recursed once per space).
        {"long white space", "1" + std::string(100'000, ' ') + "\n"},
        // A table row for every number up to it would take 11 GB.
        {"large object number", "999999999 0 obj\n(far)\nendobj\n"},
        // An object stream whose header names an object past any number.
        {"object stream naming no number",
         "6 0 obj\n" + PdfWriter::stream("/Type /ObjStm /N 1 /First " + std::to_string(head.size()), head + "(x)") +
             "\nendobj\n"},
    };
    for (const auto& [name, extra] : cases) {
        SCOPED_TRACE(name);
        auto dir = makeTempDir("rebuild");
        auto input = dir / "in.pdf";
        writeFileBytes(input, toBytes(withLostCrossReference(extra)));
        auto info = runTanupdfBounded("info --json " + q(input));
        EXPECT_NE(info.out.find("\"pageCount\":1"), std::string::npos) << info.out << info.err;
        auto text = runTanupdfBounded("text " + q(input));
        EXPECT_EQ(text.exitCode, 0) << text.err;
        // The exact text shows that the additional objects neither hide the page nor add anything
        // to it.
        EXPECT_EQ(text.out, "Rebuilt\n");
        auto split = runTanupdfBounded("split " + q(input) + " 1 " + q(dir / "out.pdf"));
        EXPECT_EQ(split.exitCode, 0) << split.err;
        EXPECT_EQ(pagesByPoppler(dir / "out.pdf"), 1);
    }
}

TEST(DamagedFiles, PageCountsPastAnyNumberOfPagesAreNotAddedUp)
{
    // Pages 1 and 2 read "Page one" and "Page two" under nodes whose counts
    // overflow any sum or product of counts.
    auto twoNodes = [](const std::string& rootCount, const std::string& firstCount, const std::string& secondCount) {
        PdfWriter w;
        // The numbers are reserved before any content is written, because the nodes refer to one
        // another both ways: a parent names its kids and a kid names its parent. The bodies are
        // filled in with set() once the numbers are known.
        int root = w.reserve(), top = w.reserve(), a = w.reserve(), b = w.reserve();
        int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        auto page = [&](int parent, const std::string& text) {
            int stream = w.add(PdfWriter::stream("", "BT /F1 12 Tf 20 100 Td (" + text + ") Tj ET"));
            return w.add("<< /Type /Page /Parent " + std::to_string(parent) +
                         " 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 " + std::to_string(font) +
                         " 0 R >> >> /Contents " + std::to_string(stream) + " 0 R >>");
        };
        auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
        // The pages have to be added first, as their numbers go into the /Kids of the two nodes
        // below.
        int one = page(a, "Page one"), two = page(b, "Page two");
        w.set(root, "<< /Type /Catalog /Pages " + ref(top) + " >>");
        w.set(top, "<< /Type /Pages /Kids [" + ref(a) + " " + ref(b) + "] /Count " + rootCount + " >>");
        w.set(a, "<< /Type /Pages /Parent " + ref(top) + " /Kids [" + ref(one) + "] /Count " + firstCount + " >>");
        w.set(b, "<< /Type /Pages /Parent " + ref(top) + " /Kids [" + ref(two) + "] /Count " + secondCount + " >>");
        return w.build(root);
    };
    // Many kids under a root of the largest count: the scan cuts the tree by it.
    auto manyKids = [] {
        PdfWriter w;
        int root = w.reserve(), top = w.reserve();
        int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        std::string kids;
        for (int i = 1; i <= 300; ++i) {
            int stream = w.add(PdfWriter::stream("", "BT /F1 12 Tf 20 100 Td (Page " + std::to_string(i) + ") Tj ET"));
            kids +=
                std::to_string(w.add("<< /Type /Page /Parent " + std::to_string(top) +
                                     " 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 " + std::to_string(font) +
                                     " 0 R >> >> /Contents " + std::to_string(stream) + " 0 R >>")) +
                " 0 R ";
        }
        w.set(root, "<< /Type /Catalog /Pages " + std::to_string(top) + " 0 R >>");
        // The count is the largest signed 64-bit value, so adding even 1 to it overflows, while
        // the real number of kids is 300.
        w.set(top, "<< /Type /Pages /Kids [" + kids + "] /Count 9223372036854775807 >>");
        return w.build(root);
    };
    // In the first case the root's -2 is what a wrapped 64-bit sum of the two kids' counts would
    // give, so the tree agrees with itself under faulty arithmetic. `second` is the text expected
    // for page 2, which also catches a page counted under the wrong node: trusting the first kid's
    // count would look for page 2 inside it.
    const struct {
        const char* name;
        std::string bytes;
        int pages;
        const char* second;
    } cases[] = {
        {"kids of the largest count", twoNodes("-2", "9223372036854775807", "9223372036854775807"), 2, "Page two\n"},
        {"a kid of the smallest count", twoNodes("2", "-2147483648", "1"), 2, "Page two\n"},
        {"a root of the largest count over many kids", manyKids(), 300, "Page 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = makeTempDir("counts");
        auto input = dir / "in.pdf";
        writeFileBytes(input, toBytes(c.bytes));
        auto info = tanupdf("info --json " + q(input));
        EXPECT_NE(info.out.find("\"pageCount\":" + std::to_string(c.pages)), std::string::npos) << info.out << info.err;
        auto text = tanupdf("text " + q(input) + " --pages 2");
        EXPECT_EQ(text.exitCode, 0) << text.err;
        EXPECT_EQ(text.out, c.second);
        // Bookmarks and notes are run just for their exit status; the documents contain neither.
        for (const char* reading : {"bookmarks", "notes"})
            EXPECT_EQ(tanupdf(std::string(reading) + " " + q(input)).exitCode, 0) << reading;
    }
}

TEST(DamagedFiles, APageWhoseFormCannotBeCopiedFailsTheCopyAndNothingElse)
{
    // The widget of the form's only field is also a kid of the page tree: qpdf
    // reads it as a page, and fixing up the copied annotations fails.
    PdfWriter w;
    // Numbers follow the order of adding: 3 is the real page, 4 its empty content, and 5 the
    // widget. Object 5 is named by the form's /Fields, the page's /Annots and the tree's /Kids at
    // once, and its own /Parent is the tree's root.
    w.add("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>");
    w.add("<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 1 >>");
    w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R] >>");
    w.add(PdfWriter::stream("", "BT ET"));
    w.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 100 40] /P 3 0 R /Parent 2 0 R >>");
    auto dir = makeTempDir("form-copy");
    auto input = dir / "in.pdf";
    writeFileBytes(input, toBytes(w.build(1)));
    for (const char* command : {"split IN 1 OUT", "merge OUT IN IN"}) {
        SCOPED_TRACE(command);
        auto output = dir / "out.pdf";
        auto r = tanupdf(fillWords(command, {{"IN", q(input)}, {"OUT", q(output)}}));
        // The copy has to end as an ordinary error with status 1 and a message. A crash would give
        // another status and lack the "Error: " text.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("Error: "), std::string::npos) << r.err;
        // The failure comes while pages are being copied, and no partly written file may remain at
        // the output path.
        EXPECT_FALSE(fs::exists(output));
    }
}
