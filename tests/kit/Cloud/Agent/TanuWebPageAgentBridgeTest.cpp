/*
 * Exercises the scripts that let an agent read and operate a web page, by running them in headless
 * Chromium against one HTML page and checking the JSON they return. A snapshot numbers the visible
 * elements as @e1, @e2 and so on, and later click, fill and inspect scripts resolve those refs in
 * the same page. The scripts of a test therefore depend on their order, and each result is read by
 * the position of its script. The remaining tests need no browser: they check the constants put
 * into the scripts, the compact text form and the gate for risky actions.
 */
#include "kit/Cloud/Agent/TanuWebPageAgentBridge.h"

#include "HeadlessBrowser.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::test::runInChromium;
using B = TanuWebPageAgentBridge;

namespace {

// Buttons, a password field with a value, hidden and one-pixel elements, an
// open shadow root, a contenteditable, a textarea and a scroll container.
const char* page = R"HTML(
<main>
  <h1>Inbox</h1>
  <p>Hello   there,
     agent.</p>
  <button id="send" onclick="document.body.dataset.clicked = (Number(document.body.dataset.clicked || 0) + 1)">Send message</button>
  <button aria-label="Delete draft" disabled>🗑</button>
  <a href="https://example.org/docs" title="Documentation">Docs</a>
  <input id="user" type="text" placeholder="User name" value="  ada   lovelace ">
  <input id="pw" type="password" value="hunter2">
  <input id="empty-pw" type="password">
  <div data-testid="only-testid" role="button" style="width:40px;height:20px"></div>
  <button style="display:none">Hidden</button>
  <button style="visibility:hidden">Invisible</button>
  <button style="opacity:0">Transparent</button>
  <button style="width:1px;height:1px;padding:0;border:0;overflow:hidden">Tiny</button>
  <div id="host"></div>
  <div id="editor" contenteditable="true" style="min-height:20px">old text</div>
  <textarea id="notes">first</textarea>
  <div id="list" style="height:100px;overflow:auto" role="main"><div style="height:1000px">long list</div></div>
  <span>Archive all</span><span>Archive</span>
</main>
<script>
  var shadow = document.getElementById('host').attachShadow({ mode: 'open' });
  shadow.innerHTML = '<button>Inside shadow</button>';
  document.getElementById('notes').addEventListener('input', function () { document.body.dataset.notesInput = 'yes'; });
</script>
)HTML";

Json parse(const std::string& text)
{
    return Json::parse(text);
}

// Expects the key to be present and to hold an array of texts.
std::vector<std::string> linesOf(const Json& result, const char* key)
{
    std::vector<std::string> lines;
    for (const auto& line : result.find(key)->asArray())
        lines.push_back(line.asString());
    return lines;
}

} // namespace

TEST(TanuWebPageAgentBridgeTest, SnapshotListsVisibleElementsAndDiffsAgainstTheLastOne)
{
    // All six scripts run in one page, which keeps the last snapshot between them. The second
    // finds nothing new, the third alters the page, and the fourth reports that alteration against
    // the second.
    auto results = runInChromium(page, {
                                           B::snapshotScript(50, 4000, "all", false),
                                           B::snapshotScript(50, 4000, "all", true),
                                           "document.getElementById('send').textContent = 'Send now'; "
                                           "var p = document.createElement('p'); p.textContent = 'A new line'; "
                                           "document.querySelector('main').appendChild(p); 'changed'",
                                           B::snapshotScript(50, 4000, "all", true),
                                           B::snapshotScript(10, 400, "buttons", false),
                                           B::snapshotScript(50, 4000, "FORMS", false),
                                       });
    // The count is asserted because the lines below index into the results.
    ASSERT_EQ(results.size(), 6u);
    auto full = parse(results[0]);
    EXPECT_EQ(*full.find("isDiff"), Json(false));
    EXPECT_EQ(*full.stringMember("title"), "Agent test page");
    // The label comes from aria-label or title before the visible text: "Delete draft" replaces
    // the symbol and "Documentation" replaces "Docs". Placeholder and data-testid serve where
    // there is no text. Values have their spaces collapsed, and a filled password shows four dots
    // whatever its length, while an empty one shows no val at all. The hidden, invisible,
    // transparent and one-pixel buttons get no ref. The shadow root's button comes last although
    // its host stands before the editor.
    const std::vector<std::string> expected = {
        "@e1 [button] \"Send message\"",
        "@e2 [button] \"Delete draft\" (disabled)",
        "@e3 [a] \"Documentation\"",
        "@e4 [input:text] \"User name\" val=\"ada lovelace\"",
        "@e5 [input:password] val=\"••••\"",
        "@e6 [input:password]",
        "@e7 [button] \"only-testid\"",
        "@e8 [textbox] \"old text\"",
        "@e9 [textarea] \"first\" val=\"first\"",
        "@e10 [button] \"Inside shadow\"",
    };
    auto elements = linesOf(full, "elements");
    EXPECT_EQ(elements, expected);
    EXPECT_EQ(full.find("nodeCount")->asInt(), 10);
    // The page text of <main>, lines collapsed.
    EXPECT_NE(full.stringMember("text")->find("Inbox\nHello there, agent.\nSend message"), std::string::npos)
        << *full.stringMember("text");

    // A diff without changes still carries the title and url, from which the compact form builds
    // its heading.
    auto unchanged = parse(results[1]);
    EXPECT_EQ(*unchanged.find("isDiff"), Json(true));
    EXPECT_EQ(*unchanged.find("unchanged"), Json(true));
    EXPECT_EQ(B::formatCompactSnapshot(results[1]), "PAGE (DIFF · UNCHANGED): Agent test page | " +
                                                        *unchanged.stringMember("url") +
                                                        "\nNo changes since previous snapshot.");

    auto changed = parse(results[3]);
    EXPECT_EQ(*changed.find("unchanged"), Json(false));
    // Elements are compared by their whole line, so a new label on the same button counts as one
    // line added and one removed, even though its ref is still @e1.
    EXPECT_EQ(linesOf(changed, "addedElements"), std::vector<std::string>{"@e1 [button] \"Send now\""});
    EXPECT_EQ(changed.find("removedCount")->asInt(), 1);
    EXPECT_NE(changed.stringMember("addedText")->find("A new line"), std::string::npos);
    auto compact = B::formatCompactSnapshot(results[3]);
    EXPECT_EQ(compact.rfind("PAGE (DIFF): Agent test page | ", 0), 0u) << compact;
    // The total counts the refs now on the page, while the pair after it counts the changed lines.
    EXPECT_NE(compact.find("[total refs: 10, +1/-1]\nNEW REFS (1):\n@e1 [button] \"Send now\"\nNEW CONTENT:\n"),
              std::string::npos)
        << compact;

    // A filtered snapshot numbers its own matches from 1, so the div that was @e7 becomes @e3.
    // Refs from an earlier snapshot must not be reused after it.
    auto buttons = parse(results[4]);
    EXPECT_EQ(linesOf(buttons, "elements"),
              (std::vector<std::string>{"@e1 [button] \"Send now\"", "@e2 [button] \"Delete draft\" (disabled)",
                                        "@e3 [button] \"only-testid\"", "@e4 [button] \"Inside shadow\""}));
    // A mode in capitals is no known mode: everything is listed.
    EXPECT_EQ(parse(results[5]).find("nodeCount")->asInt(), 10);
}

TEST(TanuWebPageAgentBridgeTest, TargetsClicksFillsKeysAndScrolling)
{
    // The opening snapshot hands out the refs used further down, such as @e7 for the div and @e9
    // for the textarea. Plain expressions between the bridge scripts read the page's own state, so
    // a script's claim of success is checked against its effect.
    auto results = runInChromium(
        page,
        {
            B::snapshotScript(50, 4000, "all", false),
            B::inspectTargetScript("@1"),
            B::clickScript("@e1", std::nullopt),
            "document.body.dataset.clicked + ' ' + document.getElementById('__tanuAgentHighlightRing').textContent",
            B::clickScript("text=archive", "Archive it"),
            B::inspectTargetScript("text=ARCHIVE"),
            B::fillScript("#user", "Grace", std::nullopt),
            "document.getElementById('user').value",
            B::fillScript("@e9", "second", "Note"),
            "document.getElementById('notes').value + ' ' + document.body.dataset.notesInput",
            B::fillScript("#editor", "new text", std::nullopt),
            "document.getElementById('editor').textContent",
            B::fillScript("#missing", "x", std::nullopt),
            B::fillScript("@e7", "x", std::nullopt),
            B::fillScript("", "into the composer", std::nullopt),
            "document.getElementById('notes').value",
            "document.getElementById('send').remove(); 'removed'",
            B::inspectTargetScript("@e1"),
            B::clickScript("button[", std::nullopt),
            B::pressKeyScript("Enter"),
            B::scrollScript("BOTTOM", 10),
            B::scrollScript("up", 10),
            B::extractTextScript(10),
            "var p = document.createElement('p'); p.textContent = 'x'.repeat(600) + 'END'; "
            "document.querySelector('main').appendChild(p); 'long'",
            B::extractTextScript(10),
        });
    ASSERT_EQ(results.size(), 25u);
    // The short form @1 finds the same element as @e1.
    EXPECT_EQ(parse(results[1]), parse(R"({"ok":true,"found":true,"tag":"button","label":"Send message"})"));
    EXPECT_EQ(parse(results[2]), parse(R"({"ok":true,"clicked":"Send message"})"));
    // The leading 1 is the page's click counter, which shows that the handler ran exactly once.
    // The rest is the text of the highlight ring, which names the clicked element.
    EXPECT_EQ(results[3], "1 AI · Send message");
    // The element whose whole text is the needle wins over one that contains it.
    EXPECT_EQ(parse(results[4]), parse(R"({"ok":true,"clicked":"Archive"})"));
    // The needle is matched without regard to case, and "Archive" is chosen although "Archive all"
    // comes first in the page. Neither span has a ref, so text= also reaches elements that the
    // snapshot leaves out.
    EXPECT_EQ(*parse(results[5]).stringMember("label"), "Archive");
    // The length is that of the new text, 5 for "Grace", so the old value was replaced and not
    // added to.
    EXPECT_EQ(parse(results[6]), parse(R"({"ok":true,"mode":"input","length":5})"));
    EXPECT_EQ(results[7], "Grace");
    EXPECT_EQ(parse(results[8]), parse(R"({"ok":true,"mode":"textarea","length":6})"));
    // The word "yes" is set by the page's input listener, so filling has to dispatch the event as
    // well as set the value; a page that tracks its fields through events would otherwise miss the
    // change.
    EXPECT_EQ(results[9], "second yes");
    EXPECT_EQ(parse(results[10]), parse(R"({"ok":true,"mode":"contenteditable","length":8})"));
    EXPECT_EQ(results[11], "new text");
    // A target that is not there is an error, never the first input of the page.
    EXPECT_EQ(parse(results[12]), parse(R"({"ok":false,"error":"Input element not found: #missing"})"));
    // @e7 is a div with the role of a button, so the ref resolves but the element cannot take
    // text.
    EXPECT_EQ(parse(results[13]), parse(R"J({"ok":false,"error":"Target is not an editable field (div)"})J"));
    // With an empty target the script picks a field itself. Here it is the textarea, although the
    // user name field and the editor stand earlier in the page.
    EXPECT_EQ(*parse(results[14]).stringMember("mode"), "textarea");
    EXPECT_EQ(results[15], "into the composer");
    // Once its element has left the page a ref resolves to nothing; it does not slide on to the
    // next button.
    EXPECT_EQ(parse(results[17]), parse(R"({"ok":false,"found":false,"label":""})"));
    // The selector is not valid CSS, and the script has to turn the browser's exception into an
    // ordinary "not found" answer.
    EXPECT_EQ(parse(results[18]), parse(R"({"ok":false,"error":"Target not found: button["})"));
    EXPECT_EQ(parse(results[19]), parse(R"({"ok":true,"key":"Enter"})"));
    EXPECT_EQ(parse(results[20]), parse(R"({"ok":true,"direction":"bottom","progressPercent":100})"));
    // The list shows 100 pixels of 1000, so it can scroll by 900. The requested step of 10 is
    // raised to 80, and 820 of 900 is 91.1 percent, reported as 91.
    auto up = parse(results[21]);
    EXPECT_EQ(*up.stringMember("direction"), "up");
    EXPECT_EQ(up.find("progressPercent")->asInt(), 91); // 80 of 900 pixels back up
    // The limit of 10 is raised to 500 characters. The page's text is still shorter than that
    // here, so it comes back from its very beginning.
    auto text = parse(results[22]);
    // <main>'s text, collapsed lines (the last 500 characters at most).
    EXPECT_EQ(text.stringMember("text")->rfind("Inbox\nHello there, agent.\n", 0), 0u) << *text.stringMember("text");
    EXPECT_NE(text.stringMember("text")->find("long list"), std::string::npos);
    // The added paragraph has 603 characters. Keeping the last 500 leaves 497 of the x's and the
    // END marker, so the newest text survives the cut.
    auto newest = *parse(results[24]).stringMember("text");
    EXPECT_EQ(newest, std::string(497, 'x') + "END");
}

TEST(TanuWebPageAgentBridgeTest, ScriptConstants)
{
    // Limits below the minimum are raised: 5 nodes become 10, and 100 characters become 400.
    auto snapshot = B::snapshotScript(5, 100, "forms", true);
    EXPECT_NE(snapshot.find("var MAX_NODES = 10;"), std::string::npos);
    EXPECT_NE(snapshot.find("var MAX_TEXT = 400;"), std::string::npos);
    EXPECT_NE(snapshot.find("var MODE = \"forms\";"), std::string::npos);
    EXPECT_NE(snapshot.find("var DIFF = true;"), std::string::npos);
    // The upper bound works the same way, with 500 nodes cut to 200.
    EXPECT_NE(B::snapshotScript(500, 99999, "x", false).find("var MAX_NODES = 200;"), std::string::npos);
    // Without a badge, filling falls back to "Draft", while clicking leaves the badge empty.
    EXPECT_NE(B::fillScript("@e1", "v", std::nullopt).find("var BADGE = \"Draft\";"), std::string::npos);
    EXPECT_NE(B::clickScript("@e1", std::nullopt).find("var BADGE = \"\";"), std::string::npos);
    // The direction is put in lower case before it enters the script, and the step has a minimum
    // of 80 pixels.
    EXPECT_NE(B::scrollScript("UP", 10).find("var DIR = \"up\";\n  var PX = 80;"), std::string::npos);
    // Quotes and line breaks must be escaped, because the literal is placed inside script source,
    // where a raw one would end or break the string.
    EXPECT_EQ(B::jsonStringLiteral("a\"b\nc"), "\"a\\\"b\\nc\"");
    EXPECT_EQ(B::jsonStringLiteral(""), "\"\"");
    // Text that is not a JSON object is handed back unchanged, so a script's plain message still
    // reaches the reader.
    EXPECT_EQ(B::formatCompactSnapshot("not json"), "not json");
    EXPECT_EQ(B::formatCompactSnapshot("[1]"), "[1]");
    // A full snapshot has no DIFF mark and no totals line, and an empty title is shown as
    // "(untitled)".
    EXPECT_EQ(
        B::formatCompactSnapshot(R"({"isDiff":false,"title":"","url":"u","elements":["@e1 [a] \"x\""],"text":"t"})"),
        "PAGE: (untitled) | u\nREFS (1):\n@e1 [a] \"x\"\nCONTENT:\nt");
}

TEST(TanuWebPageAgentBridgeTest, RiskyActionGate)
{
    // One action as the gate sees it: the target as given, an optional label, and an optional
    // description of the element that the target resolved to.
    struct Row {
        const char* target;
        std::optional<std::string> label;
        std::optional<std::string> resolved;
        bool risky;
    };
    // Any of the three texts can make an action risky. Words count whole: "Send" is risky but
    // "Resend" is not, "SİL" is but "Silinmiş" is not, and "Öde" is but "Ödeme" is not.
    // Punctuation separates words, so "message-send" and "[name=delete]" are caught too.
    for (const auto& row : std::vector<Row>{
             {"@e4", "Send the reply now", std::nullopt, true},
             {"@e4", "Resend code", std::nullopt, false},
             {"@e4", std::nullopt, "<button aria-label=\"send\">", true},
             {"", std::nullopt, std::nullopt, false},
             {"@e1", "Sipariş ver", std::nullopt, true},
             {"@e1", "CONFIRM PAYMENT", std::nullopt, true},
             {"@e1", "Open settings", std::nullopt, false},
             {"text=Buy", std::nullopt, std::nullopt, true},
             {"button[name=delete]", std::nullopt, std::nullopt, true},
             {"@e2", "Ödeme yöntemini göster", std::nullopt, false},
             // Capitalised Turkish words: İ, ı and the diacritics fold.
             {"@e3", "SİL", std::nullopt, true},
             {"@e3", "ŞİKAYET ET", std::nullopt, true},
             {"@e3", "SİPARİŞ", std::nullopt, true},
             {"@e3", "YANITLA", std::nullopt, true},
             {"@e3", "Onayla ve Öde", std::nullopt, true},
             {"@e3", "GÖNDER", std::nullopt, true},
             {"@e3", "KALDIR", std::nullopt, true},
             {"@e3", "Silinmiş öğeler", std::nullopt, false},
             {"@e3", std::nullopt, "<div class=\"message-send\">", true},
         })
        EXPECT_EQ(B::isRiskyAction(row.target, row.label, row.resolved), row.risky)
            << row.target << " " << row.label.value_or("") << " " << row.resolved.value_or("");
}
