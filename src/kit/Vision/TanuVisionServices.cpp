/*
 * Offers the image analyses as static calls and settles what a missing result means: an error for
 * feature prints, a zero offset for registration.
 */
#include "kit/Vision/TanuVisionServices.h"

#include "kit/Vision/TanuTextRecognizer.h"
#include "kit/Vision/TanuVisionError.h"

namespace tanu::kit {

TanuOCRResult TanuVisionServices::recognizeText(const platform::ImageSurface& image,
                                                const std::vector<std::string>& languages, bool accurate)
{
    // The recognizer and its engine live for this call only. For a series of images, one kept
    // TanuTextRecognizer avoids starting the engine each time.
    return TanuTextRecognizer(languages, accurate).recognize(image);
}

platform::ImageFeaturePrint TanuVisionServices::featurePrint(const platform::ImageSurface& image)
{
    auto print = platform::ImageFeaturePrint::of(image);
    if (!print)
        throw TanuVisionError::noFeaturePrint();
    return *std::move(print);
}

platform::ImageTranslation TanuVisionServices::translationalOffset(const platform::ImageSurface& from,
                                                                   const platform::ImageSurface& to)
{
    return platform::estimateTranslation(from, to).value_or(platform::ImageTranslation{0, 0});
}

} // namespace tanu::kit
