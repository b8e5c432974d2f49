/*
 * Reads text from images through a platform engine, with retries. recognize() hands
 * recognizeWithRetries() a lambda that makes one attempt: the first on the kept engine_, started
 * on demand, the later ones on engines that live for that attempt only. engine_ is changed without
 * a lock, so calls on one instance must not overlap.
 */
#include "kit/Vision/TanuTextRecognizer.h"

#include "platform/ocr/TextRecognizer.h"
#include "platform/syslog/SystemLog.h"

#include <fmt/format.h>

namespace tanu::kit {

TanuTextRecognizer::TanuTextRecognizer(std::vector<std::string> languages, bool accurate)
    : languages_(std::move(languages)), accurate_(accurate)
{
}

// Defined here, where platform::TextRecognizer is a complete type, which unique_ptr needs to
// delete the engine.
TanuTextRecognizer::~TanuTextRecognizer() = default;

TanuOCRResult TanuTextRecognizer::recognizeWithRetries(bool accurate, const Attempt& attempt)
{
    const Level requested = accurate ? Level::accurate : Level::fast;
    // Only errors derived from std::exception lead to a retry; anything else thrown goes straight
    // to the caller.
    try {
        return attempt(requested, false);
    } catch (const std::exception&) {
    }
    try {
        return attempt(requested, true);
    } catch (const std::exception&) {
    }
    // Outside any try block, so its error reaches the caller. When `accurate` is false, this
    // repeats the second attempt with the same arguments.
    return attempt(Level::fast, true);
}

std::unique_ptr<platform::TextRecognizer> TanuTextRecognizer::startEngine(Level level) const
{
    auto engine = std::make_unique<platform::TextRecognizer>(languages_, level == Level::accurate
                                                                             ? platform::TextRecognizer::Level::accurate
                                                                             : platform::TextRecognizer::Level::fast);
    // Dropped languages are logged and do not count as a failure.
    if (!engine->droppedLanguageTags().empty()) {
        std::string dropped;
        for (const auto& tag : engine->droppedLanguageTags())
            dropped += (dropped.empty() ? "\"" : ", \"") + tag + "\"";
        platform::SystemLog("com.tanuforge.tanukit", "vision")
            .write(platform::SystemLogType::info,
                   fmt::format("text recognition languages without installed data skipped: {}; reading with {}",
                               dropped, engine->languageSpec()));
    }
    return engine;
}

TanuOCRResult TanuTextRecognizer::read(platform::TextRecognizer& engine, const platform::ImageSurface& image)
{
    std::vector<TanuOCRLine> lines;
    for (auto& line : engine.recognize(image))
        lines.emplace_back(std::move(line.text), line.boundingBox, line.confidence);
    return TanuOCRResult(std::move(lines));
}

TanuOCRResult TanuTextRecognizer::recognize(const platform::ImageSurface& image)
{
    return recognizeWithRetries(accurate_, [&](Level level, bool cpuOnly) {
        if (cpuOnly) {
            auto fresh = startEngine(level);
            return read(*fresh, image);
        }
        // Only the first attempt gets here, and it uses the requested level, so the kept engine's
        // level matches accurate_.
        if (!engine_)
            engine_ = startEngine(level);
        try {
            return read(*engine_, image);
        } catch (...) {
            engine_.reset(); // the next image starts a clean engine
            throw;
        }
    });
}

} // namespace tanu::kit
