/*
 * Pins the command vocabulary: how many kinds there are, which application and execution style
 * each belongs to, how their raw values are spelled and which of them have a command-line form.
 * The tests walk the full list of kinds and compare tallies with fixed numbers, so adding,
 * removing or restyling a kind means updating several totals together. A last test checks the
 * equality that other tests rely on when they compare whole results.
 */
#include "kit/System/Suite/TanuSuiteCommandKind.h"
#include "kit/System/Suite/TanuSuiteCLIBridge.h"
#include "kit/System/Suite/TanuSuiteCommandResult.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tanu::kit;
using Style = TanuSuiteCommandExecutionStyle;

namespace {
// The product word's lower-case form that starts every kind of an application.
std::string prefixOf(TanuSuiteApp app)
{
    // This prefix cannot be derived from the application's name, so it is the one exception to the
    // rule below.
    if (app == TanuSuiteApp::rodaZAZ)
        return "ram";
    // Drops the four letters of "Tanu"; substr throws if a raw value is shorter than that.
    std::string word(app.rawValue().substr(4));
    std::size_t capitals = 0;
    // The cast is needed because isupper is undefined for negative char values.
    while (capitals < word.size() && std::isupper(static_cast<unsigned char>(word[capitals])))
        ++capitals;
    // One acronym becomes all lower case; a second capitalised part keeps its capital.
    std::size_t lower = capitals == word.size() ? capitals : capitals > 1 ? capitals - 1 : 1;
    // "DNS" is all capitals, so all three are lowered to "dns"; "Kill" has one and becomes "kill".
    // With several capitals before small letters the last one starts the next part and stays:
    // "ABCdef" has three, two are lowered, and the result is "abCdef".
    for (std::size_t i = 0; i < lower; ++i)
        word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    return word;
}
} // namespace

TEST(TanuSuiteCommandKindTest, VocabularyCountsPerApplicationAndStyle)
{
    const auto& all = TanuSuiteCommandKind::allCases();
    // The total equals the sum of the three style counts checked further down: 85 + 16 + 56 = 157.
    ASSERT_EQ(all.size(), 157u);
    EXPECT_EQ(all.front(), TanuSuiteCommandKind::ramSmartOffload);

    std::map<Style, int> styles;
    std::map<TanuSuiteApp::Case, std::map<Style, int>> perApp;
    // Stands for no application yet, so the first kind opens a block.
    int lastApp = -1;
    std::set<int> seenApps;
    for (auto kind : all) {
        ++styles[kind.executionStyle()];
        ++perApp[kind.targetApp()][kind.executionStyle()];
        EXPECT_EQ(kind.isHeadlessFeature(), kind.executionStyle() == Style::headlessFeature);
        EXPECT_EQ(TanuSuiteCommandKind::fromRawValue(kind.rawValue()), kind);
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(kind.rawValue()).rfind(prefixOf(kind.targetApp()), 0), 0u) << kind.rawValue();
        // The cases of one application stand together.
        if (kind.targetApp() != lastApp) {
            // The insert fails if the application already had a block earlier in the list, so a
            // kind added away from its siblings is caught here.
            EXPECT_TRUE(seenApps.insert(kind.targetApp()).second) << kind.rawValue();
            lastApp = kind.targetApp();
        }
    }
    EXPECT_EQ(styles[Style::headlessFeature], 85);
    EXPECT_EQ(styles[Style::overlayOrMiniUI], 16);
    EXPECT_EQ(styles[Style::openUI], 56);

    // Each row counts windowless, overlay and open-view kinds in that order. Applications not
    // listed here are checked only through the sums and the size histogram below.
    const std::map<TanuSuiteApp::Case, std::array<int, 3>> named = {
        {TanuSuiteApp::rodaZAZ, {4, 1, 2}},   {TanuSuiteApp::tanuKill, {2, 2, 4}},
        {TanuSuiteApp::tanuPulse, {0, 1, 3}}, {TanuSuiteApp::tanuMusic, {4, 0, 0}},
        {TanuSuiteApp::tanuMixer, {3, 0, 0}}, {TanuSuiteApp::tanuFocus, {8, 3, 0}},
        {TanuSuiteApp::tanuTask, {2, 2, 3}}};
    std::array<int, 3> others{};
    std::map<int, int> othersBySize;
    int withoutKinds = 0;
    for (auto app : TanuSuiteApp::allCases()) {
        // Indexing adds zero counts for an application that has no kinds, which is how the total
        // of 0 below comes about.
        auto& counts = perApp[app];
        std::array<int, 3> row{counts[Style::headlessFeature], counts[Style::overlayOrMiniUI], counts[Style::openUI]};
        int total = row[0] + row[1] + row[2];
        if (auto it = named.find(app); it != named.end()) {
            EXPECT_EQ(row, it->second) << app.rawValue();
        } else if (total == 0) {
            ++withoutKinds;
        } else {
            for (int i = 0; i < 3; ++i)
                others[i] += row[i];
            ++othersBySize[total];
        }
    }
    EXPECT_EQ(others, (std::array<int, 3>{62, 7, 44}));
    // Maps a number of kinds to how many applications have that many. Multiplied out it gives 113,
    // the same as 62 + 7 + 44; the named rows add the other 44 of the 157.
    EXPECT_EQ(othersBySize, (std::map<int, int>{{1, 13}, {2, 2}, {3, 4}, {4, 4}, {5, 7}, {6, 2}, {7, 3}}));
    EXPECT_EQ(withoutKinds, 11);
}

TEST(TanuSuiteCommandKindTest, RawValuesAndStylesAreExact)
{
    // Matching is exact: different capitals, an empty text and a trailing space are all turned
    // down.
    for (const char* text : {"RamSmartOffload", "ramsmartoffload", "", "ramSmartOffload "})
        EXPECT_FALSE(TanuSuiteCommandKind::fromRawValue(text)) << text;
    // An unknown value in JSON is an error, whereas fromRawValue merely returns nothing.
    EXPECT_THROW(TanuSuiteCommandKind::fromJson(tanu::platform::Json("ramsmartoffload")), tanu::platform::JsonError);
    EXPECT_EQ(TanuSuiteCommandKind(TanuSuiteCommandKind::musicTogglePlayPause).executionStyle(),
              Style::headlessFeature);
    EXPECT_EQ(TanuSuiteCommandKind(TanuSuiteCommandKind::ramToggleHUD).executionStyle(), Style::overlayOrMiniUI);
    EXPECT_EQ(TanuSuiteCommandKind(TanuSuiteCommandKind::killInspectPID).executionStyle(), Style::openUI);
    for (auto style : {Style::headlessFeature, Style::overlayOrMiniUI, Style::openUI})
        EXPECT_EQ(executionStyleFromRawValue(rawValue(style)), style);
    EXPECT_FALSE(executionStyleFromRawValue("openUi"));
    EXPECT_FALSE(executionStyleFromRawValue("OpenUI"));
}

TEST(TanuSuiteCommandKindTest, CommandLineFormsBelongToWindowlessKindsOnly)
{
    int withForm = 0;
    std::map<Style, int> withoutForm;
    std::map<std::string, int> families;
    std::map<std::string, int> withJson;
    for (auto kind : TanuSuiteCommandKind::allCases()) {
        std::string family(TanuSuiteCLIBridge::commandLineFamily(kind));
        // The process id, name and payload are all filled in, so no kind lacks a form merely
        // because a value it needs is absent.
        auto envelope =
            TanuSuiteCommandEnvelope::make(kind, TanuSuiteApp::tanuKill, kind.targetApp(), 4242, "name", "value");
        // Path and SQL in one payload, so that kind shows its form as well.
        if (kind == TanuSuiteCommandKind::dbRunQuery || kind == TanuSuiteCommandKind::sheetsRunSQL)
            envelope.payload = "/tmp/a.db::select 1";
        // A kind without a command-line form yields nothing here and is tallied by style instead.
        if (auto call = TanuSuiteCLIBridge::invocation(envelope)) {
            ++withForm;
            ++families[family];
            if (std::find(call->arguments.begin(), call->arguments.end(), "--json") != call->arguments.end())
                ++withJson[family];
            EXPECT_TRUE(kind.isHeadlessFeature()) << kind.rawValue();
            EXPECT_EQ(call->targetApp, kind.targetApp());
        } else {
            ++withoutForm[kind.executionStyle()];
        }
    }
    EXPECT_EQ(withForm, 60);
    const std::map<std::string, int> expected = {
        {"fixed list", 22},       {"toggle", 5},         {"required payload", 6},    {"payload else name", 9},
        {"name else payload", 4}, {"optional value", 5}, {"value or fixed form", 3}, {"value with default", 2},
        {"path and SQL", 2},      {"process id", 2}};
    // The family sizes add up to the 60 forms above. A kind that moves to another family changes
    // two entries but not the total.
    EXPECT_EQ(families, expected);
    // Which lists carry "--json" (with every value given).
    const std::map<std::string, int> json = {
        {"fixed list", 22},       {"toggle", 5},         {"required payload", 4},    {"payload else name", 9},
        {"name else payload", 1}, {"optional value", 5}, {"value or fixed form", 2}, {"value with default", 1},
        {"path and SQL", 2},      {"process id", 2}};
    EXPECT_EQ(withJson, json);
    // The remainder of the windowless kinds: 85 less the 60 that have a form. The other styles
    // need no count, since the loop already fails if one of them has a form.
    EXPECT_EQ(withoutForm[Style::headlessFeature], 25);
}

TEST(TanuSuiteCommandKindTest, TransportsAndResultsCompareFieldByField)
{
    EXPECT_EQ(TanuSuiteCommandTransport::cli("a"), TanuSuiteCommandTransport::cli("a"));
    EXPECT_NE(TanuSuiteCommandTransport::cli("a"), TanuSuiteCommandTransport::cli("b"));
    EXPECT_NE(TanuSuiteCommandTransport::guiLaunch(), TanuSuiteCommandTransport::liveDaemonSilentIPC());
    TanuSuiteCommandResult a{true, 0, "out", "", TanuSuiteCommandTransport::cli("x"), "one"};
    TanuSuiteCommandResult b = a;
    EXPECT_EQ(a, b);
    // Only the last field differs from the copy, so equality has to look beyond the exit code and
    // transport.
    b.summary = "two";
    EXPECT_NE(a, b);
}
