/*
 * Tests the command-line layer inside the test process, without starting the program. Argument
 * lists go straight into TanuPDFCLI::run, and both output streams are captured, so exit status,
 * plain messages and JSON can be compared exactly. Further tests call the parts beneath it
 * directly: command lookup, option values, the JSON writer, path arguments and number formatting.
 * The last test ties the command table, the usage text and the README together, so a change to one
 * has to be carried to the others.
 */
#include "cli/TanuPDFCLI.h"
#include "cli/CommandTable.h"
#include "cli/NumberFormatting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tanu::cli;

namespace {

struct Run {
    int status = -1;
    std::string out, err;
};

// `args` starts with the command, without a program name. The stream callbacks append to `r` by
// reference, so text written in several pieces is joined, and the streams must not outlive this
// call.
Run run(std::vector<std::string> args)
{
    Run r;
    CLIStreams streams{[&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; }};
    r.status = TanuPDFCLI::run(args, streams);
    return r;
}

} // namespace

TEST(TanuPDFCLI, UsageTextHasEighteenAlignedLines)
{
    auto text = TanuPDFCLI::usageText();
    // The usage text carries no final newline; whoever prints it adds one.
    ASSERT_NE(text.back(), '\n');
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    // The loop stores only lines that end in a newline, so the last line is added here: 17
    // newlines give 18 lines.
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[3], "  tanupdf <command> [options] [--json]");
    // Each row has a two-space indent, then the synopsis padded so that index 31 is still blank
    // and index 32 starts the description. A synopsis that grows too long breaks this.
    for (std::size_t i = 6; i < 18; ++i) {
        EXPECT_EQ(lines[i].substr(0, 2), "  ") << i;
        EXPECT_EQ(lines[i][31], ' ') << i;
        EXPECT_NE(lines[i][32], ' ') << i; // descriptions start at column 33
    }
}

TEST(TanuPDFCLI, NoArgumentsOrOnlyJsonPrintsTheUsage)
{
    // Help stays plain text even with --json, and repeating the flag changes nothing.
    for (auto args : std::vector<std::vector<std::string>>{
             {}, {"--json"}, {"--json", "--json"}, {"--json", "help"}, {"-h"}, {"--help", "--json"}}) {
        auto r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, TanuPDFCLI::usageText() + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(TanuPDFCLI, UnknownCommandsFailInBothModes)
{
    auto r = run({"frob"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: Unknown command 'frob'. Run 'tanupdf --help'.\n");
    r = run({"--json", "fr/ob"});
    EXPECT_EQ(r.status, 1);
    // In JSON mode the error goes to standard output and standard error stays empty. The writer
    // escapes "/" as "\/", which is why the command name looks different here.
    EXPECT_EQ(r.out, "{\"error\":\"Unknown command 'fr\\/ob'. Run 'tanupdf --help'.\",\"ok\":false}\n");
    EXPECT_EQ(r.err, "");
    // Matching is case-sensitive, so "--JSON" is not the flag but is looked up as a command, and
    // the error comes as plain text.
    r = run({"--JSON"});
    EXPECT_EQ(r.err, "Error: Unknown command '--JSON'. Run 'tanupdf --help'.\n");
    EXPECT_EQ(run({"Info", "x.pdf"}).status, 1);
}

TEST(TanuPDFCLI, TooFewArgumentsFailWithTheUsageLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* usage;
    };
    // Each row is exactly one argument short; merge, for instance, has its output and one input
    // but needs two inputs.
    const Case cases[] = {
        {{"info"}, "Usage: tanupdf info <file.pdf> [--json]"},
        {{"merge", "out.pdf", "a.pdf"}, "Usage: tanupdf merge <out.pdf> <in1.pdf> <in2.pdf> [...] [--json]"},
        {{"split", "a.pdf", "1-2"}, "Usage: tanupdf split <in.pdf> <range> <out.pdf> [--json]"},
        {{"crop", "a.pdf"},
         "Usage: tanupdf crop <in.pdf> <out.pdf> [--top 5] [--bottom 5] [--left 5] [--right 5] [--pages 1-3] "
         "[--json]"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("Error: ") + c.usage + "\n");
        EXPECT_EQ(r.out, "");
    }
    auto r = run({"--json", "info"});
    EXPECT_EQ(r.out, "{\"error\":\"Usage: tanupdf info <file.pdf> [--json]\",\"ok\":false}\n");
}

TEST(TanuPDFCLI, TableNamesAndAliases)
{
    for (const char* name :
         {"--version", "-v", "version", "--help", "-h", "help", "info", "text", "bookmarks", "notes", "merge", "split",
          "scrub-metadata", "bates", "crop", "diff", "doctor", "diagnose", "preflight"})
        EXPECT_NE(findCommand(name), nullptr) << name;
    // An alias leads to the row of the main command, so code that uses the row's name sees
    // "doctor".
    EXPECT_EQ(findCommand("diagnose")->name, "doctor");
    EXPECT_EQ(findCommand("DOCTOR"), nullptr);
    EXPECT_EQ(commandTable().size(), 13u);
}

TEST(TanuPDFCLI, FlagValueTakesTheFirstOccurrenceOnly)
{
    std::vector<std::string> args{"crop", "a.pdf", "--top", "5", "b.pdf", "--top", "7", "--left"};
    EXPECT_EQ(TanuPDFCLI::flagValue("--top", args), "5");
    EXPECT_EQ(TanuPDFCLI::flagValue("--left", args), std::nullopt);
    EXPECT_EQ(TanuPDFCLI::flagValue("--right", args), std::nullopt);
    // The word after the option is taken as it is, even when it looks like an option itself.
    EXPECT_EQ(TanuPDFCLI::flagValue("--pages", {"text", "--pages", "--json"}), "--json");
    // The search stops at the first "--p", so its value is the second "--p" and "v" is not
    // reached.
    EXPECT_EQ(TanuPDFCLI::flagValue("--p", {"x", "--p", "--p", "v"}), "--p");
    EXPECT_EQ(TanuPDFCLI::flagValue("--p", {"x", "--p"}), std::nullopt);
    EXPECT_EQ(TanuPDFCLI::flagValue("--p", {"x", "--p", "y", "--p"}), "y");
}

TEST(TanuPDFCLI, JsonWriterShowsBadBytesAndSkipsWhatCannotBeWritten)
{
    std::string out;
    CLIStreams streams{[&](std::string_view s) { out += s; }, [](std::string_view) {}};
    tanu::platform::Json notUtf8 = tanu::platform::Json::object();
    // 0xe9 alone is not valid UTF-8. It is written as U+FFFD, the bytes EF BF BD, and the rest of
    // the path survives.
    notUtf8.set("file", std::string("/tmp/caf\xe9.pdf"));
    TanuPDFCLI::emitJSON(notUtf8, streams);
    EXPECT_EQ(out, "{\"file\":\"\\/tmp\\/caf\xEF\xBF\xBD.pdf\"}\n");
    out.clear();
    tanu::platform::Json bad = tanu::platform::Json::object();
    // JSON has no infinity. The whole object is dropped, so nothing is printed, not even a
    // newline.
    bad.set("ratio", std::numeric_limits<double>::infinity());
    TanuPDFCLI::emitJSON(bad, streams);
    EXPECT_EQ(out, "");
    tanu::platform::Json good = tanu::platform::Json::object();
    good.set("summary", "Çıktı /a");
    good.set("ok", true);
    TanuPDFCLI::emitJSON(good, streams);
    // Keys come out sorted, not in the order they were set: "ok" precedes "summary". Non-ASCII
    // text is written unescaped.
    EXPECT_EQ(out, "{\"ok\":true,\"summary\":\"Çıktı \\/a\"}\n");
}

TEST(TanuPDFCLI, PathArgumentsExpandTildes)
{
    auto home = tanu::test::sandboxDir() / "home";
    EXPECT_EQ(resolvePathArgument("~/docs/a.pdf"), home / "docs/a.pdf");
    EXPECT_EQ(resolvePathArgument("rel.pdf"), std::filesystem::current_path() / "rel.pdf");
    EXPECT_EQ(resolvePathArgument("/abs/x.pdf"), "/abs/x.pdf");
}

TEST(TanuPDFCLI, DecimalsInTextsIgnoreTheLocale)
{
    struct Case {
        double value;
        const char* text;
    };
    // The expected texts are the shortest digits that read back as the same double. Whole numbers
    // keep ".0", and exponents appear at 0.00001 and 1e16, while 0.0001 is still written out.
    const Case cases[] = {{5, "5.0"},         {12.25, "12.25"}, {0.00001, "1e-05"}, {0, "0.0"},
                          {0.0001, "0.0001"}, {35, "35.0"},     {0.1, "0.1"},       {1.0 / 3, "0.3333333333333333"},
                          {-2.5, "-2.5"},     {1e16, "1e+16"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatDecimal(c.value), c.text) << c.value;
}

TEST(TanuPDFCLI, UsageTextAndReadmeListTheTableRows)
{
    // One source: each row with a synopsis gives one usage line, the README
    // lists the same lines in the same order.
    auto lines = commandUsageLines();
    std::size_t rowsWithSynopsis = 0;
    for (const auto& row : commandTable()) {
        if (row.synopsis.empty())
            continue;
        // rfind with position 0 tests for a prefix: each synopsis must begin with its command's
        // name.
        EXPECT_EQ(row.synopsis.rfind(row.name, 0), 0u) << row.name;
        EXPECT_NE(TanuPDFCLI::usageText().find(lines[rowsWithSynopsis]), std::string::npos) << row.name;
        ++rowsWithSynopsis;
    }
    EXPECT_EQ(rowsWithSynopsis, lines.size());
    auto readmeBytes = tanu::test::readFileBytes(std::filesystem::path(TANU_SOURCE_DIR) / "README.md");
    const std::string readme(readmeBytes.begin(), readmeBytes.end());
    std::string block;
    for (const auto& line : lines) {
        // Swaps the two-space indent of the usage line for the README's four spaces and program
        // name; the loop below removes trailing padding.
        std::string shown = "    tanupdf " + line.substr(2);
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        block += shown + "\n";
    }
    // The blank lines on both sides are part of the search, so an extra command line at either end
    // of the README's list also fails.
    EXPECT_NE(readme.find("\n\n" + block + "\n"), std::string::npos) << "README.md's command list differs:\n" << block;
}
