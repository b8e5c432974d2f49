#pragma once

#include "kit/Vision/TanuOCRResult.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tanu::platform {
class ImageSurface;
class TextRecognizer;
} // namespace tanu::platform

namespace tanu::kit {

// Text recognition for a series of images with one set of languages and one
// level, keeping the recognizer's engine between images (starting it takes
// a good part of a page's recognition time). One instance belongs to one
// thread at a time; each thread of a parallel job uses its own.
//
// Each image is read in up to three attempts, and the first that succeeds
// gives the result:
//   1. the requested level on the kept engine;
//   2. the requested level on a freshly started engine (the recognizer only
//      runs on the CPU, so the "CPU only" retry is a clean engine);
//   3. the fast level on a freshly started engine.
// The errors of attempts 1 and 2 are dropped; the third attempt's error
// (platform::OcrError) is thrown. An image without text is a success with no
// lines. See platform::TextRecognizer for what "accurate" and "fast" mean.
class TanuTextRecognizer {
  public:
    enum class Level { accurate, fast };

    // One attempt: reads `image` at `level`; `cpuOnly` asks for a fresh engine.
    using Attempt = std::function<TanuOCRResult(Level level, bool cpuOnly)>;

    TanuTextRecognizer(std::vector<std::string> languages, bool accurate);
    ~TanuTextRecognizer();
    TanuTextRecognizer(const TanuTextRecognizer&) = delete;
    TanuTextRecognizer& operator=(const TanuTextRecognizer&) = delete;

    TanuOCRResult recognize(const platform::ImageSurface& image);

    // The attempts in their order, with `attempt` doing the reading.
    static TanuOCRResult recognizeWithRetries(bool accurate, const Attempt& attempt);

  private:
    TanuOCRResult read(platform::TextRecognizer& engine, const platform::ImageSurface& image);
    std::unique_ptr<platform::TextRecognizer> startEngine(Level level) const;

    std::vector<std::string> languages_;
    bool accurate_;
    std::unique_ptr<platform::TextRecognizer> engine_;
};

} // namespace tanu::kit
