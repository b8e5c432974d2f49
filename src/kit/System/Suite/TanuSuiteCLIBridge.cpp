/*
 * Turns a suite command into the argument list of the target application's command-line tool, runs
 * that tool and condenses its output into a result. A table gives each command kind a family, and
 * invocation() builds the arguments by that family from the payload, target name and process id of
 * the envelope. runCLI joins the steps: build the arguments, find the tool, run it. runExecutable
 * puts a time limit on the child through a watchdog thread, and extractSummary picks one line for
 * the user. A command that cannot be expressed as arguments yields no value, and nothing is
 * started.
 */
#include "kit/System/Suite/TanuSuiteCLIBridge.h"

#include "kit/Localization/TanuText.h"
#include "kit/System/Process/TanuProcessCancellation.h"
#include "kit/System/Process/TanuProcessError.h"
#include "kit/System/Process/TanuProcessRunner.h"
#include "platform/json/Json.h"
#include "platform/notify/SessionBus.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <fmt/format.h>
#include <mutex>
#include <set>
#include <thread>

namespace tanu::kit {

namespace unicode = platform::unicode;

namespace {

// How a kind's argument list is built from P (payload), N (target name) and
// the process id; see invocation().
enum class Family {
    fixedList,               // the words of `words`
    toggle,                  // verb, on/off/toggle from P, --json
    requiredPayload,         // verb, P [--json]; none without P
    payloadElseName,         // verb, P else N, options, --json; none without either
    nameElsePayload,         // verb, N else P, options [--json]; none without either
    nameAndPayload,          // verb, N P when both are given, else N else P
    optionalPayloadElseName, // verb [P else N] --json
    optionalNameElsePayload, // verb [N else P] --json
    valueElseRunAll,         // run P else N, else run --all
    saveOrClipboard,         // save P --json [--title N], else save --clipboard --json
    exportWithOptionalOut,   // verb --json [--out P]
    valueWithDefault,        // verb, P else the default [--json]
    pathAndSQL,              // verb, path, SQL, --json
    freezeProcess,           // freeze PID --json [--name N], PID above 1
    killProcessTree,         // kill-tree PID --json with PID of at least 2, else kill-tree N else P --json
};

// One row of the table below. A new command that fits an existing family needs just a row; a new
// family also needs a case in invocation() and in commandLineFamily().
struct CLIForm {
    TanuSuiteCommandKind kind;
    Family family;
    const char* words;        // verb (or the whole fixed list)
    // Split at spaces for payloadElseName and nameElsePayload, so "--limit 25" becomes two
    // arguments. The default of valueWithDefault is passed as one argument.
    const char* options = ""; // fixed options, or the default value
    // Read for requiredPayload, nameElsePayload and valueWithDefault. The other families settle
    // --json themselves, and a fixed list spells it out in its words, so changing the flag there
    // has no effect.
    bool json = true;
};

// A kind without a row here has no command line: invocation() returns nothing for it and
// commandLineFamily() an empty text. If a kind had two rows, the first would win.
constexpr CLIForm forms[] = {
    {TanuSuiteCommandKind::ramSmartOffload, Family::fixedList, "offload --mode gentle --json"},
    {TanuSuiteCommandKind::ramBalancedOffload, Family::fixedList, "offload --mode balanced --json"},
    {TanuSuiteCommandKind::ramThawAll, Family::fixedList, "thaw --all --json"},
    {TanuSuiteCommandKind::ramFreezePID, Family::freezeProcess, "freeze", "", true},
    {TanuSuiteCommandKind::killAllFrozen, Family::fixedList, "kill-frozen --json"},
    {TanuSuiteCommandKind::killProcessTree, Family::killProcessTree, "kill-tree", "", true},
    {TanuSuiteCommandKind::focusToggleShield, Family::toggle, "shield"},
    {TanuSuiteCommandKind::focusSyncProjectRules, Family::fixedList, "sync-rules --json"},
    {TanuSuiteCommandKind::focusPauseSession, Family::fixedList, "pause --json"},
    {TanuSuiteCommandKind::focusResumeSession, Family::fixedList, "resume --json"},
    {TanuSuiteCommandKind::focusStopSession, Family::fixedList, "stop --json"},
    {TanuSuiteCommandKind::focusSkipBreak, Family::fixedList, "skip-break --json"},
    {TanuSuiteCommandKind::focusToggleDoNotDisturb, Family::toggle, "dnd"},
    {TanuSuiteCommandKind::taskCompleteTask, Family::requiredPayload, "done", "", false},
    {TanuSuiteCommandKind::taskRefreshFromFocus, Family::fixedList, "status --json"},
    {TanuSuiteCommandKind::cleanQuickClean, Family::fixedList, "clean --quick --json"},
    {TanuSuiteCommandKind::cleanCleanFolder, Family::payloadElseName, "clean", "--dry-run", true},
    {TanuSuiteCommandKind::vpnToggleKillSwitch, Family::toggle, "killswitch"},
    {TanuSuiteCommandKind::vpnConnect, Family::optionalPayloadElseName, "connect", "", true},
    {TanuSuiteCommandKind::firewallBlockApp, Family::nameElsePayload, "block", "", true},
    {TanuSuiteCommandKind::firewallToggleFilter, Family::toggle, "filter"},
    {TanuSuiteCommandKind::privacyNewIdentity, Family::fixedList, "newnym --json"},
    {TanuSuiteCommandKind::privacyToggleNetwork, Family::toggle, "network"},
    {TanuSuiteCommandKind::guardRunScan, Family::optionalPayloadElseName, "scan", "", true},
    {TanuSuiteCommandKind::netRunSpeedTest, Family::fixedList, "speedtest --json"},
    {TanuSuiteCommandKind::dnsFlushCache, Family::fixedList, "flush --json"},
    {TanuSuiteCommandKind::serverSecureSites, Family::valueWithDefault, "secure", "all", false},
    {TanuSuiteCommandKind::dbRunQuery, Family::pathAndSQL, "query", "", true},
    {TanuSuiteCommandKind::dbVacuumDatabase, Family::payloadElseName, "vacuum", "", true},
    {TanuSuiteCommandKind::sheetsRunSQL, Family::pathAndSQL, "sql", "", true},
    {TanuSuiteCommandKind::sheetsExportCSV, Family::payloadElseName, "export", "--format csv", true},
    {TanuSuiteCommandKind::gitRefreshRepository, Family::optionalPayloadElseName, "refresh", "", true},
    {TanuSuiteCommandKind::flowRunWorkflow, Family::optionalNameElsePayload, "run", "", true},
    {TanuSuiteCommandKind::flowStopAll, Family::fixedList, "stop --all --json"},
    {TanuSuiteCommandKind::vmStartMachine, Family::nameElsePayload, "start", "--headless", false},
    {TanuSuiteCommandKind::vmStopMachine, Family::nameElsePayload, "stop", "", false},
    {TanuSuiteCommandKind::vmSnapshotMachine, Family::nameAndPayload, "snapshot"},
    {TanuSuiteCommandKind::vmListMachines, Family::fixedList, "list --json"},
    {TanuSuiteCommandKind::containersRestartContainer, Family::requiredPayload, "restart", "", true},
    {TanuSuiteCommandKind::backupRunPlan, Family::valueElseRunAll, "run"},
    {TanuSuiteCommandKind::backupVerifyLatest, Family::fixedList, "verify --latest --json"},
    {TanuSuiteCommandKind::rescueScanSnapshots, Family::valueWithDefault, "snapshots", "/", true},
    {TanuSuiteCommandKind::searchQuickSearch, Family::payloadElseName, "search", "--limit 25", true},
    {TanuSuiteCommandKind::searchRebuildIndex, Family::fixedList, "reindex --json"},
    {TanuSuiteCommandKind::searchFindDuplicates, Family::payloadElseName, "duplicates", "--min-size 1MB", true},
    {TanuSuiteCommandKind::downloadAddURL, Family::requiredPayload, "add", "", true},
    {TanuSuiteCommandKind::downloadPauseAll, Family::fixedList, "pause --all --json"},
    {TanuSuiteCommandKind::photosUpscaleImage, Family::payloadElseName, "upscale", "--scale 2", true},
    {TanuSuiteCommandKind::photosRemoveBackground, Family::payloadElseName, "remove-background", "", true},
    {TanuSuiteCommandKind::podcastRefreshFeeds, Family::optionalPayloadElseName, "refresh", "", true},
    {TanuSuiteCommandKind::readerSaveLink, Family::saveOrClipboard, "save", "", true},
    {TanuSuiteCommandKind::clipboardCopyText, Family::requiredPayload, "copy", "", false},
    {TanuSuiteCommandKind::askAskQuestion, Family::requiredPayload, "ask", "", true},
    {TanuSuiteCommandKind::doctorRunDoctor, Family::fixedList, "doctor --json"},
    {TanuSuiteCommandKind::doctorExportReport, Family::exportWithOptionalOut, "export-pdf", "", true},
    {TanuSuiteCommandKind::doctorCheckDisk, Family::payloadElseName, "disk", "--smart", true},
    {TanuSuiteCommandKind::archiveExtractArchive, Family::payloadElseName, "extract", "--here", true},
    {TanuSuiteCommandKind::vaultLockAll, Family::fixedList, "lock --all --json"},
    {TanuSuiteCommandKind::updateCheckAll, Family::fixedList, "check --json"},
    {TanuSuiteCommandKind::syncSyncFolder, Family::requiredPayload, "sync", "", true},
};

const CLIForm* formOf(TanuSuiteCommandKind kind)
{
    for (const auto& form : forms)
        if (form.kind == kind)
            return &form;
    return nullptr;
}

// Splits at single spaces and drops empty pieces, so "a  b" gives two words and an empty text
// none. There is no quoting, so a table entry cannot hold an argument that contains a space.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            list.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

// Makes a blank value the same as a missing one. The families can then test for presence alone,
// and a payload of three spaces does not become an empty argument.
std::optional<std::string> cleaned(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    std::string text = unicode::trimmed(*value);
    if (text.empty())
        return std::nullopt;
    return text;
}

// Maps the accepted spellings to the three words the tools are given: "Enabled" gives "on", "0"
// gives "off". A missing or unknown value, such as "maybe", gives "toggle", so free text never
// reaches the command line here.
std::string normalizeToggleAction(const std::optional<std::string>& value)
{
    if (!value)
        return "toggle";
    const std::string lower = unicode::lowercased(*value);
    for (const char* on : {"on", "enable", "enabled", "true", "1"})
        if (lower == on)
            return "on";
    for (const char* off : {"off", "disable", "disabled", "false", "0"})
        if (lower == off)
            return "off";
    return "toggle";
}

struct PathAndSQL {
    std::string path;
    std::string sql;
    // Set from the JSON form alone. The two other forms leave it false, so their SQL has to pass
    // isReadOnlySQL.
    bool confirmed = false;
};

// Accepts three forms in turn: a JSON object, "path::sql", and a target name as the path with the
// payload as the SQL. A form that lacks either part falls through to the next, and none of them
// fitting gives no value.
std::optional<PathAndSQL> parsePathAndSQL(const std::optional<std::string>& payload,
                                          const std::optional<std::string>& targetName)
{
    if (!payload)
        return std::nullopt;
    const std::string& p = *payload;
    // The brace check spares ordinary payloads a parse. Text that starts with a brace but is not
    // valid JSON is no error; the exception is swallowed and the other forms are tried.
    if (!p.empty() && p.front() == '{') {
        try {
            auto json = platform::Json::parse(p);
            if (json.isObject()) {
                // The second key is consulted when the first has no string value, so {"file":
                // "a.db", "query": "SELECT 1"} works as well as "path" and "sql".
                auto text = [&](const char* first, const char* second) {
                    const std::string* value = json.stringMember(first);
                    if (!value)
                        value = json.stringMember(second);
                    return value ? unicode::trimmed(*value) : std::string();
                };
                PathAndSQL parts{text("path", "file"), text("sql", "query")};
                const platform::Json* confirmed = json.find("confirmed");
                // Needs the JSON boolean true; the string "true" or the number 1 leaves the
                // statement unconfirmed.
                parts.confirmed = confirmed && confirmed->isBool() && confirmed->asBool();
                if (!parts.path.empty() && !parts.sql.empty())
                    return parts;
            }
        } catch (const platform::JsonError&) {
        }
    }
    // Splits at the first "::", so "notes.db :: SELECT 1" gives the path "notes.db" and the SQL
    // "SELECT 1", both trimmed.
    if (auto at = p.find("::"); at != std::string::npos) {
        PathAndSQL parts{unicode::trimmed(p.substr(0, at)), unicode::trimmed(p.substr(at + 2))};
        if (!parts.path.empty() && !parts.sql.empty())
            return parts;
    }
    if (targetName && !targetName->empty() && !p.empty())
        return PathAndSQL{*targetName, p};
    return std::nullopt;
}

// Names that may stand before "(" in a statement that only reads: words of
// the language itself, and the functions that compute a value from their
// arguments (aggregates, window, text, number, date and JSON functions).
// Every other call is refused, above all those that load code or touch files
// (load_extension, readfile, writefile, edit, fts3_tokenizer, fsdir, ...).
bool mayCall(std::string_view name)
{
    // Spelled in upper case because isReadOnlySQL folds the statement first. Words such as IN and
    // VALUES are listed since a parenthesis after them opens a list or subquery, not a call.
    static const std::set<std::string_view> allowed{
        // Words of the statement.
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "AS", "VALUES", "OVER", "FILTER", "USING", "ON",
        "JOIN", "WHEN", "THEN", "ELSE", "CASE", "BY", "HAVING", "UNION", "ALL", "DISTINCT", "EXCEPT", "INTERSECT", "IS",
        "LIKE", "GLOB", "BETWEEN", "CAST", "RECURSIVE", "MATERIALIZED", "LIMIT", "OFFSET", "ESCAPE", "WITH",
        // Aggregates and window functions.
        "COUNT", "SUM", "TOTAL", "AVG", "MIN", "MAX", "GROUP_CONCAT", "STRING_AGG", "ROW_NUMBER", "RANK", "DENSE_RANK",
        "NTILE", "LAG", "LEAD", "FIRST_VALUE", "LAST_VALUE", "NTH_VALUE", "PERCENT_RANK", "CUME_DIST",
        // Values.
        "ABS", "CHAR", "COALESCE", "CONCAT", "CONCAT_WS", "FORMAT", "PRINTF", "HEX", "IFNULL", "IIF", "INSTR", "LENGTH",
        "LOWER", "UPPER", "LTRIM", "RTRIM", "TRIM", "NULLIF", "OCTET_LENGTH", "QUOTE", "ROUND", "SIGN", "SUBSTR",
        "SUBSTRING", "TYPEOF", "UNHEX", "UNICODE", "LIKELY", "UNLIKELY", "CEIL", "CEILING", "FLOOR", "TRUNC", "MOD",
        "POW", "POWER", "SQRT", "EXP", "LN", "LOG", "LOG2", "LOG10", "PI", "DATE", "TIME", "DATETIME", "JULIANDAY",
        "UNIXEPOCH", "STRFTIME", "TIMEDIFF", "JSON", "JSON_ARRAY", "JSON_ARRAY_LENGTH", "JSON_EXTRACT", "JSON_OBJECT",
        "JSON_QUOTE", "JSON_TYPE", "JSON_VALID", "JSON_EACH", "JSON_TREE", "JSON_GROUP_ARRAY", "JSON_GROUP_OBJECT"};
    return allowed.contains(name);
}

// One statement that only reads: it starts with SELECT, WITH, EXPLAIN or
// VALUES, names no statement that writes and calls nothing but the plain
// functions of mayCall, outside quoted text.
bool isReadOnlySQL(std::string_view sql)
{
    // Quoted text becomes blank; a quoted name ("x", `x`, [x]) becomes the
    // placeholder word QUOTED, which is no function one may call.
    std::string bare;
    // Holds the character that will close the open quote, or 0 outside quotes. A doubled quote
    // needs no special case: 'it''s' closes and opens again at once, so its content stays hidden.
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'') {
            quote = c;
            bare += ' ';
        } else if (c == '"' || c == '`' || c == '[') {
            quote = c == '[' ? ']' : c;
            // The spaces keep the placeholder from merging with its neighbours. A call written as
            // "edit"(x) becomes QUOTED followed by a parenthesis and is refused, while a column
            // quoted as "update" passes.
            bare += " QUOTED ";
        } else {
            bare += c;
        }
    }
    // A quote left open would have hidden the rest of the statement from the checks below.
    if (quote)
        return false;
    // Keywords are compared in upper case from here on, so "select" and "Select" are treated
    // alike.
    std::string upper = unicode::uppercased(bare);
    // A second statement after a semicolon.
    if (auto semicolon = upper.find(';');
        semicolon != std::string::npos && upper.find_first_not_of(" \t\r\n;", semicolon) != std::string::npos)
        return false;
    // Comments are refused outright instead of being skipped. Since quoted text is already blank,
    // '--' inside a string does no harm, but an unquoted 1--1 is refused too.
    if (upper.find("--") != std::string::npos || upper.find("/*") != std::string::npos)
        return false;
    // Words, each with whether "(" follows it.
    std::vector<std::pair<std::string, bool>> tokens;
    std::string token;
    auto isWordByte = [](char c) {
        // Bytes from 0x80 up count as part of a word, so a name with non-ASCII letters stays in
        // one piece and no keyword is cut out of its middle.
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    // Runs one step past the end with a virtual space, so a word that ends the statement is stored
    // as well.
    for (std::size_t i = 0; i <= upper.size(); ++i) {
        const char c = i < upper.size() ? upper[i] : ' ';
        if (isWordByte(c)) {
            token += c;
            continue;
        }
        if (token.empty())
            continue;
        // Blanks before the parenthesis are skipped, so "COUNT (*)" counts as a call just like
        // "COUNT(*)".
        const std::size_t next = upper.find_first_not_of(" \t\r\n", i);
        tokens.emplace_back(std::move(token), next != std::string::npos && upper[next] == '(');
        // A moved-from string has an unspecified value, so it must be emptied before the next word
        // is gathered.
        token.clear();
    }
    if (tokens.empty())
        return false;
    const std::string& first = tokens.front().first;
    // The first word alone does not settle it: WITH can lead into a DELETE and EXPLAIN can precede
    // one, so the loop below looks at every word.
    if (first != "SELECT" && first != "WITH" && first != "EXPLAIN" && first != "VALUES")
        return false;
    for (const auto& [word, called] : tokens) {
        if (called && !mayCall(word))
            return false;
        // Compared with whole words, so a column named updated_at passes while an unquoted one
        // named update is refused. The word list also rules out the REPLACE function.
        for (const char* writer : {"INSERT", "UPDATE", "DELETE",  "DROP",     "ALTER",   "CREATE", "REPLACE", "ATTACH",
                                   "DETACH", "VACUUM", "REINDEX", "TRUNCATE", "GRANT",   "REVOKE", "MERGE",   "UPSERT",
                                   "COPY",   "PRAGMA", "CALL",    "EXEC",     "EXECUTE", "LOAD",   "INTO"})
            if (word == writer)
                return false;
    }
    return true;
}

// A value from outside that would be read as an option of the tool.
bool looksLikeOption(const std::optional<std::string>& value)
{
    // Values have been trimmed before they get here, so leading blanks cannot hide the dash. A
    // negative number such as "-5" is refused as well.
    return value && !value->empty() && value->front() == '-';
}

// Argument order is the priority: either(P, N) prefers the payload, either(N, P) the name.
std::optional<std::string> either(const std::optional<std::string>& first, const std::optional<std::string>& second)
{
    return first ? first : second;
}

} // namespace

// Gives a readable label for the way a command's arguments are formed. Several families share a
// label, so it cannot be mapped back to one Family. The views refer to string literals and stay
// valid.
std::string_view TanuSuiteCLIBridge::commandLineFamily(TanuSuiteCommandKind kind)
{
    const CLIForm* form = formOf(kind);
    if (!form)
        return {};
    switch (form->family) {
    case Family::fixedList:
        return "fixed list";
    case Family::toggle:
        return "toggle";
    case Family::requiredPayload:
        return "required payload";
    case Family::payloadElseName:
        return "payload else name";
    case Family::nameElsePayload:
    case Family::nameAndPayload:
        return "name else payload";
    case Family::optionalPayloadElseName:
    case Family::optionalNameElsePayload:
        return "optional value";
    case Family::valueElseRunAll:
    case Family::saveOrClipboard:
    case Family::exportWithOptionalOut:
        return "value or fixed form";
    case Family::valueWithDefault:
        return "value with default";
    case Family::pathAndSQL:
        return "path and SQL";
    case Family::freezeProcess:
    case Family::killProcessTree:
        return "process id";
    }
    return {};
}

// Works on the envelope alone and starts nothing. The result is empty when the kind has no form, a
// needed value is missing, a value reads as an option, or SQL is neither confirmed nor read-only.
std::optional<TanuSuiteCLIInvocation> TanuSuiteCLIBridge::invocation(const TanuSuiteCommandEnvelope& envelope)
{
    const CLIForm* form = formOf(envelope.kind);
    if (!form)
        return std::nullopt;
    // From here on P and N are either absent or non-empty trimmed text.
    const auto P = cleaned(envelope.payload);
    const auto N = cleaned(envelope.targetName);
    const auto PID = envelope.targetPID;
    std::vector<std::string> args;
    auto add = [&](const std::string& word) { args.push_back(word); };
    auto addWords = [&](std::string_view text) {
        for (auto& word : words(text))
            args.push_back(std::move(word));
    };
    // Free values: refused when they would read as an option.
    bool refused = false;
    // Every value from the envelope that is passed on as free text goes through here, while fixed
    // words and options use add(). An absent value adds nothing, which gives the optional families
    // their bare form, such as "connect --json".
    auto operand = [&](const std::optional<std::string>& value) {
        if (looksLikeOption(value))
            refused = true;
        else if (value)
            args.push_back(*value);
    };
    const std::string verb = form->words;

    switch (form->family) {
    case Family::fixedList:
        addWords(form->words);
        break;
    case Family::toggle:
        add(verb);
        add(normalizeToggleAction(P));
        add("--json");
        break;
    case Family::requiredPayload:
        if (!P)
            return std::nullopt;
        add(verb);
        operand(P);
        if (form->json)
            add("--json");
        break;
    case Family::payloadElseName:
        if (!P && !N)
            return std::nullopt;
        add(verb);
        // With P "/tmp/x", cleanCleanFolder becomes: clean /tmp/x --dry-run --json. A target name
        // given as well is ignored.
        operand(either(P, N));
        addWords(form->options);
        add("--json");
        break;
    case Family::nameElsePayload:
        if (!P && !N)
            return std::nullopt;
        add(verb);
        operand(either(N, P));
        addWords(form->options);
        if (form->json)
            add("--json");
        break;
    case Family::nameAndPayload:
        if (!P && !N)
            return std::nullopt;
        add(verb);
        // N "dev" and P "before" give "snapshot dev before"; with one of them alone, that value is
        // the sole operand.
        if (N && P) {
            operand(N);
            operand(P);
        } else {
            operand(either(N, P));
        }
        break;
    case Family::optionalPayloadElseName:
        add(verb);
        operand(either(P, N));
        add("--json");
        break;
    case Family::optionalNameElsePayload:
        add(verb);
        operand(either(N, P));
        add("--json");
        break;
    case Family::valueElseRunAll:
        add(verb);
        if (auto value = either(P, N))
            operand(value);
        else
            add("--all");
        break;
    case Family::saveOrClipboard:
        add(verb);
        if (P) {
            operand(P);
            add("--json");
            // The title is added only next to a payload; when saving from the clipboard, a target
            // name is not used.
            if (N) {
                add("--title");
                operand(N);
            }
        } else {
            add("--clipboard");
            add("--json");
        }
        break;
    case Family::exportWithOptionalOut:
        add(verb);
        add("--json");
        if (P) {
            add("--out");
            operand(P);
        }
        break;
    case Family::valueWithDefault:
        add(verb);
        if (P)
            operand(P);
        else
            add(form->options);
        if (form->json)
            add("--json");
        break;
    case Family::pathAndSQL: {
        auto parts = parsePathAndSQL(P, N);
        if (!parts)
            return std::nullopt;
        // The check comes before any argument is built. SQL that is not read-only gets through
        // only with "confirmed": true in the JSON payload.
        if (!parts->confirmed && !isReadOnlySQL(parts->sql))
            return std::nullopt;
        add(verb);
        operand(parts->path);
        operand(parts->sql);
        add("--json");
        break;
    }
    case Family::freezeProcess:
        // Process 1 is the init process on Unix, and 0 or a negative number does not name a single
        // process, so all of these are turned down.
        if (!PID || *PID <= 1)
            return std::nullopt;
        add(verb);
        add(std::to_string(*PID));
        add("--json");
        if (N) {
            add("--name");
            operand(N);
        }
        break;
    case Family::killProcessTree:
        // A usable process id outranks the texts. With PID 1 and the name "demo" the id is passed
        // over and the call becomes: kill-tree demo --json.
        if (PID && *PID >= 2) {
            add(verb);
            add(std::to_string(*PID));
            add("--json");
        } else {
            if (!P && !N)
                return std::nullopt;
            add(verb);
            operand(either(N, P));
            add("--json");
        }
        break;
    }
    // Tested once after the switch, so one refused value drops the whole command. A link saved
    // with the title "-draft" is not saved without its title; there is no invocation at all.
    if (refused)
        return std::nullopt;
    // The application comes from the command kind, not from the target name.
    return TanuSuiteCLIInvocation{envelope.kind.targetApp(), std::move(args)};
}

// An empty result means that nothing was started, either because the command has no command line
// or because the tool was not found, so a caller can still choose another route. A tool that ran
// and failed gives a result with succeeded false.
std::optional<TanuSuiteCommandResult>
TanuSuiteCLIBridge::runCLI(const TanuSuiteCommandEnvelope& envelope,
                           const std::vector<std::filesystem::path>& extraSearchDirectories, double timeoutSeconds)
{
    auto call = invocation(envelope);
    if (!call)
        return std::nullopt;
    auto tool = call->targetApp.cliExecutableURL(extraSearchDirectories);
    if (!tool)
        return std::nullopt;
    return runExecutable(*tool, call->arguments, timeoutSeconds);
}

// Passes the caller's arguments on unchanged; the option and SQL checks belong to invocation().
// Unlike runCLI, it reports a missing tool as a failed result.
TanuSuiteCommandResult TanuSuiteCLIBridge::runRawCLI(TanuSuiteApp app, const std::vector<std::string>& arguments,
                                                     const std::vector<std::filesystem::path>& extraSearchDirectories,
                                                     double timeoutSeconds)
{
    auto tool = app.cliExecutableURL(extraSearchDirectories);
    if (!tool) {
        const std::string raw(app.rawValue());
        // 127 is the code by which shells report a command that was not found.
        return TanuSuiteCommandResult{false,
                                      127,
                                      "",
                                      raw + " CLI binary not found.",
                                      TanuSuiteCommandTransport::unavailable(),
                                      tanuText(raw + " CLI is not installed.", raw + " CLI aracı kurulu değil.")};
    }
    return runExecutable(*tool, arguments, timeoutSeconds);
}

// Blocks until the child has ended and reports failures as a result with exit code -1. A timeout
// takes that same path: the watchdog cancels the token, and run() throws if that request is what
// ended the child.
TanuSuiteCommandResult TanuSuiteCLIBridge::runExecutable(const std::filesystem::path& executable,
                                                         const std::vector<std::string>& arguments,
                                                         double timeoutSeconds)
{
    const std::string binaryName = executable.filename().string();
    TanuProcessCancellation token;
    // The watchdog: at least one second, at most a day (an infinite or
    // enormous limit would not fit the clock).
    double seconds = std::isnan(timeoutSeconds) ? 1.0 : std::clamp(timeoutSeconds, 1.0, 86400.0);
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // wait_for returns false when the time is up and finished is still false. The predicate
        // also covers a spurious wake-up and a child that ended before the wait began.
        if (!wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished; }))
            token.cancel();
    });
    // The thread uses the token, mutex and flag of this stack frame by reference, so it must be
    // joined before they go away. Destroying a thread that is still joinable would also end the
    // program.
    auto stopWatchdog = [&] {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so the change cannot slip in between the watchdog's test of the
            // flag and its going to sleep, which would lose the wake-up.
            finished = true;
        }
        wake.notify_all();
        watchdog.join();
    };
    try {
        // Full capture is needed because extractSummary parses standard output as one JSON text;
        // the last 32768 bytes of a longer one would lack its beginning.
        auto run = TanuProcessRunner::run(executable, arguments, std::nullopt, std::nullopt, true, &token);
        stopWatchdog();
        TanuSuiteCommandResult result;
        result.stdoutText = unicode::trimmed(run.stdoutString());
        result.stderrText = unicode::trimmed(run.stderrString());
        result.exitCode = run.exitCode;
        result.succeeded = run.exitCode == 0;
        result.transport = TanuSuiteCommandTransport::cli(binaryName);
        // Gets the trimmed texts, so blank lines around the output play no part in the choice of
        // the summary.
        result.summary = extractSummary(result.stdoutText, result.stderrText, binaryName, result.exitCode);
        return result;
    } catch (const TanuProcessError& error) {
        stopWatchdog();
        const std::string text = error.localizedDescription();
        // -1 stands for a run without an exit status of its own. The message fills both the error
        // text and the summary.
        return TanuSuiteCommandResult{false, -1, "", text, TanuSuiteCommandTransport::cli(binaryName), text};
    } catch (const std::exception& error) {
        stopWatchdog();
        const std::string text = error.what();
        return TanuSuiteCommandResult{false, -1, "", text, TanuSuiteCommandTransport::cli(binaryName), text};
    }
}

namespace {

// Lines split at LF, CR, CR LF, VT, FF, NEL, LS and PS.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::u32string current;
    for (char32_t c : unicode::toUtf32(text)) {
        if (c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029) {
            // Empty lines are dropped, so the empty piece between CR and LF vanishes and the pair
            // acts as one break.
            if (!current.empty())
                result.push_back(unicode::fromUtf32(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Keeps a last line that has no line break after it.
    if (!current.empty())
        result.push_back(unicode::fromUtf32(current));
    return result;
}

} // namespace

// Looks for a message in the JSON on standard output, then for the first line that is not blank,
// and finally falls back to a fixed sentence, so there is text to show even for a silent tool.
std::string TanuSuiteCLIBridge::extractSummary(const std::string& stdoutText, const std::string& stderrText,
                                               const std::string& binaryName, int exitCode)
{
    try {
        auto json = platform::Json::parse(stdoutText);
        if (json.isObject()) {
            // The order is the priority, and an empty string counts as missing. An object with
            // none of the three, such as {"ok":true}, falls through, and its first line becomes
            // the summary.
            for (const char* key : {"summary", "message", "error"})
                if (const std::string* text = json.stringMember(key); text && !text->empty())
                    return *text;
        } else if (json.isArray()) {
            // An array of three elements printed by tanudl gives "tanudl: 3 item(s)".
            return fmt::format("{}: {} item(s)", binaryName, json.size());
        }
    } catch (const platform::JsonError&) {
    }
    // Standard error is preferred only for a failed run that wrote to it. With exit code 2 and the
    // error text "bad path" the summary is "bad path"; with exit code 0 the same text is passed
    // over as a mere warning.
    const std::string& source = exitCode != 0 && !stderrText.empty() ? stderrText : stdoutText;
    for (const auto& line : lines(source))
        if (!unicode::trimmed(line, unicode::TrimSet::whitespace).empty())
            return unicode::trimmed(line);
    // Reached when the chosen text has no visible line, for example "tanuvm-cli exited with code
    // 3.".
    if (exitCode != 0)
        return fmt::format("{} exited with code {}.", binaryName, exitCode);
    return binaryName + " completed.";
}

// For RodaZAZ this is "com.tanuforge.suite.datachanged.rodazaz". Listeners should take the name
// from here, so that both sides agree on its spelling.
std::string TanuSuiteCLIBridge::dataChangedNotificationName(TanuSuiteApp app)
{
    return "com.tanuforge.suite.datachanged." + app.lowercasedRawValue();
}

// Announces on the session bus that the data of the given application has changed; the signal
// carries just the name, so a receiver has to read the new data itself.
void TanuSuiteCLIBridge::postDataChanged(TanuSuiteApp app)
{
    platform::SessionBus::post(dataChangedNotificationName(app));
}

} // namespace tanu::kit
