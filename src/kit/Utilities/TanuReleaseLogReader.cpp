/*
 * Loads a release log by reading the whole file, cutting it into lines, and parsing and filtering
 * each line on its own. Records are gathered in file order and reversed at the end. An unreadable
 * file gives an empty list, while a bad line costs only that line.
 */
#include "kit/Utilities/TanuReleaseLogReader.h"

#include "platform/bundle/Bundle.h"
#include "platform/io/FileIO.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"

namespace tanu::kit {

std::vector<TanuReleaseLogRecord> TanuReleaseLogReader::load(const std::filesystem::path& file,
                                                             const std::optional<std::string>& forApp)
{
    std::vector<TanuReleaseLogRecord> records;
    std::string text;
    try {
        text = platform::readTextFile(file);
    } catch (const std::exception&) {
        return records;
    }
    // The encoding is checked for the whole text, so one invalid byte sequence gives an empty
    // list.
    if (text.empty() || !platform::unicode::isValidUtf8(text))
        return records;

    const std::optional<std::string> filter =
        forApp ? std::optional(platform::unicode::lowercased(*forApp)) : std::nullopt;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        // Moved on before the tests below, whose early continue would otherwise repeat the same
        // line forever. After a last line without a line feed, start lies past the text and the
        // loop ends.
        start = end + 1;
        // A carriage return before the line feed belongs to the line ending.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        try {
            auto record = TanuReleaseLogRecord::fromJson(platform::Json::parse(line));
            if (!record)
                continue;
            // The filter was lowercased once before the loop; only the record's side is converted
            // here.
            if (filter && platform::unicode::lowercased(record->app) != *filter)
                continue;
            records.push_back(std::move(*record));
        } catch (const std::exception&) {
            // Not JSON: skipped.
        }
    }
    return {records.rbegin(), records.rend()};
}

std::vector<TanuReleaseLogRecord> TanuReleaseLogReader::loadBundled(const std::optional<std::string>& forApp,
                                                                    const platform::Bundle& bundle)
{
    auto file = bundle.resourcePath("release-log", "jsonl");
    if (!file)
        return {};
    return load(*file, forApp);
}

} // namespace tanu::kit
