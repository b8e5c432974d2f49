/*
 * Answers questions about a document by cutting its text into chunks, sending them to a language
 * model and joining the replies. A question first passes through chunking and key lookup; then
 * either one request is sent, or one per part followed by a merging request, and a coverage note
 * is added when chunks were left out. The static half keeps API keys: the key itself lies in the
 * secret store, while the origin it belongs to lies in the preferences, and both are read together
 * to decide whether a request may carry the stored key.
 */
#include "core/AI/PDFDocumentAIService.h"

#include "core/Models/VORUdovarError.h"
#include "kit/Cloud/AI/TanuKeychainStore.h"
#include "kit/Cloud/AI/TanuURLOrigin.h"
#include "kit/Localization/TanuText.h"
#include "platform/prefs/Preferences.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <fmt/format.h>

namespace tanu::core {

using kit::TanuAIProvider;
using kit::tanuText;
namespace unicode = platform::unicode;

namespace {

// A view into the text being chunked, with its length counted once; the text must outlive it.
struct Paragraph {
    std::string_view text;
    std::size_t length; // user-perceived characters
};

// The highest page number of the "--- Page N ---" marker lines in the text; 0 when there is none.
int lastPageMarker(std::string_view text)
{
    int last = 0;
    std::size_t pos = 0;
    constexpr std::string_view marker = "--- Page ";
    while ((pos = text.find(marker, pos)) != std::string_view::npos) {
        // Only a marker at the start of a line counts, so the same words quoted inside a sentence
        // are passed over.
        bool lineStart = pos == 0 || text[pos - 1] == '\n';
        pos += marker.size();
        if (!lineStart)
            continue;
        int number = 0;
        std::size_t digits = 0;
        // Nine digits at most keep the number within a 32-bit int. A tenth digit then stands where
        // " ---" is expected, so a longer number is ignored instead of being cut short.
        while (pos + digits < text.size() && text[pos + digits] >= '0' && text[pos + digits] <= '9' && digits < 9)
            number = number * 10 + (text[pos + digits++] - '0');
        if (digits > 0 && text.substr(pos + digits, 4) == " ---")
            last = std::max(last, number);
    }
    return last;
}

// The closing line of an answer that covers only the first parts of the document.
std::string coverageNote(const std::vector<std::string>& chunks, std::size_t sent, kit::TanuLanguage language)
{
    std::string covered, all;
    std::size_t coveredLength = 0, allLength = 0;
    int coveredPages = 0, allPages = 0;
    // Walks over all chunks, not just the sent ones, because the note needs the totals too. The
    // blank lines dropped between chunks are in neither length.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        std::size_t length = unicode::graphemeCount(chunks[i]);
        int pages = lastPageMarker(chunks[i]);
        allLength += length;
        allPages = std::max(allPages, pages);
        if (i < sent) {
            coveredLength += length;
            coveredPages = std::max(coveredPages, pages);
        }
    }
    // Pages are named only when the sent chunks hold a marker and a later chunk holds a higher
    // one: with 8 as the highest sent and 20 overall, the note says pages 1–8 of 20. Otherwise the
    // note falls back to character counts.
    if (coveredPages > 0 && allPages > coveredPages)
        return tanuText(fmt::format("\n\n(This answer covers pages 1–{} of {} only: the document is longer than one "
                                    "question can send.)",
                                    coveredPages, allPages),
                        fmt::format("\n\n(Bu yanıt yalnızca {} sayfanın 1–{}. sayfalarını kapsıyor: belge tek bir "
                                    "soruda gönderilebilecekten uzun.)",
                                    allPages, coveredPages),
                        language);
    return tanuText(fmt::format("\n\n(This answer covers only the first {} of {} characters of the document: it is "
                                "longer than one question can send.)",
                                coveredLength, allLength),
                    fmt::format("\n\n(Bu yanıt belgenin {} karakterinin yalnızca ilk {} karakterini kapsıyor: belge "
                                "tek bir soruda gönderilebilecekten uzun.)",
                                allLength, coveredLength),
                    language);
}

std::string keyOriginPreference(TanuAIProvider provider)
{
    return "com.tanuforge.tanupdf.ai.keyOrigin." + std::string(kit::rawValue(provider));
}

// Reduces a URL to scheme, host and port, so two endpoints that differ only in their path give the
// same text. A URL that does not parse gives an empty text.
std::string originText(const std::string& url)
{
    auto origin = kit::TanuURLOrigin::parse(url);
    return origin ? fmt::format("{}://{}:{}", origin->scheme, origin->host, origin->port) : std::string();
}

} // namespace

// The lower bounds matter to the loops: chunkText steps through long paragraphs by the chunk size,
// which must be above zero, and ask needs at least one part to send.
PDFDocumentAIService::PDFDocumentAIService(int maxChunkCharacters, int maxChunksPerRequest, kit::TanuAIClient client)
    : maxChunkCharacters_(std::max(maxChunkCharacters, 1000)), maxChunksPerRequest_(std::max(maxChunksPerRequest, 1)),
      client_(std::move(client))
{
}

// Packs whole paragraphs greedily into chunks and cuts only a paragraph that is too long by
// itself. Lengths are user-perceived characters, not bytes.
std::vector<std::string> PDFDocumentAIService::chunkText(std::string_view text) const
{
    const auto limit = static_cast<std::size_t>(maxChunkCharacters_);
    std::string trimmed = unicode::trimmed(text);
    if (trimmed.empty())
        return {};
    if (unicode::graphemeCount(trimmed) <= limit)
        return {trimmed};

    std::vector<Paragraph> paragraphs;
    std::string_view rest = trimmed;
    for (;;) {
        // Breaks at each pair of newlines, so a run of three leaves one newline at the head of the
        // next paragraph and a run of four yields an empty paragraph.
        auto end = rest.find("\n\n");
        auto paragraph = rest.substr(0, end);
        paragraphs.push_back({paragraph, unicode::graphemeCount(paragraph)});
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 2);
    }

    std::vector<std::string> chunks;
    std::string current;
    std::size_t currentLength = 0;
    // Closes the chunk being filled. The clear is needed because a moved-from string has an
    // unspecified value, and the emptiness check keeps empty paragraphs from becoming chunks.
    auto emitCurrent = [&] {
        if (!current.empty())
            chunks.push_back(std::move(current));
        current.clear();
        currentLength = 0;
    };
    for (const auto& paragraph : paragraphs) {
        if (paragraph.length > limit) {
            // What was gathered so far goes out first, which keeps the chunks in document order.
            emitCurrent();
            auto clusters = unicode::graphemeClusters(paragraph.text);
            // With a limit of 1000, a paragraph of 2500 characters becomes pieces of 1000, 1000
            // and 500. The last piece stays a chunk of its own; the next paragraph is not joined
            // to it. Cutting between clusters keeps a letter and its combining marks together.
            for (std::size_t start = 0; start < clusters.size(); start += limit) {
                std::string piece;
                for (std::size_t i = start; i < std::min(clusters.size(), start + limit); ++i)
                    piece += clusters[i];
                chunks.push_back(std::move(piece));
            }
            continue;
        }
        // The 2 stands for the blank line that joins paragraphs: with a limit of 1000, 600
        // characters take another 398 (600 + 2 + 398 = 1000), while 399 start a new chunk.
        std::size_t candidateLength = current.empty() ? paragraph.length : currentLength + 2 + paragraph.length;
        if (candidateLength <= limit) {
            if (!current.empty())
                current += "\n\n";
            current += paragraph.text;
            currentLength = candidateLength;
        } else {
            emitCurrent();
            current = std::string(paragraph.text);
            currentLength = paragraph.length;
        }
    }
    emitCurrent();
    return chunks;
}

std::string PDFDocumentAIService::ask(const std::string& question, std::string_view documentText,
                                      const kit::TanuAIConfig& config, const std::optional<std::string>& apiKey,
                                      kit::TanuLanguage language, const std::function<bool()>& isCancelled) const
{
    // Chunking comes before the key lookup, so a blank text fails without touching the secret
    // store.
    auto chunks = chunkText(documentText);
    if (chunks.empty())
        throw VORUdovarError::noTextToAnalyze();
    auto key = resolvedAPIKey(config, apiKey);
    std::string systemPrompt =
        "You are TanuPDF Assistant, a precise offline-first document analyst. Base every statement strictly on the "
        "provided PDF excerpt and cite page numbers when present. " +
        tanuText("Respond in English unless the user explicitly asks for another language.",
                 "Respond in Turkish unless the user explicitly asks for CSV or another language.", language);

    // From here on, parts is the number of chunks sent, which can be lower than the number of
    // chunks; the "of" figure in the prompts counts sent parts too.
    const std::size_t parts = std::min(chunks.size(), static_cast<std::size_t>(maxChunksPerRequest_));
    std::string answer;
    // Also taken for a long document when only one chunk per request is allowed; the coverage note
    // below then still applies.
    if (parts == 1) {
        answer = client_.complete(systemPrompt, "DOCUMENT EXCERPT:\n" + chunks[0] + "\n\nUSER REQUEST:\n" + question,
                                  config, key, isCancelled);
    } else {
        std::string sections;
        for (std::size_t k = 1; k <= parts; ++k) {
            auto userPrompt = fmt::format("DOCUMENT PART {} of {}:\n", k, parts) + chunks[k - 1] +
                              "\n\nUSER REQUEST:\n" + question +
                              "\nProvide concise findings relevant to this part only.";
            auto partAnswer = client_.complete(systemPrompt, userPrompt, config, key, isCancelled);
            if (k > 1)
                sections += "\n\n";
            sections += fmt::format("[Part {}]\n", k) + partAnswer;
        }
        // The merging request carries the question and the partial answers, not the document text.
        // Four parts therefore cost five requests.
        answer = client_.complete(systemPrompt,
                                  "Combine the following section analyses into one coherent, non-redundant final "
                                  "response answering:\n" +
                                      question + "\n\n" + sections,
                                  config, key, isCancelled);
    }
    // The note is added here in code, after the last reply, so it does not depend on the model
    // mentioning the gap.
    if (parts < chunks.size())
        answer += coverageNote(chunks, parts, language);
    return answer;
}

std::string PDFDocumentAIService::runPreset(PDFAIPresetAction preset, std::string_view documentText,
                                            const kit::TanuAIConfig& config, const std::optional<std::string>& apiKey,
                                            kit::TanuLanguage language, const std::function<bool()>& isCancelled) const
{
    // The language picks both the wording of the preset's question and the reply language set in
    // the system prompt.
    return ask(prompt(preset, language), documentText, config, apiKey, language, isCancelled);
}

std::string PDFDocumentAIService::extractCSVContent(std::string_view reply)
{
    std::string trimmed = unicode::trimmed(reply);
    // ASCII lowercasing keeps every byte position, so an offset found in the lowered copy is valid
    // in the trimmed reply.
    std::string lower = platform::unicode::asciiLowercased(trimmed);
    std::size_t contentStart;
    // A csv fence wins even when a plain fence stands before it.
    if (auto fence = lower.find("```csv"); fence != std::string::npos)
        contentStart = fence + 6;
    else if (auto plain = trimmed.find("```"); plain != std::string::npos)
        contentStart = plain + 3;
    else
        return trimmed;
    // The search starts behind the opening fence, which would otherwise be found as its own end.
    auto close = trimmed.find("```", contentStart);
    if (close == std::string::npos)
        return trimmed;
    return unicode::trimmed(std::string_view(trimmed).substr(contentStart, close - contentStart));
}

void PDFDocumentAIService::saveAPIKey(const std::string& key, TanuAIProvider provider,
                                      const std::optional<std::string>& endpointURL)
{
    auto trimmed = unicode::trimmed(key);
    const std::string account(kit::rawValue(provider));
    if (trimmed.empty()) {
        deleteAPIKey(provider);
        return;
    }
    // The key is stored before its origin; when the store throws, the origin saved earlier stays
    // as it was.
    kit::TanuKeychainStore::save(trimmed, keychainService, account);
    platform::Preferences::standard().set(keyOriginPreference(provider),
                                          originText(endpointURL ? *endpointURL : kit::defaultEndpoint(provider)));
}

std::string PDFDocumentAIService::keyOrigin(TanuAIProvider provider)
{
    // Keys saved before origins were kept belong to the provider's default endpoint.
    auto saved = platform::Preferences::standard().string(keyOriginPreference(provider));
    return saved && !saved->empty() ? *saved : originText(kit::defaultEndpoint(provider));
}

std::string PDFDocumentAIService::loadAPIKey(TanuAIProvider provider)
{
    return kit::TanuKeychainStore::load(keychainService, std::string(kit::rawValue(provider))).value_or("");
}

void PDFDocumentAIService::deleteAPIKey(TanuAIProvider provider)
{
    // The catch-all also covers saveAPIKey's blank-key path. When the removal throws, the origin
    // preference is not reached, so a key that remains stored keeps its origin.
    try {
        kit::TanuKeychainStore::remove(keychainService, std::string(kit::rawValue(provider)));
        platform::Preferences::standard().remove(keyOriginPreference(provider));
    } catch (...) {
    }
}

std::optional<std::string> PDFDocumentAIService::resolvedAPIKey(TanuAIProvider provider,
                                                                const std::optional<std::string>& explicitKey)
{
    // A blank explicit key counts as none and falls through to the stored one.
    if (explicitKey)
        if (auto trimmed = unicode::trimmed(*explicitKey); !trimmed.empty())
            return trimmed;
    if (provider == TanuAIProvider::openAI)
        if (auto stored = unicode::trimmed(loadAPIKey(provider)); !stored.empty())
            return stored;
    return std::nullopt;
}

std::optional<std::string> PDFDocumentAIService::resolvedAPIKey(const kit::TanuAIConfig& config,
                                                                const std::optional<std::string>& explicitKey)
{
    if (config.provider == TanuAIProvider::openAI) {
        // An endpoint that does not parse, a loopback host or an origin other than the key's all
        // lead to the same answer. Passing ollamaLocal is how the stored key is skipped: the other
        // overload reads the store only for openAI. A key kept for https on port 443 is thus not
        // sent to the same host over http on port 80.
        auto origin = kit::TanuURLOrigin::parse(config.endpointURL);
        // Without the stored key: an explicit key or none.
        if (!origin || origin->isLoopback() || originText(config.endpointURL) != keyOrigin(config.provider))
            return resolvedAPIKey(TanuAIProvider::ollamaLocal, explicitKey);
    }
    return resolvedAPIKey(config.provider, explicitKey);
}

} // namespace tanu::core
