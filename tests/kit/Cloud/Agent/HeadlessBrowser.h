#pragma once

#include "kit/Cloud/Agent/TanuWebPageAgentBridge.h"
#include "platform/json/Json.h"

#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tanu::test {

// Runs page scripts, in order, inside a page of real headless chromium and
// returns the value of each (as text; "ERROR: …" for a script that threw).
// The page is a local file; chromium runs with a fresh profile, no network
// services, and prints the page after its load (--dump-dom).
inline std::vector<std::string> runInChromium(const std::string& body, const std::vector<std::string>& scripts)
{
    auto folder = makeTempDir("chromium");
    std::string list;
    for (const auto& script : scripts)
        list += (list.empty() ? "" : ",\n") + kit::TanuWebPageAgentBridge::jsonStringLiteral(script);
    // Scripts of our own are literals in the runner, so a "</script>" inside
    // them must not end the element.
    std::string runner = "(function () { var scripts = [" + list +
                         "]; var out = []; for (var i = 0; i < scripts.length; i++) { try { out.push(String((0, "
                         "eval)(scripts[i]))); } catch (e) { out.push('ERROR: ' + e); } } var pre = "
                         "document.createElement('pre'); pre.id = '__results'; pre.textContent = JSON.stringify(out); "
                         "document.documentElement.appendChild(pre); })();";
    for (std::size_t at = runner.find("</"); at != std::string::npos; at = runner.find("</", at + 3))
        runner.replace(at, 2, "<\\/");
    const auto page = folder / "page.html";
    std::ofstream(page) << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Agent test page</title></head>"
                        << "<body>" << body << "<script>" << runner << "</script></body></html>";
    std::string command = "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                          "--disable-component-update --disable-sync --window-size=1200,900 --user-data-dir=" +
                          shellQuote((folder / "profile").string()) + (::getuid() == 0 ? " --no-sandbox" : "") +
                          " --dump-dom " + shellQuote("file://" + page.string());
    auto result = runCommand(command);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string open = "<pre id=\"__results\">";
    auto start = result.out.find(open);
    auto end = result.out.find("</pre>", start);
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no results in the page: " << result.out.substr(0, 2000) << result.err;
        return {};
    }
    std::string text = result.out.substr(start + open.size(), end - start - open.size());
    std::string unescaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            for (auto [entity, c] : {std::pair<const char*, const char*>{"&amp;", "&"},
                                     {"&lt;", "<"},
                                     {"&gt;", ">"},
                                     {"&quot;", "\""},
                                     {"&#39;", "'"},
                                     {"&nbsp;", "\xC2\xA0"}})
                if (text.compare(i, std::string_view(entity).size(), entity) == 0) {
                    unescaped += c;
                    i += std::string_view(entity).size() - 1;
                    goto next;
                }
        }
        unescaped += text[i];
    next:;
    }
    std::vector<std::string> values;
    const auto parsed = platform::Json::parse(unescaped);
    for (const auto& value : parsed.asArray())
        values.push_back(value.asString());
    return values;
}

} // namespace tanu::test
