/*
 * Checks the scripted session from both ends: once as a separate program that reads a JSON script
 * from disk and prints one JSON line per step, and once in process, where each line goes to a
 * callback. The first way follows the tab's state through a whole session and then reads the saved
 * PDF with an outside tool. The second covers steps that can't be carried out.
 */
#include "StudioTestSupport.h"

#include "app/Models/StudioScriptHarness.h"

#include <sstream>

namespace tanu::studio::test {
namespace {

using HarnessTest = StudioTest;

// Open, edit, redact and save, as a script: the program prints the state
// after every step, and the saved file holds the edit but not the redacted text.
TEST_F(HarnessTest, TheProgramRunsAScriptedSessionAndPrintsEachState)
{
    writePdf("report.pdf", {"PUBLIC-LINE", "SECRET-LINE"});
    // Pages count from 0, so the redaction on page 1 falls on SECRET-LINE. Its rectangle spans the
    // full width and runs from 0.8 to 1.0 of the height. The save step brings its own dialog
    // answer, since nobody is there to pick a file.
    std::string script = R"([
        {"call": "openURLs", "paths": ["report.pdf"]},
        {"call": "addEdit", "tool": "text", "page": 0, "rect": [0.1, 0.5, 0.4, 0.05], "text": "APPROVED-MARK"},
        {"call": "addRedaction", "page": 1, "rect": [0, 0.8, 1, 0.2]},
        {"call": "applyTrueRedactions"},
        {"call": "set", "name": "tools.watermarkText", "value": "DRAFT"},
        {"answers": [{"files": ["out/saved.pdf"]}], "call": "saveActiveDocumentAs"},
        {"call": "closeActiveTab"}
    ])";
    fs::create_directories(dir / "out");
    writeFileBytes(dir / "script.json", std::vector<unsigned char>(script.begin(), script.end()));
    auto result = runCommand(shellQuote(TANU_STUDIO_SCRIPT) + " " + shellQuote((dir / "script.json").string()));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    std::vector<platform::Json> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(platform::Json::parse(line));
    // Seven calls give seven lines, so the index of a line is the index of its step.
    ASSERT_EQ(lines.size(), 7u);
    // Takes the first tab after a step, so it suits steps 0 to 5 only. Step 6 closes the last tab,
    // and its list is checked by size instead.
    auto tab = [&](int step) { return (*lines[step].find("state")->find("tabs")).asArray().at(0); };
    EXPECT_EQ(tab(0).find("title")->asString(), "report");
    EXPECT_EQ(tab(0).find("pages")->asInt(), 2);
    EXPECT_FALSE(tab(0).find("dirty")->asBool());
    EXPECT_EQ(tab(1).find("pendingEdits")->size(), 1u);
    EXPECT_EQ(tab(2).find("pendingRedactions")->size(), 1u);
    EXPECT_TRUE(tab(2).find("unsaved")->asBool());
    // The redaction job was waited for: its toast and result are in the state.
    auto redacted = *lines[3].find("state");
    EXPECT_FALSE(redacted.find("busy")->asBool());
    EXPECT_EQ(redacted.find("toast")->asString(), "Permanently redacted 1 region(s) & destroyed underlying text.");
    EXPECT_EQ(tab(3).find("pendingRedactions")->size(), 0u);
    // Applying redactions uses up the redactions but leaves the text edit pending. Only the save
    // at step 5 writes it and empties the list.
    EXPECT_EQ(tab(3).find("pendingEdits")->size(), 1u);
    EXPECT_EQ(tab(5).find("title")->asString(), "saved");
    EXPECT_FALSE(tab(5).find("dirty")->asBool());
    EXPECT_EQ(tab(5).find("pendingEdits")->size(), 0u);
    EXPECT_EQ(tab(5).find("lastEditStatus")->asString(), "✓ Saved saved.pdf (12:34:56)");
    EXPECT_EQ(lines[6].find("state")->find("tabs")->size(), 0u);
    std::string text = pdftotext(dir / "out" / "saved.pdf");
    EXPECT_NE(text.find("APPROVED-MARK"), std::string::npos);
    EXPECT_NE(text.find("PUBLIC-LINE"), std::string::npos);
    EXPECT_EQ(text.find("SECRET-LINE"), std::string::npos);
}

// The run ends at the first failing step. The failing step still reports a line, so zoomIn and fly
// give two lines, zoomOut gives none, and run returns false.
TEST_F(HarnessTest, ABadStepStopsTheRunWithItsReason)
{
    StudioScriptHarness harness(dir, assistant, preferences);
    std::vector<platform::Json> lines;
    auto steps = platform::Json::parse(R"([{"call": "zoomIn"}, {"call": "fly"}, {"call": "zoomOut"}])");
    EXPECT_FALSE(harness.run(steps, [&](const platform::Json& line) { lines.push_back(line); }));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].find("error")->asString(), "unknown call \"fly\"");
    // The callback appends, so the lines of the first run must go before index 0 can mean the
    // second run.
    lines.clear();
    EXPECT_FALSE(harness.run(platform::Json::parse(R"([{"call": "set", "name": "nothing", "value": 1}])"),
                             [&](const platform::Json& line) { lines.push_back(line); }));
    EXPECT_EQ(lines[0].find("error")->asString(), "no setting \"nothing\"");
}

} // namespace
} // namespace tanu::studio::test
