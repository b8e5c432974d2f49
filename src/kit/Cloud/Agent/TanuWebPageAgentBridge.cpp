/*
 * Builds the JavaScript that lets an agent read and operate a web page, and works on what goes in
 * and comes out of it. Each script is one expression made of the call's constants, the shared
 * helpers and a body, and it evaluates to JSON text. The scripts share state through the page's
 * window: a snapshot stores its numbered element references there, and the inspect, click and fill
 * scripts look them up, so a snapshot must have run in the same page before such a reference
 * works. Snapshot JSON can then be condensed to plain lines for the model, and a separate word
 * check tells whether an action looks consequential.
 */
#include "kit/Cloud/Agent/TanuWebPageAgentBridge.h"

#include "platform/json/Json.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace tanu::kit {

using platform::Json;
namespace unicode = platform::unicode;

namespace {

// Helpers every script carries: collapsing, cutting, the target lookup and
// the highlight ring.
constexpr const char* common = R"JS(
  function collapse(s) { return String(s == null ? '' : s).replace(/\s+/g, ' ').trim(); }
  function cut(s, n) { return s.length > n ? s.slice(0, n) + '\u2026' : s; }
  function lookup(target) {
    var t = String(target);
    if (/^@\d+$/.test(t)) t = '@e' + t.slice(1);
    var map = window.__tanuRefMap;
    if (t.charAt(0) === '@' && map && Object.prototype.hasOwnProperty.call(map, t)) {
      var el = map[t];
      return el && el.isConnected ? el : null;
    }
    if (t.slice(0, 5).toLowerCase() === 'text=') {
      var needle = t.slice(5).trim().toLowerCase();
      var all = document.querySelectorAll('a, button, [role="button"], [role="listitem"], [role="row"], span, div');
      var best = null;
      for (var i = 0; i < all.length; i++) {
        var c = all[i];
        var text = collapse(c.innerText || c.getAttribute('aria-label') || '').toLowerCase();
        if (!text) continue;
        if (text === needle) return c;
        if (text.indexOf(needle) !== -1 && (!best || text.length < String(best.innerText || '').length)) best = c;
      }
      return best;
    }
    try { return document.querySelector(t); } catch (e) { return null; }
  }
  function ring(el, badge) {
    try {
      var r = el.getBoundingClientRect();
      if (r.width < 2 || r.height < 2) return;
      var old = document.getElementById('__tanuAgentHighlightRing');
      if (old) old.remove();
      var box = document.createElement('div');
      box.id = '__tanuAgentHighlightRing';
      box.style.cssText = 'position:fixed;left:' + Math.max(0, r.left - 3) + 'px;top:' + Math.max(0, r.top - 3) +
        'px;width:' + (r.width + 6) + 'px;height:' + (r.height + 6) + 'px;border:2px solid #38E8FF;' +
        'border-radius:8px;box-shadow:0 0 0 3px rgba(56,232,255,0.22), 0 4px 16px rgba(0,0,0,0.28);' +
        'pointer-events:none;z-index:2147483647;transition:opacity 0.35s ease-out';
      if (badge) {
        var pill = document.createElement('div');
        pill.textContent = 'AI \u00b7 ' + String(badge).slice(0, 36);
        pill.style.cssText = 'position:absolute;top:-22px;left:0;background:#071921;color:#38E8FF;' +
          'border:1px solid rgba(56,232,255,0.65);border-radius:999px;padding:2px 8px;' +
          'font:600 10px -apple-system,BlinkMacSystemFont,sans-serif;white-space:nowrap;' +
          'box-shadow:0 2px 8px rgba(0,0,0,0.35)';
        box.appendChild(pill);
      }
      (document.body || document.documentElement).appendChild(box);
      setTimeout(function () { box.style.opacity = '0'; }, 1250);
      setTimeout(function () { box.remove(); }, 1650);
    } catch (e) {}
  }
  function firstOf(selectors) {
    for (var i = 0; i < selectors.length; i++) {
      try { var el = document.querySelector(selectors[i]); if (el) return el; } catch (e) {}
    }
    return null;
  }
  function textLines(el) {
    var text = '';
    try { text = String(el ? (el.innerText || '') : ''); } catch (e) {}
    return text.split(/[\r\n]+/).map(collapse).filter(function (l) { return l.length > 0; });
  }
)JS";

// The list of roots grows while it is walked, so shadow roots nested in other shadow roots are
// reached too. References number the listed elements from @e1 and the map is replaced on each run,
// so an old reference may name another element afterwards. A filled password field shows four
// bullets, not its value. A diff is given only if the previous snapshot had the same URL. It
// compares whole lines including the reference, so a new first button turns "@e2" into "@e3" and
// the shifted line counts as both removed and added. Full text keeps its beginning, added text its
// end.
constexpr const char* snapshotBody = R"JS(
  var roots = [document];
  for (var r = 0; r < roots.length && roots.length < 40; r++) {
    try {
      var scan = roots[r].querySelectorAll('*');
      for (var s = 0; s < scan.length; s++) if (scan[s].shadowRoot) roots.push(scan[s].shadowRoot);
    } catch (e) {}
  }
  var selectors = {
    forms: 'input, textarea, select, [role="textbox"], [contenteditable="true"], button[type="submit"]',
    buttons: 'button, [role="button"], input[type="submit"], input[type="button"]',
    links: 'a[href]'
  };
  var selector = Object.prototype.hasOwnProperty.call(selectors, MODE) ? selectors[MODE] :
    'a[href], button, input, textarea, select, [role="button"], [role="textbox"], [role="listitem"], ' +
    '[role="row"], [contenteditable="true"], [tabindex="0"]';
  function visible(el) {
    var cs = window.getComputedStyle(el);
    if (!cs || cs.display === 'none' || cs.visibility === 'hidden' || parseFloat(cs.opacity) === 0) return false;
    var box = el.getBoundingClientRect();
    return box.width > 1 && box.height > 1;
  }
  var map = {};
  var seen = new Set();
  var elements = [];
  for (var ri = 0; ri < roots.length && elements.length < MAX_NODES; ri++) {
    var found;
    try { found = roots[ri].querySelectorAll(selector); } catch (e) { continue; }
    for (var i = 0; i < found.length && elements.length < MAX_NODES; i++) {
      var el = found[i];
      if (seen.has(el)) continue;
      seen.add(el);
      if (!visible(el)) continue;
      var tag = el.tagName.toLowerCase();
      var role = el.getAttribute('role');
      var label = cut(collapse(el.getAttribute('aria-label') || el.getAttribute('title') || ''), 80);
      if (!label) label = cut(collapse(el.innerText || el.textContent || ''), 90);
      if (!label) label = cut(collapse(el.getAttribute('placeholder') || ''), 60);
      if (!label) label = el.getAttribute('data-testid') || '';
      var value = '';
      if (tag === 'input' || tag === 'textarea' || tag === 'select') {
        if (tag === 'input' && String(el.type).toLowerCase() === 'password') value = el.value ? '\u2022\u2022\u2022\u2022' : '';
        else value = cut(collapse(el.value), 60);
      }
      var editable = el.isContentEditable;
      if (!label && tag !== 'input' && tag !== 'textarea' && !editable) continue;
      var kind = editable || role === 'textbox' ? 'textbox' : role === 'button' ? 'button' :
        tag === 'input' && el.getAttribute('type') ? 'input:' + el.getAttribute('type').toLowerCase() : tag;
      var ref = '@e' + (elements.length + 1);
      map[ref] = el;
      var line = ref + ' [' + kind + ']';
      if (label) line += ' "' + label + '"';
      if (value) line += ' val="' + value + '"';
      if (el.disabled === true || el.getAttribute('aria-disabled') === 'true') line += ' (disabled)';
      elements.push(line);
    }
  }
  window.__tanuRefMap = map;
  var lines = textLines(firstOf(['main', '[role="main"]', '#main']) || document.body);
  var text = lines.join('\n');
  if (text.length > MAX_TEXT) text = text.slice(0, MAX_TEXT) + '\n\u2026[truncated]';
  var url = String(location.href), title = String(document.title || '');
  var previous = window.__tanuLastSnapshot;
  window.__tanuLastSnapshot = { url: url, title: title, elements: elements, lines: lines };
  if (DIFF && previous && previous.url === url) {
    var before = new Set(previous.elements), now = new Set(elements), oldLines = new Set(previous.lines);
    var added = elements.filter(function (l) { return !before.has(l); });
    var removed = previous.elements.filter(function (l) { return !now.has(l); }).length;
    var newLines = lines.filter(function (l) { return !oldLines.has(l); });
    var addedText = newLines.join('\n');
    if (addedText.length > MAX_TEXT) addedText = addedText.slice(addedText.length - MAX_TEXT);
    return { ok: true, isDiff: true,
             unchanged: added.length === 0 && removed === 0 && newLines.length === 0 && title === previous.title,
             title: title, url: url, nodeCount: elements.length, addedElements: added, removedCount: removed,
             addedText: addedText };
  }
  return { ok: true, isDiff: false, title: title, url: url, nodeCount: elements.length, elements: elements, text: text };
)JS";

// The selectors are tried in the order listed, so an earlier one wins wherever it sits in the
// page. Overlong text loses its beginning, which keeps the latest lines of a conversation: with
// MAX at 500, a text of 1200 characters returns the last 500.
constexpr const char* extractBody = R"JS(
  var source = firstOf(['#main', 'main', '[role="main"]', '.messages-layout',
                        '[data-testid="conversation-panel-messages"]']) || document.body;
  var text = textLines(source).join('\n');
  if (text.length > MAX) text = text.slice(text.length - MAX);
  return { ok: true, title: String(document.title || ''), url: String(location.href), text: text };
)JS";

// Only reads, without focus, scrolling or highlight. The lookup takes "@e5" or "@5" for a snapshot
// reference, "text=Save" for an exact text match or else the shortest element containing it, and
// anything else as a CSS selector. A reference whose element has left the page, or an invalid
// selector, counts as not found.
constexpr const char* inspectBody = R"JS(
  var el = lookup(TARGET);
  if (!el) return { ok: false, found: false, label: '' };
  var parts = [el.getAttribute('aria-label'), el.getAttribute('title'), el.getAttribute('data-testid'),
               String(el.innerText || '').slice(0, 80)].filter(function (p) { return p; });
  return { ok: true, found: true, tag: el.tagName.toLowerCase(), label: parts.join(' ') };
)JS";

// The label and the highlight are taken before the click, because the page's handler may remove or
// rewrite the element. Scrolling is instant so that the ring is measured at the final position.
// Failures to scroll or focus are ignored. An empty badge falls back to the element's own label,
// then to "Click".
constexpr const char* clickBody = R"JS(
  var el = lookup(TARGET);
  if (!el) return { ok: false, error: 'Target not found: ' + TARGET };
  try { el.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' }); } catch (e) {}
  try { el.focus(); } catch (e) {}
  var label = collapse(el.getAttribute('aria-label') || el.innerText || el.tagName).slice(0, 80);
  ring(el, BADGE || label || 'Click');
  try { el.click(); } catch (e) { return { ok: false, error: String(e && e.message ? e.message : e) }; }
  return { ok: true, clicked: label };
)JS";

// A blank target picks the first match from a list of usual message boxes and text fields. Rich
// text is selected whole and replaced through the browser's editing command, so the page sees an
// ordinary edit; direct assignment with an input event is the fallback. For plain fields the
// prototype's value setter is used because frameworks such as React wrap the property on the
// element and would miss the change. The length is read back from the field: a number input given
// "abc" reports 0. Other elements, such as select, are refused.
constexpr const char* fillBody = R"JS(
  var el = null;
  if (String(TARGET).trim()) {
    el = lookup(TARGET);
  } else {
    el = firstOf(['footer [contenteditable="true"][role="textbox"]', '[data-testid="conversation-compose-box-input"]',
                  '#editable-message-text', '[role="textbox"][contenteditable="true"]', 'textarea',
                  'input[type="text"]', 'input[type="search"]']);
  }
  if (!el) return { ok: false, error: 'Input element not found: ' + TARGET };
  try { el.scrollIntoView({ block: 'center', behavior: 'instant' }); } catch (e) {}
  try { el.focus(); } catch (e) {}
  ring(el, BADGE || 'Draft');
  var tag = el.tagName.toLowerCase();
  if (el.isContentEditable) {
    try {
      var range = document.createRange();
      range.selectNodeContents(el);
      var selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      if (!document.execCommand('insertText', false, VALUE)) {
        el.textContent = VALUE;
        el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: VALUE }));
      }
    } catch (e) {
      el.textContent = VALUE;
      el.dispatchEvent(new Event('input', { bubbles: true }));
    }
    return { ok: true, mode: 'contenteditable', length: VALUE.length };
  }
  if (tag === 'input' || tag === 'textarea') {
    var proto = tag === 'textarea' ? window.HTMLTextAreaElement.prototype : window.HTMLInputElement.prototype;
    var setter = Object.getOwnPropertyDescriptor(proto, 'value');
    if (setter && setter.set) setter.set.call(el, VALUE); else el.value = VALUE;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
    return { ok: true, mode: tag, length: String(el.value).length };
  }
  return { ok: false, error: 'Target is not an editable field (' + tag + ')' };
)JS";

// The keys go to the focused element, so a click or fill that moves focus has to come first.
// Browsers do not perform default actions such as typing a character for scripted key events; only
// the page's own listeners react, and the result says just that the events were sent.
constexpr const char* pressKeyBody = R"JS(
  var el = document.activeElement || document.body;
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    el.dispatchEvent(new KeyboardEvent(type, { key: KEY, code: KEY, bubbles: true, cancelable: true }));
  });
  return { ok: true, key: KEY };
)JS";

// Any direction other than top, bottom or up scrolls down. Progress is the position over the
// scrollable range: height 3000 in a 1000 view leaves 2000, so position 500 gives 25. The minimum
// of 1 avoids dividing by zero when everything fits.
constexpr const char* scrollBody = R"JS(
  var box = firstOf(['[data-testid="conversation-panel-messages"]', '.MessageList', '[role="main"]', 'main']) ||
    document.scrollingElement || document.documentElement;
  if (!box) return { ok: false, error: 'No scrollable container' };
  if (DIR === 'top') box.scrollTop = 0;
  else if (DIR === 'bottom') box.scrollTop = box.scrollHeight;
  else if (DIR === 'up') box.scrollTop = box.scrollTop - PX;
  else box.scrollTop = box.scrollTop + PX;
  var range = Math.max(1, box.scrollHeight - box.clientHeight);
  var progress = Math.max(0, Math.min(100, Math.round(box.scrollTop / range * 100)));
  return { ok: true, direction: DIR, progressPercent: progress };
)JS";

// One function expression called at once, whose value is its result's JSON text.
std::string script(const std::string& constants, const char* body)
{
    // The constants come first in the outer function, where helpers and body can both see them.
    // The body gets a function of its own, so it may return early from any point and its result
    // still passes through JSON.stringify.
    return "(function () {\n" + constants + common + "  var result = (function () {" + body +
           "  })();\n  return JSON.stringify(result);\n})()";
}

// The literal is pasted in as code, so callers must pass a number, true or false, or the output of
// jsonStringLiteral, never raw text.
std::string constant(const char* name, const std::string& literal)
{
    return fmt::format("  var {} = {};\n", name, literal);
}

} // namespace

std::string TanuWebPageAgentBridge::jsonStringLiteral(const std::string& text)
{
    try {
        // Encodes a list of one string and strips the brackets: say "hi" becomes ["say \"hi\""],
        // and dropping the first and last character leaves the quoted literal. This escaping is
        // what keeps quotes and line breaks in the text from ending the string inside the script.
        std::string list = Json(Json::Array{Json(text)}).dump({.sortKeys = false, .escapeSlashes = false});
        if (list.size() <= 1)
            return "\"\"";
        return list.substr(1, list.size() - 2);
    } catch (const platform::JsonError&) {
        // Text that cannot be encoded becomes an empty literal, so the script around it still
        // parses.
        return "\"\"";
    }
}

std::string TanuWebPageAgentBridge::snapshotScript(int maxNodes, int maxTextChars, const std::string& mode, bool diff)
{
    // Limits are clamped, not refused: 500 nodes become 200 and 0 becomes 10. A mode other than
    // "forms", "buttons" or "links" selects the general list of interactive elements.
    return script(constant("MAX_NODES", std::to_string(std::clamp(maxNodes, 10, 200))) +
                      constant("MAX_TEXT", std::to_string(std::clamp(maxTextChars, 400, 16000))) +
                      constant("MODE", jsonStringLiteral(mode)) + constant("DIFF", diff ? "true" : "false"),
                  snapshotBody);
}

std::string TanuWebPageAgentBridge::extractTextScript(int maxChars)
{
    return script(constant("MAX", std::to_string(std::clamp(maxChars, 500, 20000))), extractBody);
}

std::string TanuWebPageAgentBridge::inspectTargetScript(const std::string& target)
{
    return script(constant("TARGET", jsonStringLiteral(target)), inspectBody);
}

std::string TanuWebPageAgentBridge::clickScript(const std::string& target, const std::optional<std::string>& label)
{
    // A missing label is passed as an empty string, which the script treats as false and replaces
    // with the element's own label.
    return script(constant("TARGET", jsonStringLiteral(target)) +
                      constant("BADGE", jsonStringLiteral(label.value_or(""))),
                  clickBody);
}

std::string TanuWebPageAgentBridge::fillScript(const std::string& target, const std::string& value,
                                               const std::optional<std::string>& label)
{
    // An absent label becomes "Draft" here, and an explicitly empty one becomes "Draft" in the
    // script.
    return script(constant("TARGET", jsonStringLiteral(target)) + constant("VALUE", jsonStringLiteral(value)) +
                      constant("BADGE", jsonStringLiteral(label.value_or("Draft"))),
                  fillBody);
}

std::string TanuWebPageAgentBridge::pressKeyScript(const std::string& key)
{
    return script(constant("KEY", jsonStringLiteral(key)), pressKeyBody);
}

std::string TanuWebPageAgentBridge::scrollScript(const std::string& direction, int amount)
{
    // The script compares directions exactly, so "Top" has to be lowercased first. A negative
    // amount is raised to 80, which leaves the sign of the movement to the direction alone; top
    // and bottom ignore the amount.
    return script(constant("DIR", jsonStringLiteral(unicode::lowercased(direction))) +
                      constant("PX", std::to_string(std::clamp(amount, 80, 3000))),
                  scrollBody);
}

// Input that is not a JSON object is returned unchanged, so a plain message from the caller still
// gets through. Missing members never fail: an object without title or elements still yields a
// "PAGE: (untitled)" line.
std::string TanuWebPageAgentBridge::formatCompactSnapshot(const std::string& json)
{
    Json object;
    try {
        object = Json::parse(json);
    } catch (const platform::JsonError&) {
        return json;
    }
    if (!object.isObject())
        return json;
    auto text = [&](const char* key) {
        const std::string* value = object.stringMember(key);
        return value ? *value : std::string();
    };
    auto list = [&](const char* key) {
        std::vector<std::string> lines;
        if (const Json* value = object.find(key); value && value->isArray())
            for (const auto& element : value->asArray())
                if (element.isString())
                    lines.push_back(element.asString());
        return lines;
    };
    auto integer = [&](const char* key) -> std::optional<long long> {
        const Json* value = object.find(key);
        if (value && value->isInteger())
            return value->asInt();
        // Accepts a whole number that was stored as a double, so 12.0 reads as 12, while 12.5
        // counts as absent.
        if (value && value->isNumber() && std::floor(value->asDouble()) == value->asDouble())
            return static_cast<long long>(value->asDouble());
        return std::nullopt;
    };
    std::string title = text("title");
    if (title.empty())
        title = "(untitled)";
    const std::string url = text("url");
    std::vector<std::string> out;
    const Json* isDiff = object.find("isDiff");
    // Anything but a true isDiff, including a missing one, takes the full layout below.
    if (isDiff && isDiff->isBool() && isDiff->asBool()) {
        const Json* unchanged = object.find("unchanged");
        if (unchanged && unchanged->isBool() && unchanged->asBool()) {
            out.push_back("PAGE (DIFF \u00b7 UNCHANGED): " + title + " | " + url);
            out.push_back("No changes since previous snapshot.");
        } else {
            auto added = list("addedElements");
            // Without a node count, the number of added lines stands in for it. With 42 nodes, 3
            // added and 1 removed the header ends in "[total refs: 42, +3/-1]".
            long long nodes = integer("nodeCount").value_or(static_cast<long long>(added.size()));
            long long removed = integer("removedCount").value_or(0);
            out.push_back(fmt::format("PAGE (DIFF): {} | {} [total refs: {}, +{}/-{}]", title, url, nodes, added.size(),
                                      removed));
            if (!added.empty()) {
                out.push_back(fmt::format("NEW REFS ({}):", added.size()));
                out.insert(out.end(), added.begin(), added.end());
            }
            if (auto addedText = text("addedText"); !addedText.empty()) {
                out.push_back("NEW CONTENT:");
                out.push_back(addedText);
            }
        }
    } else {
        out.push_back("PAGE: " + title + " | " + url);
        auto elements = list("elements");
        if (!elements.empty()) {
            // Counts the lines that are really listed, not the reported nodeCount, so heading and
            // list agree.
            out.push_back(fmt::format("REFS ({}):", elements.size()));
            out.insert(out.end(), elements.begin(), elements.end());
        }
        if (auto body = text("text"); !body.empty()) {
            out.push_back("CONTENT:");
            out.push_back(body);
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i)
        joined += (i ? "\n" : "") + out[i];
    return joined;
}

namespace {

// Matched as words or phrases, not as loose fragments. Both sides are folded before comparing, so
// "gönder" and "gonder" end up as the same pattern.
constexpr const char* riskyButtonPatterns[] = {
    "send",    "gönder",   "gonder",  "reply",    "yanıtla",         "pay",          "öde",
    "ode",     "checkout", "buy",     "satın al", "satin al",        "purchase",     "order",
    "sipariş", "delete",   "sil",     "remove",   "kaldır",          "kaldir",       "block",
    "engelle", "report",   "şikayet", "transfer", "confirm payment", "onayla ve öde"};

// Searched for anywhere in the text, unlike the word patterns. They catch selectors in which the
// word has no boundary around it: "#send-button" holds "send-button", though "send" does not stand
// there as a word.
constexpr const char* sendMarkers[] = {"data-testid=\"send\"",  "data-icon=\"send\"", "aria-label=\"send\"",
                                       "aria-label=\"gönder\"", "send-button",        "message-send"};

// Lower case in the root locale, then without diacritics and with the Turkish
// dotless ı as i, so "SİL", "sil" and "SIL" read alike.
std::string folded(std::string_view text)
{
    std::u32string out;
    // Decomposition splits an accented letter into base and mark, and the loop drops the mark:
    // "öde" becomes o, U+0308, d, e and ends as "ode". Lowercasing has to come first, because İ
    // turns into i plus a combining dot that is then dropped as well.
    for (char32_t c : unicode::toUtf32(unicode::nfd(unicode::lowercased(text)))) {
        if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
            (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F))
            continue; // combining marks
        // The dotless ı has no decomposition, so it needs this mapping of its own.
        out += c == U'\u0131' ? U'i' : c;
    }
    return unicode::fromUtf32(out);
}

} // namespace

bool TanuWebPageAgentBridge::isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                                           const std::optional<std::string>& resolvedElementText)
{
    // The three texts are joined with spaces before matching, so a phrase may span them: target
    // "confirm" with label "payment" matches "confirm payment". Trimming lets the tests for the
    // start and end of the text work when a part is empty.
    const std::string text =
        unicode::trimmed(folded(target + " " + label.value_or("") + " " + resolvedElementText.value_or("")));
    if (text.empty())
        return false;
    for (const char* marker : sendMarkers)
        if (text.find(folded(marker)) != std::string::npos)
            return true;
    auto endsWith = [&](const std::string& suffix) {
        // The size test must come first, or the subtraction would wrap around for a text shorter
        // than the suffix.
        return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    for (const char* pattern : riskyButtonPatterns) {
        const std::string w = folded(pattern);
        // A pattern counts when it is the whole text, stands between spaces, opens or closes the
        // text next to a space, follows an equals sign, or is enclosed in double quotes. "Send
        // message" and "[aria-label=send]" therefore match, while "resend code" and "border" do
        // not. The equals form checks no right edge, so "[name=orderdate]" matches "order".
        if (text == w || text.find(" " + w + " ") != std::string::npos || text.rfind(w + " ", 0) == 0 ||
            endsWith(" " + w) || text.find("=" + w) != std::string::npos ||
            text.find("\"" + w + "\"") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace tanu::kit
