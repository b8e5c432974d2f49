/*
 * Checks how a suite command becomes a call of a command-line tool and how the tool's output
 * becomes a result. An envelope goes in, invocation picks the arguments from its kind, pid, name
 * and payload, or returns nothing, and runCLI finds the tool and runs it. Small scripts stand in
 * for the tools, logging their arguments or printing a chosen text. The last test covers where a
 * tool is looked for and which place comes first.
 */
#include "kit/System/Suite/TanuSuiteCLIBridge.h"

#include "kit/System/SuiteTestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using namespace tanu::test;
namespace fs = std::filesystem;
using K = TanuSuiteCommandKind;
using Args = std::vector<std::string>;

namespace {

// One row of the table: the values put into an envelope and the arguments that must come out. Rows
// are filled by position, so the order of the fields matters.
struct Row {
    TanuSuiteCommandKind kind;
    std::optional<std::int32_t> pid;
    std::optional<std::string> name;
    std::optional<std::string> payload;
    std::optional<Args> expected; // none: no command-line form for these values
};

// Builds an envelope, turns it into a call and returns the arguments, or nothing when there is no
// call. A call that is made must also go to the application of its kind, whatever target was
// passed in.
std::optional<Args> argsOf(const Row& row, TanuSuiteApp target = TanuSuiteApp::tanuKill)
{
    auto envelope =
        TanuSuiteCommandEnvelope::make(row.kind, TanuSuiteApp::tanuPulse, target, row.pid, row.name, row.payload);
    auto call = TanuSuiteCLIBridge::invocation(envelope);
    if (!call)
        return std::nullopt;
    EXPECT_EQ(call->targetApp, row.kind.targetApp());
    return call->arguments;
}

} // namespace

// Walks through the argument rules kind by kind. A payload is trimmed before use, so " Buy milk "
// gives done "Buy milk" and two spaces count as missing. A value that starts with a dash gives no
// call, even where it is only the title of a link, because the tool would read it as an option.
TEST(TanuSuiteCLIBridgeTest, InvocationTable)
{
    const std::nullopt_t none = std::nullopt;
    // The pid rows show a limit: 1 is refused and 2 is accepted. Freezing has no other way to pick
    // its process, so pid 1 with the name "Safari" gives nothing, while kill-tree falls back to
    // the name and after it the payload: pid 1 with "Safari" and "p" gives kill-tree Safari.
    // Toggle texts outside the known words, such as yes or a blank one, give toggle.
    const std::vector<Row> rows = {
        {K::ramSmartOffload, none, none, none, Args{"offload", "--mode", "gentle", "--json"}},
        {K::killAllFrozen, none, "x", "y", Args{"kill-frozen", "--json"}},
        {K::privacyNewIdentity, none, none, none, Args{"newnym", "--json"}},
        {K::doctorRunDoctor, none, none, none, Args{"doctor", "--json"}},
        // Toggle words, after trimming and lower-casing.
        {K::focusToggleShield, none, none, "   \n", Args{"shield", "toggle", "--json"}},
        {K::focusToggleShield, none, none, "ENABLED", Args{"shield", "on", "--json"}},
        {K::focusToggleShield, none, none, " False ", Args{"shield", "off", "--json"}},
        {K::focusToggleShield, none, none, "1", Args{"shield", "on", "--json"}},
        {K::vpnToggleKillSwitch, none, none, "yes", Args{"killswitch", "toggle", "--json"}},
        // Required payload.
        {K::taskCompleteTask, none, none, "  ", none},
        {K::taskCompleteTask, none, "Name", " Buy milk ", Args{"done", "Buy milk"}},
        {K::askAskQuestion, none, none, "why?", Args{"ask", "why?", "--json"}},
        // Payload else name, and name else payload.
        {K::searchQuickSearch, none, "by name", none, Args{"search", "by name", "--limit", "25", "--json"}},
        {K::searchQuickSearch, none, "by name", "query", Args{"search", "query", "--limit", "25", "--json"}},
        {K::photosUpscaleImage, none, none, "/p.png", Args{"upscale", "/p.png", "--scale", "2", "--json"}},
        {K::searchQuickSearch, none, none, none, none},
        {K::vmStartMachine, none, "Debian", "other", Args{"start", "Debian", "--headless"}},
        {K::vmSnapshotMachine, none, "Debian", "before update", Args{"snapshot", "Debian", "before update"}},
        {K::vmSnapshotMachine, none, none, "Debian", Args{"snapshot", "Debian"}},
        {K::firewallBlockApp, none, none, "curl", Args{"block", "curl", "--json"}},
        // Optional values.
        {K::gitRefreshRepository, none, none, none, Args{"refresh", "--json"}},
        {K::gitRefreshRepository, none, "repo", "/src", Args{"refresh", "/src", "--json"}},
        {K::flowRunWorkflow, none, "nightly", "/w", Args{"run", "nightly", "--json"}},
        // Value or fixed form.
        {K::backupRunPlan, none, none, none, Args{"run", "--all"}},
        {K::backupRunPlan, none, "Home", none, Args{"run", "Home"}},
        {K::readerSaveLink, none, "Title", "https://a.b/", Args{"save", "https://a.b/", "--json", "--title", "Title"}},
        {K::readerSaveLink, none, "Title", none, Args{"save", "--clipboard", "--json"}},
        {K::doctorExportReport, none, none, "/r.pdf", Args{"export-pdf", "--json", "--out", "/r.pdf"}},
        {K::doctorExportReport, none, none, none, Args{"export-pdf", "--json"}},
        // Value with default.
        {K::serverSecureSites, none, none, none, Args{"secure", "all"}},
        {K::rescueScanSnapshots, none, none, none, Args{"snapshots", "/", "--json"}},
        {K::rescueScanSnapshots, none, none, "/home", Args{"snapshots", "/home", "--json"}},
        // Process ids.
        {K::ramFreezePID, 1, "Safari", none, none},
        {K::ramFreezePID, none, "Safari", none, none},
        {K::ramFreezePID, 812, "Safari", none, Args{"freeze", "812", "--json", "--name", "Safari"}},
        {K::ramFreezePID, 2, none, none, Args{"freeze", "2", "--json"}},
        {K::killProcessTree, 2, "x", none, Args{"kill-tree", "2", "--json"}},
        {K::killProcessTree, 1, "Safari", "p", Args{"kill-tree", "Safari", "--json"}},
        {K::killProcessTree, 1, none, "p", Args{"kill-tree", "p", "--json"}},
        {K::killProcessTree, none, none, none, none},
        // Window kinds never have a list.
        {K::ramToggleHUD, none, "x", "y", none},
        {K::killInspectPID, 400, none, none, none},
        {K::musicTogglePlayPause, none, none, "x", none},
        // Values that would be read as options of the tool are refused.
        {K::searchQuickSearch, none, none, "--delete-index", none},
        {K::taskCompleteTask, none, none, "-rf", none},
        {K::killProcessTree, 1, "-9", none, none},
        {K::readerSaveLink, none, "--exec=x", "https://a.b/", none},
    };
    for (const auto& row : rows)
        EXPECT_EQ(argsOf(row), row.expected) << row.kind.rawValue() << " " << row.payload.value_or("-");
    // The envelope's own target does not matter.
    Row row{K::ramThawAll, std::nullopt, std::nullopt, std::nullopt, Args{"thaw", "--all", "--json"}};
    EXPECT_EQ(argsOf(row, TanuSuiteApp::rodaZAZ), argsOf(row, TanuSuiteApp::tanuMusic));
}

TEST(TanuSuiteCLIBridgeTest, PathAndSQLForms)
{
    const Args expected{"query", "/data/app.db", "SELECT * FROM t", "--json"};
    auto query = [](std::optional<std::string> name, std::optional<std::string> payload) {
        return argsOf(Row{K::dbRunQuery, std::nullopt, std::move(name), std::move(payload), std::nullopt});
    };
    // A JSON payload may carry the path as file or path and the statement as query or sql; the
    // path is trimmed.
    EXPECT_EQ(query(std::nullopt, R"({"file": " /data/app.db ", "query": "SELECT * FROM t"})"), expected);
    // file is a number here, so it is passed over and path is used.
    EXPECT_EQ(query(std::nullopt, R"({"path": "/data/app.db", "sql": "SELECT * FROM t", "file": 3})"), expected);
    // Plain text is split at :: into path and statement; with no such mark the name has to supply
    // the path, as in the next check.
    EXPECT_EQ(query(std::nullopt, "/data/app.db :: SELECT * FROM t"), expected);
    EXPECT_EQ(query("/data/app.db", "SELECT * FROM t"), expected);
    EXPECT_EQ(query(std::nullopt, R"({"path": "/data/app.db"})"), std::nullopt);
    EXPECT_EQ(query(std::nullopt, "SELECT 1"), std::nullopt);
    EXPECT_EQ(argsOf(Row{K::sheetsRunSQL, std::nullopt, "/b.xlsx", "select a from s", std::nullopt}),
              (Args{"sql", "/b.xlsx", "select a from s", "--json"}));
    // Only statements that read, unless the payload says the user confirmed it.
    for (const char* sql : {"DELETE FROM t", "SELECT 1; DROP TABLE t", "WITH x AS (DELETE FROM t) SELECT 1",
                            "select * into copy from t", "SELECT 1 -- ", "PRAGMA journal_mode=off", "ATTACH 'x' AS y"})
        EXPECT_EQ(query("/data/app.db", sql), std::nullopt) << sql;
    // Calls that load code or reach files are refused however they are
    // spelled; the plain functions are not.
    for (const char* sql :
         {"select load_extension('/tmp/evil.so')", "SELECT writefile('/tmp/x', 'data')",
          "select readfile('/etc/passwd')", "SELECT Edit('text', 'vi')", "SELECT fts3_tokenizer('simple', x'00')",
          "SELECT name FROM fsdir('/')", "SELECT \"load_extension\"('/tmp/evil.so')", "SELECT [writefile]('/tmp/x', 1)",
          "SELECT upper(readfile ('/etc/passwd'))", "SELECT x FROM t WHERE y = zipfile('a.zip')"})
        EXPECT_EQ(query("/data/app.db", sql), std::nullopt) << sql;
    // These contain what a coarse filter would trip over: ordinary calls, IN and AS followed by a
    // parenthesis, and a refused name inside a string literal, which is text and not a call.
    for (const char* sql : {"SELECT count(*), max(size), group_concat(name) FROM t GROUP BY kind",
                            "SELECT lower(name) AS n FROM t WHERE id IN (1, 2) AND date(created) > '2025-01-01'",
                            "SELECT 'load_extension(x)' AS text", "WITH x AS (SELECT 1) SELECT * FROM x"})
        EXPECT_TRUE(query("/data/app.db", sql)) << sql;
    // confirmed lifts the check of the statement, for calls as well as for writes. The raw literal
    // has its own delimiter j because the SQL text is followed by )" which would end a plain one.
    EXPECT_EQ(
        query(std::nullopt, R"j({"path": "/d.db", "sql": "SELECT load_extension('/tmp/x.so')", "confirmed": true})j"),
        (Args{"query", "/d.db", "SELECT load_extension('/tmp/x.so')", "--json"}));
    // The word drop stands inside a literal, and the semicolon at the end has no second statement
    // after it, so this still counts as reading.
    EXPECT_EQ(query("/data/app.db", "SELECT 'drop table' AS word;"),
              (Args{"query", "/data/app.db", "SELECT 'drop table' AS word;", "--json"}));
    EXPECT_EQ(query(std::nullopt, R"({"path": "/d.db", "sql": "DELETE FROM t", "confirmed": true})"),
              (Args{"query", "/d.db", "DELETE FROM t", "--json"}));
    EXPECT_EQ(query(std::nullopt, R"({"path": "-d.db", "sql": "SELECT 1"})"), std::nullopt);
}

namespace {

// A fake tool: logs its arguments, one per line, and runs `body`.
fs::path fakeTool(const fs::path& folder, const std::string& name, const std::string& body)
{
    // $0 is the script's own path, so the log lies beside the tool. Lines are appended, so a
    // second run adds to the first.
    return writeScript(folder / name, "for a in \"$@\"; do echo \"$a\" >> \"$0.log\"; done\n" + body);
}

std::vector<std::string> loggedArgs(const fs::path& tool)
{
    std::ifstream log(tool.string() + ".log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(TanuSuiteCLIBridgeTest, SummariesOfWhatToolsPrint)
{
    auto folder = makeTempDir("tools");
    struct Case {
        const char* body;
        int exitCode;
        const char* summary;
    };
    // The rows cover the sources of a summary. A JSON object gives its summary, its message when
    // the summary is empty, or its error when that is all it has; an array gives its number of
    // items. Other output gives its first line that isn't blank, trimmed. An object without a
    // known field falls through to stderr, here "disk full", and with no output at all a sentence
    // is built from tool name and exit code.
    const std::vector<Case> cases = {
        {R"(echo '{"summary":"Offloaded 2 GB","message":"m"}')", 0, "Offloaded 2 GB"},
        {R"(echo '{"summary":"","message":" from message "}')", 0, " from message "},
        {R"(echo '{"error":"no pool"}'; exit 4)", 4, "no pool"},
        {R"(echo '[1,2,3]')", 0, "rodazaz-cli: 3 item(s)"},
        {R"(printf '\n  \n  word  \nnext\n')", 0, "word"},
        {"true", 0, "rodazaz-cli completed."},
        {"exit 3", 3, "rodazaz-cli exited with code 3."},
        {R"(echo '{"other":1}'; echo 'disk full' >&2; exit 1)", 1, "disk full"},
        {R"(echo '"text"')", 0, "\"text\""},
    };
    for (const auto& c : cases) {
        auto tool = writeScript(folder / "rodazaz-cli", c.body);
        auto result = TanuSuiteCLIBridge::runExecutable(tool, {}, 10);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.body;
        EXPECT_EQ(result.succeeded, c.exitCode == 0) << c.body;
        EXPECT_EQ(result.summary, c.summary) << c.body;
        EXPECT_EQ(result.transport, TanuSuiteCommandTransport::cli("rodazaz-cli"));
    }
    EXPECT_EQ(TanuSuiteCLIBridge::extractSummary("a\u2028b", "", "t", 0), "a");
}

TEST(TanuSuiteCLIBridgeTest, RunsTheKindsToolWithItsArgumentsAndATimeLimit)
{
    auto folder = makeTempDir("tools");
    auto other = makeTempDir("other");
    auto tool = fakeTool(folder, "rodazaz-cli", R"(echo '{"summary":"thawed"}')");
    // A file of the right name that is not executable is passed over.
    writeScript(other / "rodazaz-cli", "exit 9");
    ::chmod((other / "rodazaz-cli").c_str(), 0644);
    // The envelope names tanuMusic as target, yet the tool that runs is rodazaz-cli: the kind
    // decides.
    auto envelope = TanuSuiteCommandEnvelope::make(K::ramThawAll, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuMusic);
    // other comes first in the search order, so a result from the second folder shows that the
    // file without execute permission didn't end the search.
    auto result = TanuSuiteCLIBridge::runCLI(envelope, {other, folder}, 10);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded);
    EXPECT_EQ(result->stdoutText, "{\"summary\":\"thawed\"}");
    EXPECT_EQ(result->summary, "thawed");
    EXPECT_EQ(loggedArgs(tool), (Args{"thaw", "--all", "--json"}));

    // No form, or no tool: nothing.
    auto window = TanuSuiteCommandEnvelope::make(K::ramToggleHUD, TanuSuiteApp::tanuKill, TanuSuiteApp::rodaZAZ);
    EXPECT_FALSE(TanuSuiteCLIBridge::runCLI(window, {folder}, 10));
    auto focus = TanuSuiteCommandEnvelope::make(K::focusStopSession, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuFocus);
    // This must come before tanufocus-cli is written into the same folder below, or the tool would
    // be found.
    EXPECT_FALSE(TanuSuiteCLIBridge::runCLI(focus, {folder}, 10));

    // A raw call reports a missing tool as a failed result with code 127 and the transport
    // unavailable, where runCLI returns nothing.
    auto raw = TanuSuiteCLIBridge::runRawCLI(TanuSuiteApp::tanuFocus, {"status"}, {folder}, 10);
    EXPECT_EQ(raw,
              (TanuSuiteCommandResult{false, 127, "", "TanuFocus CLI binary not found.",
                                      TanuSuiteCommandTransport::unavailable(), "TanuFocus CLI is not installed."}));

    // A limit of 0.2 seconds gives the tool one full second.
    auto slow = writeScript(folder / "tanufocus-cli", "sleep 0.5; echo '{\"summary\":\"late\"}'");
    // The script needs 0.5 seconds, more than the 0.2 asked for, so "late" arrives only because of
    // the raised limit.
    EXPECT_EQ(TanuSuiteCLIBridge::runRawCLI(TanuSuiteApp::tanuFocus, {}, {folder}, 0.2).summary, "late");
    // Ignored signals are inherited, so neither the shell nor its sleep reacts to SIGTERM;
    // finishing below 6 seconds instead of 30 needs more than that signal.
    writeScript(slow, "trap '' TERM; sleep 30");
    auto start = std::chrono::steady_clock::now();
    auto stopped = TanuSuiteCLIBridge::runRawCLI(TanuSuiteApp::tanuFocus, {}, {folder}, 0.2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    // Running out of time is reported like a cancellation, with -1 in place of an exit code.
    EXPECT_EQ(stopped,
              (TanuSuiteCommandResult{false, -1, "", "Operation cancelled.",
                                      TanuSuiteCommandTransport::cli("tanufocus-cli"), "Operation cancelled."}));
}

TEST(TanuSuiteCLIBridgeTest, ToolNamesAndTheirSearchOrder)
{
    // The order of the names matters and differs by application: rodaZAZ lists the -cli form
    // first, tanuVM the bare name.
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::rodaZAZ).cliBinaryNames(), (Args{"rodazaz-cli", "rodazaz"}));
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::tanuVM).cliBinaryNames(), (Args{"tanuvm", "tanuvm-cli"}));
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::tanuDownload).cliBinaryNames(),
              (Args{"tanudl", "tanudownload-cli", "tanudownload"}));

    DesktopSandbox desktop;
    TanuSuiteApp app = TanuSuiteApp::tanuArchive;
    auto home = fs::path(std::getenv("HOME"));
    // From here each step adds a tool in a place of higher rank and leaves the earlier ones, so a
    // changed answer shows precedence: ~/.local/bin, then the installed application's libexec
    // folder, then a folder passed in.
    EXPECT_FALSE(app.isCLIAvailable());
    auto personal = writeScript(home / ".local/bin/tanuarchive", "true");
    EXPECT_EQ(app.cliExecutableURL(), personal);
    // The installed application's own tool comes before ~/.local/bin.
    desktop.install(desktop.system, app.bundleIdentifier(), "/bin/true");
    auto own = writeScript(desktop.system.parent_path() / "libexec/tanuarchive/tanuarchive-cli", "true");
    EXPECT_EQ(app.cliExecutableURL(), own);
    auto extra = makeTempDir("extra");
    auto first = writeScript(extra / "tanuarchive", "true");
    EXPECT_EQ(app.cliExecutableURL({extra}), first);
    EXPECT_TRUE(app.isCLIAvailable());
}
