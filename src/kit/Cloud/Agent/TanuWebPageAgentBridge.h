#pragma once

#include <optional>
#include <string>

namespace tanu::kit {

// Scripts an agent runs inside a web page (a host's web view or the agent
// browser) to see and operate it, and the gate a host consults before an
// agent clicks something risky. Every builder returns the text of one page
// script whose value is a JSON text (see each function). The scripts keep
// their state in the page: window.__tanuRefMap (references "@e1"… to
// elements) and window.__tanuLastSnapshot; the highlight ring is the element
// #__tanuAgentHighlightRing.
class TanuWebPageAgentBridge {
  public:
    TanuWebPageAgentBridge() = delete;

    // The visible interactive elements under fresh references, and the page
    // text; with `diff`, only what changed since the last snapshot of the
    // same address. maxNodes 10…200, maxTextChars 400…16000; mode "forms",
    // "buttons", "links", anything else lists everything.
    static std::string snapshotScript(int maxNodes, int maxTextChars, const std::string& mode, bool diff);
    // The newest maxChars (500…20000) of the page's main text.
    static std::string extractTextScript(int maxChars);
    // The tag and label of a target: a reference ("@e3", "@3"), "text=…" or a CSS selector.
    static std::string inspectTargetScript(const std::string& target);
    static std::string clickScript(const std::string& target, const std::optional<std::string>& label);
    // Types into the target; with an empty target, into the page's message
    // composer. A target that is not found fails ("Input element not found: …").
    static std::string fillScript(const std::string& target, const std::string& value,
                                  const std::optional<std::string>& label);
    static std::string pressKeyScript(const std::string& key);
    // "top", "bottom", "up", anything else down; amount 80…3000 pixels.
    static std::string scrollScript(const std::string& direction, int amount);

    // The text as a JSON string literal, quotes included.
    static std::string jsonStringLiteral(const std::string& text);
    // A snapshot result as the compact text given to a model; anything that
    // is not a JSON object comes back unchanged.
    static std::string formatCompactSnapshot(const std::string& json);
    // Whether a click would send, pay, order, delete, block or report. Letter
    // case, the Turkish dotted and dotless i and diacritics are folded on both
    // sides, so "SİL", "ŞİKAYET" and "sil" are the same word.
    static bool isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                              const std::optional<std::string>& resolvedElementText);
};

} // namespace tanu::kit
