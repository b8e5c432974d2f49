#pragma once

#include "kit/Vision/TanuOCRResult.h"
#include "platform/ocr/ImageFeaturePrint.h"
#include "platform/ocr/ImageRegistration.h"

#include <string>
#include <vector>

namespace tanu::platform {
class ImageSurface;
}

namespace tanu::kit {

// The kit's image analyses: text recognition, feature prints and image
// registration. Stateless; every call is independent and blocks its thread.
class TanuVisionServices {
  public:
    // The lines of text in `image`. `languages` are language tags in order of
    // preference ("tr-TR", "en-US"; may be empty); `accurate` picks the
    // accurate or the fast level. Makes the three attempts of
    // TanuTextRecognizer; throws platform::OcrError when all fail.
    static TanuOCRResult recognizeText(const platform::ImageSurface& image, const std::vector<std::string>& languages,
                                       bool accurate);

    // A description of the image's appearance (see platform::ImageFeaturePrint).
    // Throws TanuVisionError (domain "TanuVisionServices", code 1) when none
    // can be computed.
    static platform::ImageFeaturePrint featurePrint(const platform::ImageSurface& image);

    // The translation (dx, dy), in pixels with y up, that aligns `to` onto
    // `from` (see platform::estimateTranslation); (0, 0) when the images give
    // nothing to register.
    static platform::ImageTranslation translationalOffset(const platform::ImageSurface& from,
                                                          const platform::ImageSurface& to);
};

} // namespace tanu::kit
