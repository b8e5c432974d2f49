/*
 * Compares PdfDocumentScan with PdfDocument on a long generated file. longDocumentObjects() lays
 * out the numbered objects, a test may damage them, build() writes them out and packed() lets qpdf
 * put them into object streams. expectScanReadsAsTheDocument() reads the same bytes both ways and
 * compares pages, notes, information and outline, partly as text made by the describe() functions.
 * The second test holds the scan to the opposite rule: for damaged trees read() has to give
 * nothing, while PdfDocument still opens them. The damage replaces exact pieces of the generated
 * text, so the two have to be changed together.
 */
#include "platform/pdf/PdfDocumentScan.h"
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace tanu;
using platform::PdfDocumentScan;

namespace {

// 1 + 199 + 99 + 1 pages. The page ranges below and the damage cases, which look for /Count 300
// and /Count 99 as text, are written for this number.
constexpr int kPages = 300;

// A long document: page 0, a deep tree of pages 1-199 (three kids a node),
// a flat node of pages 200-298 and page 299 under the root; every page has a
// note "Note n", an indirect note by "Author n" on every seventh, and a
// link. Its outline points at pages in every way a destination can be
// given, through a two-level name tree, the catalog's /Dests, GoTo actions
// and chains, and at things that are not pages. `damage` may change the
// objects before they are written (see Objects).
struct Objects {
    // Ordered, so build() writes the objects by rising number; entry 0 is no object but holds the
    // trailer's entries.
    std::map<int, std::string> bodies; // by object number
    std::vector<int> pages;            // page object numbers, in page order
    std::vector<int> nodes;            // page tree node numbers, root first, depth first
    int deepLeaf = 0;                  // a node of pages deep in the tree
    int flatNode = 0;
};

Objects longDocumentObjects()
{
    Objects o;
    int next = 1;
    // Numbers are handed out before the bodies exist, so objects can name each other in either
    // direction. The catalog comes first and gets 1, the number build() gives as the root. Each
    // number taken needs a body, or build() reports later objects as out of place.
    auto reserve = [&] { return next++; };
    const int catalog = reserve(), root = reserve();
    for (int i = 0; i < kPages; ++i)
        o.pages.push_back(reserve());
    auto page = [&](int index, int parent) {
        // Each page links to the next, and the remainder sends page 299 back to page 0. The text
        // note stands first in the list, where the test looks for it.
        std::string annots = fmt::format("<< /Type /Annot /Subtype /Text /Rect [10 10 20 20] /Contents (Note {}) >> "
                                         "<< /Subtype /Link /Rect [0 0 5 5] /Dest [{} 0 R /Fit] >>",
                                         index + 1, o.pages[(index + 1) % kPages]);
        // Pages 0, 7, 14 and so on also get a note that is an object of its own, with blanks
        // around its contents that both readers have to treat alike.
        if (index % 7 == 0) {
            int note = reserve();
            o.bodies[note] = fmt::format("<< /Subtype /Highlight /Rect [1 2 3 4] /Contents (  Marked {} ) /T "
                                         "(Author {}) >>",
                                         index + 1, index + 1);
            annots += fmt::format(" {} 0 R", note);
        }
        o.bodies[o.pages[static_cast<std::size_t>(index)]] = fmt::format(
            "<< /Type /Page /Parent {} 0 R /MediaBox [0 0 200 {}] /Annots [ {} ] >>", parent, 100 + index, annots);
    };
    // A parent of 0 stands for none and leaves /Parent out, as the root needs. The damage cases
    // search for pieces of this text such as "] /Count 99", so its spacing matters.
    auto node = [&](int number, int parent, const std::vector<int>& kids, int count) {
        std::string list;
        for (int kid : kids)
            list += fmt::format("{} 0 R ", kid);
        o.bodies[number] = fmt::format("<< /Type /Pages {}/Kids [ {}] /Count {} >>",
                                       parent ? fmt::format("/Parent {} 0 R ", parent) : "", list, count);
        o.nodes.push_back(number);
    };
    // Pages first...last under `number`, three kids a node down to three pages.
    std::function<void(int, int, int, int)> deep = [&](int number, int parent, int first, int last) {
        const int count = last - first + 1;
        std::vector<int> kids;
        if (count <= 3) {
            for (int i = first; i <= last; ++i) {
                page(i, number);
                kids.push_back(o.pages[static_cast<std::size_t>(i)]);
            }
            node(number, parent, kids, count);
            // Overwritten by each leaf in turn, so the last one remains: pages 197 to 199, whose
            // /Count 3 the damage cases look for.
            o.deepLeaf = number;
            return;
        }
        // The numbers are taken before the node is written, because its /Kids must name children
        // that have no body yet.
        std::vector<int> numbers = {reserve(), reserve(), reserve()};
        node(number, parent, numbers, count);
        // Integer division shares out what doesn't divide by three without gaps or overlaps: 199
        // pages from 1 give 1-66, 67-132 and 133-199. With at least 4 pages here, no part is
        // empty.
        for (int part = 0; part < 3; ++part)
            deep(numbers[static_cast<std::size_t>(part)], number, first + count * part / 3,
                 first + count * (part + 1) / 3 - 1);
    };
    const int deepRoot = reserve(), flat = reserve();
    // Written before any other node so that the root stands at the front of nodes, where the
    // damage cases take it from.
    node(root, 0, {o.pages[0], deepRoot, flat, o.pages[kPages - 1]}, kPages);
    page(0, root);
    page(kPages - 1, root);
    deep(deepRoot, root, 1, 199);
    std::vector<int> flatKids;
    for (int i = 200; i <= 298; ++i) {
        page(i, flat);
        flatKids.push_back(o.pages[static_cast<std::size_t>(i)]);
    }
    node(flat, root, flatKids, static_cast<int>(flatKids.size()));
    o.flatNode = flat;

    // The outline: a heading over one item per way of giving a destination.
    auto pageRef = [&](int index) { return fmt::format("{} 0 R", o.pages[static_cast<std::size_t>(index)]); };
    // The three are separate objects so that names reach their destinations through a reference:
    // an array, a dictionary with /D, and a string that is again a name.
    const int destArray = reserve(), destDict = reserve(), nameChain = reserve();
    o.bodies[destArray] = fmt::format("[ {} /XYZ 0 0 0 ]", pageRef(150));
    o.bodies[destDict] = fmt::format("<< /D [ {} /Fit ] >>", pageRef(250));
    o.bodies[nameChain] = "(leaf.b)";
    const int namesLeft = reserve(), namesRight = reserve(), namesRoot = reserve();
    // The names are sorted and /Limits gives the first and last of them, which is how a lookup
    // picks the half to search: leaf.a is found here, leaf.b in the other.
    o.bodies[namesLeft] = fmt::format("<< /Limits [ (a.page) (leaf.a) ] /Names [ (a.page) {} 0 R (b.dict) {} 0 R "
                                      "(leaf.a) [ {} /Fit ] ] >>",
                                      destArray, destDict, pageRef(5));
    // y.node aims at a tree node instead of a page, and z.chain leads through its string to leaf.b
    // and so to page 298.
    o.bodies[namesRight] = fmt::format("<< /Limits [ (leaf.b) (z.chain) ] /Names [ (leaf.b) [ {} /FitH 10 ] "
                                       "(y.node) [ {} 0 R /Fit ] (z.chain) {} 0 R ] >>",
                                       pageRef(298), deepRoot, nameChain);
    o.bodies[namesRoot] = fmt::format("<< /Kids [ {} 0 R {} 0 R ] >>", namesLeft, namesRight);
    const int dests = reserve();
    // /Old leads straight to page 42; /Again goes through the name leaf.a in the tree and ends at
    // page 5.
    o.bodies[dests] = fmt::format("<< /Old [ {} /Fit ] /Again << /D (leaf.a) >> >>", pageRef(42));
    struct Item {
        std::string title, entries;
    };
    const std::vector<Item> items = {
        {"Explicit", fmt::format("/Dest [ {} /Fit ]", pageRef(299))},
        {"Named, indirect array", "/Dest (a.page)"},
        {"Named, dictionary", "/Dest (b.dict)"},
        {"Named, direct array", "/A << /S /GoTo /D (leaf.a) >>"},
        {"Right half of the tree", "/Dest (leaf.b)"},
        {"A name for a name", "/Dest (z.chain)"},
        {"Old-style name", "/Dest /Old"},
        {"Old-style to a name", "/A << /S /GoTo /D /Again >>"},
        {"A node, not a page", "/Dest (y.node)"},
        {"Not a dictionary", "/Dest [ 5 /Fit ]"},
        {"Unknown name", "/Dest (nowhere)"},
        {"Web", "/A << /S /URI /URI (https://example.org) >>"},
        {"<FEFF00DC006E0069>", fmt::format("/Dest [ {} /Fit ]", pageRef(0))},
    };
    const int outlines = reserve(), heading = reserve();
    std::vector<int> itemNumbers;
    for (std::size_t i = 0; i < items.size(); ++i)
        itemNumbers.push_back(reserve());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A title beginning with '<' is already a hex string and goes in as it is; the others
        // become literals. front() needs a title that is not empty.
        std::string title = items[i].title.front() == '<' ? items[i].title : test::pdfLiteral(items[i].title);
        std::string links = i > 0 ? fmt::format("/Prev {} 0 R ", itemNumbers[i - 1]) : "";
        if (i + 1 < items.size())
            links += fmt::format("/Next {} 0 R ", itemNumbers[i + 1]);
        o.bodies[itemNumbers[i]] =
            fmt::format("<< /Title {} /Parent {} 0 R {}{} >>", title, heading, links, items[i].entries);
    }
    o.bodies[heading] = fmt::format("<< /Title (Heading) /Parent {} 0 R /First {} 0 R /Last {} 0 R /Count {} "
                                    "/Dest [ {} /Fit ] >>",
                                    outlines, itemNumbers.front(), itemNumbers.back(), items.size(), pageRef(100));
    o.bodies[outlines] = fmt::format("<< /Type /Outlines /First {} 0 R /Last {} 0 R /Count 1 >>", heading, heading);
    o.bodies[catalog] = fmt::format("<< /Type /Catalog /Pages {} 0 R /Outlines {} 0 R /Names << /Dests {} 0 R >> "
                                    "/Dests {} 0 R >>",
                                    root, outlines, namesRoot, dests);
    const int info = reserve();
    // /Subject is a name instead of a string, and it has to read as the plain text Named.
    o.bodies[info] = "<< /Title (A long one) /Author <FEFF00C700F6> /Subject /Named >>";
    o.bodies[0] = fmt::format("/Info {} 0 R", info); // the trailer's entries
    return o;
}

std::string build(const Objects& o)
{
    test::PdfWriter writer;
    // References are already written into the bodies, so add() must give each object the number it
    // was planned with. Entry 0 is skipped here and goes to the trailer below.
    for (const auto& [number, body] : o.bodies)
        if (number > 0 && writer.add(body) != number)
            ADD_FAILURE() << "object " << number << " out of place";
    return writer.build(1, o.bodies.at(0));
}

// The file packed into object streams by qpdf, as most long files are.
std::string packed(const std::string& bytes)
{
    auto dir = test::makeTempDir("scan");
    test::writeFileBytes(dir / "in.pdf", test::toBytes(bytes));
    auto r = test::runCommand("qpdf --object-streams=generate " + test::shellQuote(dir / "in.pdf") + " " +
                              test::shellQuote(dir / "out.pdf"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto out = test::readFileBytes(dir / "out.pdf");
    std::filesystem::remove_all(dir);
    return {out.begin(), out.end()};
}

std::string describe(const std::optional<platform::PdfDestination>& d)
{
    // No destination gives "-", which differs from one that is there but leads nowhere, such as
    // 0:-1.
    if (!d)
        return "-";
    return fmt::format("{}:{}", static_cast<int>(d->kind), d->pageIndex);
}

std::string describe(const platform::PdfOutlineNode& node, int depth = 0)
{
    std::string text =
        fmt::format("{}{} dest {} goto {}\n", std::string(static_cast<std::size_t>(depth) * 2, ' '),
                    node.label.value_or("(none)"), describe(node.destination), describe(node.goToAction));
    for (const auto& child : node.children)
        text += describe(child, depth + 1);
    return text;
}

std::string describe(const std::vector<platform::PdfAnnotation>& annotations)
{
    std::string text;
    for (const auto& a : annotations)
        text += fmt::format("[{}|{}|{}|{} {} {} {}]", a.subtype.value_or("-"), a.contents.value_or("-"),
                            a.author.value_or("-"), a.rect.x, a.rect.y, a.rect.width, a.rect.height);
    return text;
}

std::shared_ptr<const std::vector<std::uint8_t>> shared(const std::string& bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

// The outline with every destination and action there leading nowhere.
platform::PdfOutlineNode leadingNowhere(platform::PdfOutlineNode node)
{
    // One that is absent stays absent, so the comparison still tells an item without a destination
    // from one whose destination was not looked up.
    if (node.destination)
        node.destination = platform::PdfDestination{};
    if (node.goToAction)
        node.goToAction = platform::PdfDestination{};
    for (auto& child : node.children)
        child = leadingNowhere(std::move(child));
    return node;
}

// Everything the scan reads equals what PdfDocument reads of the same bytes
// (a scan without the destinations: the outline's items as the document's,
// leading nowhere).
void expectScanReadsAsTheDocument(const std::string& bytes, int threads, const std::string& label,
                                  PdfDocumentScan::Parts parts = {})
{
    auto document = platform::PdfDocument::open(test::toBytes(bytes));
    // ASSERT_TRUE leaves this function but not the test that called it, so the next combination
    // still runs.
    ASSERT_TRUE(document) << label;
    auto scan = PdfDocumentScan::read(shared(bytes), parts, threads);
    ASSERT_TRUE(scan) << label;
    ASSERT_EQ(scan->pageCount(), document->pageCount()) << label;
    for (const char* key : {"Title", "Author", "Subject", "Keywords"})
        EXPECT_EQ(scan->info(key), document->info(key)) << label << " " << key;
    auto outline = document->outlineRoot();
    ASSERT_TRUE(outline && scan->outlineRoot()) << label;
    // A scan without destinations knows only that an item has one, so the document's outline is
    // emptied the same way before comparing.
    EXPECT_EQ(describe(*scan->outlineRoot()), describe(parts.destinations ? *outline : leadingNowhere(*outline)))
        << label;
    for (int i = 0; i < document->pageCount(); ++i)
        ASSERT_EQ(describe(scan->annotations(i)), describe(document->page(i)->annotations())) << label << " page " << i;
}

} // namespace

TEST(PdfDocumentScan, ReadsALongDeepDocumentAsTheDocumentDoesOnAnyNumberOfThreads)
{
    const std::string plain = build(longDocumentObjects());
    const std::string inStreams = packed(plain);
    for (int threads : {1, 3, 16}) {
        expectScanReadsAsTheDocument(plain, threads, fmt::format("plain, {} threads", threads));
        expectScanReadsAsTheDocument(inStreams, threads, fmt::format("object streams, {} threads", threads));
        // Without the destinations every reader goes after a few runs of pages.
        expectScanReadsAsTheDocument(inStreams, threads, fmt::format("no destinations, {} threads", threads),
                                     {.destinations = false});
    }
    // The pages come in page order: page n's first note is "Note n+1", and
    // the outline's targets are the pages named.
    auto scan = PdfDocumentScan::read(shared(inStreams), {}, 16);
    ASSERT_TRUE(scan);
    ASSERT_EQ(scan->pageCount(), kPages);
    for (int i = 0; i < kPages; ++i)
        ASSERT_EQ(scan->annotations(i).front().contents, fmt::format("Note {}", i + 1));
    // The first line is the root, which has no label. Each item shows kind and page index: 1 for a
    // page, 2 for a tree node, 0 for a target that leads nowhere, the last two with -1 as the
    // page. The web link is no GoTo action and so has neither.
    EXPECT_EQ(describe(*scan->outlineRoot()), "(none) dest - goto -\n"
                                              "  Heading dest 1:100 goto -\n"
                                              "    Explicit dest 1:299 goto -\n"
                                              "    Named, indirect array dest 1:150 goto -\n"
                                              "    Named, dictionary dest 1:250 goto -\n"
                                              "    Named, direct array dest - goto 1:5\n"
                                              "    Right half of the tree dest 1:298 goto -\n"
                                              "    A name for a name dest 1:298 goto -\n"
                                              "    Old-style name dest 1:42 goto -\n"
                                              "    Old-style to a name dest - goto 1:5\n"
                                              "    A node, not a page dest 2:-1 goto -\n"
                                              "    Not a dictionary dest 0:-1 goto -\n"
                                              "    Unknown name dest 0:-1 goto -\n"
                                              "    Web dest - goto -\n"
                                              "    \u00dcni dest 1:0 goto -\n");
    EXPECT_EQ(scan->info("Author"), "\u00c7\u00f6");
    EXPECT_EQ(scan->info("Subject"), "Named");
    // Parts left out are not read.
    auto pagesOnly = PdfDocumentScan::read(shared(inStreams), {.annotations = false, .outline = false}, 4);
    ASSERT_TRUE(pagesOnly);
    EXPECT_EQ(pagesOnly->pageCount(), kPages);
    EXPECT_FALSE(pagesOnly->outlineRoot());
    EXPECT_TRUE(pagesOnly->annotations(0).empty());
}

TEST(PdfDocumentScan, LeavesFilesThatAreNotReadAsTheyAreToTheDocument)
{
    const Objects sound = longDocumentObjects();
    // The return type is spelled out as a reference; without it the lambda would return a copy and
    // the damage would be lost.
    auto pageBody = [](Objects& o, int index) -> std::string& {
        return o.bodies[o.pages[static_cast<std::size_t>(index)]];
    };
    using test::replaceAll;
    struct Case {
        const char* name;
        std::function<void(Objects&)> damage;
    };
    const std::vector<Case> cases = {
        {"a deep node counts one page too many",
         [](Objects& o) { o.bodies[o.deepLeaf] = replaceAll(o.bodies[o.deepLeaf], "/Count 3", "/Count 4"); }},
        {"the flat node counts one page too few",
         [](Objects& o) { o.bodies[o.flatNode] = replaceAll(o.bodies[o.flatNode], "/Count 99", "/Count 98"); }},
        {"a page listed in two nodes",
         [&](Objects& o) {
             // Page 10 is already in the deep part. The flat node goes from 99 to 100 and the root
             // to 301, so the counts agree and the double listing is all that is wrong.
             o.bodies[o.flatNode] =
                 replaceAll(o.bodies[o.flatNode], "] /Count 99", fmt::format("{} 0 R ] /Count 100", o.pages[10]));
             o.bodies[o.nodes.front()] = replaceAll(o.bodies[o.nodes.front()], "/Count 300", "/Count 301");
         }},
        {"a subtree shared by two nodes",
         [](Objects& o) {
             // The deep leaf brings its three pages along, hence 99 + 3 = 102 here and 303 at the
             // root.
             o.bodies[o.flatNode] =
                 replaceAll(o.bodies[o.flatNode], "] /Count 99", fmt::format("{} 0 R ] /Count 102", o.deepLeaf));
             o.bodies[o.nodes.front()] = replaceAll(o.bodies[o.nodes.front()], "/Count 300", "/Count 303");
         }},
        {"a kid that is not a dictionary",
         [](Objects& o) { o.bodies[o.flatNode] = replaceAll(o.bodies[o.flatNode], "[ ", "[ 7 "); }},
        {"a page naming another node as its parent",
         [&](Objects& o) {
             // The new /Parent goes in front and the old value moves to the key /Old: page 150
             // lies in the deep part but names the flat node.
             pageBody(o, 150) =
                 replaceAll(pageBody(o, 150), "/Parent ", fmt::format("/Parent {} 0 R /Old ", o.flatNode));
         }},
        {"a page with kids of its own",
         [&](Objects& o) { pageBody(o, 260) = replaceAll(pageBody(o, 260), "/MediaBox", "/Kids [] /MediaBox"); }},
        {"an untyped page", [&](Objects& o) { pageBody(o, 120) = replaceAll(pageBody(o, 120), "/Type /Page ", ""); }},
        {"the root counts one page too many",
         [](Objects& o) {
             o.bodies[o.nodes.front()] = replaceAll(o.bodies[o.nodes.front()], "/Count 300", "/Count 301");
         }},
        {"the root with a parent",
         [](Objects& o) {
             o.bodies[o.nodes.front()] = replaceAll(o.bodies[o.nodes.front()], "/Count 300",
                                                    fmt::format("/Count 300 /Parent {} 0 R", o.nodes.front()));
         }},
        {"a deep node with a key that reading the tree drops",
         [](Objects& o) { o.bodies[o.deepLeaf] = replaceAll(o.bodies[o.deepLeaf], "/Count 3", "/Count 3 /Marker 1"); }},
    };
    for (const Case& c : cases) {
        Objects damaged = sound;
        c.damage(damaged);
        for (const std::string& bytes : {build(damaged), packed(build(damaged))}) {
            EXPECT_FALSE(PdfDocumentScan::read(shared(bytes), {}, 4)) << c.name;
            EXPECT_FALSE(PdfDocumentScan::read(shared(bytes), {.destinations = false}, 4)) << c.name;
            // The document still opens, so a caller left without a scan can fall back on it.
            EXPECT_TRUE(platform::PdfDocument::open(test::toBytes(bytes))) << c.name;
        }
    }
    // A page near the end that qpdf reads with a warning: what a reader that
    // is gone by the end of the scan warned of still counts.
    {
        Objects damaged = sound;
        pageBody(damaged, 290) = replaceAll(pageBody(damaged, 290), "/MediaBox", "/Odd ) /MediaBox");
        // Only written plainly: packed() expects qpdf to exit with 0, which it doesn't after a
        // warning.
        const std::string bytes = build(damaged);
        for (PdfDocumentScan::Parts parts : {PdfDocumentScan::Parts{}, PdfDocumentScan::Parts{.destinations = false}})
            for (int threads : {1, 4})
                EXPECT_FALSE(PdfDocumentScan::read(shared(bytes), parts, threads)) << threads;
        EXPECT_TRUE(platform::PdfDocument::open(test::toBytes(bytes)));
    }

    // Files that need a repair, a password or are no PDF at all.
    const std::string plain = build(sound);
    auto protectedBytes = test::readFileBytes(test::protectedFile(plain, "", "owner"));
    // The last xref is the one inside startxref, so the file breaks off after the letters start,
    // without an offset to its table.
    std::string cutShort = plain.substr(0, plain.rfind("xref"));
    // A digit put in front of the offset makes 5000, say, into 15000, which is not where the table
    // begins.
    std::string movedCrossReference = replaceAll(plain, "startxref\n", "startxref\n1");
    for (const std::string& bytes : {std::string(protectedBytes.begin(), protectedBytes.end()), cutShort,
                                     movedCrossReference, std::string("not a PDF"), std::string()}) {
        EXPECT_FALSE(PdfDocumentScan::read(shared(bytes), {}, 4)) << bytes.substr(0, 20);
    }
    // No bytes at all give an empty result as well, not a crash.
    EXPECT_FALSE(PdfDocumentScan::read(nullptr, {}, 4));
}
