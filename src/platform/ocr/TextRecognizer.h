#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace tanu::platform {

class ImageSurface;
struct GreyImage;

// One recognized line of text.
struct RecognizedLine {
    std::string text; // UTF-8, without the line break
    // Normalized to the image: 0–1 on both axes, origin at the lower-left corner.
    Rect boundingBox;
    float confidence = 0; // 0–1
    friend bool operator==(const RecognizedLine&, const RecognizedLine&) = default;
};

// Text recognition over Tesseract's LSTM engine.
//
// Only the LSTM models are installed, so both levels run the same LSTM engine
// with dictionary correction (the language word lists) on, on the image at
// its full resolution:
//   accurate — lines read with low confidence are read a second time as
//              inverted (light on dark) text and the better reading is kept;
//   fast     — no second reading: light-on-dark text may be missed, but
//              pages with many doubtful lines take less time.
// The languages are requested tags ("tr-TR", "en-US"; see
// RecognitionLanguages.h), filtered against the installed data before the
// engine starts, because the engine accepts a missing language silently.
// Dropped tags are kept in droppedLanguageTags(). When none is left the
// recognizer reads English (or the first installed language), so that
// recognition with an empty or unknown list still works.
//
// One recognizer belongs to one thread at a time; recognizers on different
// threads are independent. Tesseract's OpenMP threads multiply the cost of
// several recognizers in one process: a thread that runs one beside others
// calls useOneEngineThreadOnThisThread() first.
class TextRecognizer {
  public:
    enum class Level { accurate, fast };

    // Throws OcrError when no language data is installed or the engine does not start.
    TextRecognizer(const std::vector<std::string>& languageTags, Level level);
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    // The recognizer's language codes in use, in order of preference ("tur+eng").
    const std::string& languageSpec() const { return languageSpec_; }
    // Requested tags left out: unknown languages and those without installed data.
    const std::vector<std::string>& droppedLanguageTags() const { return dropped_; }
    Level level() const { return level_; }

    // Makes the engine's loops on the calling thread run on that thread
    // alone (what OMP_THREAD_LIMIT=1 does for a whole process, which the
    // engine's thread library reads only when the program starts): for
    // recognizers running side by side on every core, which would otherwise
    // each start a thread per core.
    static void useOneEngineThreadOnThisThread();

    // Lines in the engine's reading order. An image without text gives no
    // lines. Throws OcrError when the engine fails on the image.
    std::vector<RecognizedLine> recognize(const ImageSurface& image);
    std::vector<RecognizedLine> recognize(const GreyImage& image);

  private:
    class Members; // the engine
    std::unique_ptr<Members> m_;
    std::string languageSpec_;
    std::vector<std::string> dropped_;
    Level level_;
};

} // namespace tanu::platform
