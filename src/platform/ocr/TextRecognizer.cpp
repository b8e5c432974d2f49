#include "platform/ocr/TextRecognizer.h"

#include "platform/graphics/ImageSurface.h"
#include "platform/ocr/GreyImage.h"
#include "platform/ocr/OcrError.h"
#include "platform/ocr/RecognitionLanguages.h"

#include <tesseract/baseapi.h>
#include <tesseract/capi.h>
#include <tesseract/resultiterator.h>

#include <fmt/format.h>

#include <algorithm>

#include <dlfcn.h>

namespace tanu::platform {

namespace {

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

// Deleted inside the engine's library, so that nothing here refers to the
// iterator's vtable and a program may load the library on its first call.
struct IteratorDeleter {
    void operator()(tesseract::ResultIterator* it) const { TessResultIteratorDelete(it); }
};

std::string withoutTrailingBreaks(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

void TextRecognizer::useOneEngineThreadOnThisThread()
{
    // The engine's OpenMP runtime is loaded with it; asked by name, so that
    // nothing links against it directly. The engine's first call loads it
    // in a program that starts without the engine.
    using SetThreadCount = void (*)(int);
    static const auto setThreadCount =
        (TessVersion(), reinterpret_cast<SetThreadCount>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")));
    if (setThreadCount)
        setThreadCount(1);
}

class TextRecognizer::Members {
  public:
    Members() = default;
    ~Members() { engine.End(); }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    tesseract::TessBaseAPI engine;
};

TextRecognizer::TextRecognizer(const std::vector<std::string>& languageTags, Level level) : level_(level)
{
    auto resolved = resolveRecognitionLanguages(languageTags);
    dropped_ = resolved.dropped;
    if (resolved.codes.empty()) {
        auto installed = installedRecognitionLanguages();
        if (installed.empty())
            throw OcrError(fmt::format("no text recognition language data in {}", recognitionDataDirectory().string()));
        bool hasEnglish = std::find(installed.begin(), installed.end(), "eng") != installed.end();
        resolved.codes.push_back(hasEnglish ? "eng" : installed.front());
    }
    for (const auto& code : resolved.codes)
        languageSpec_ += (languageSpec_.empty() ? "" : "+") + code;

    m_ = std::make_unique<Members>();
    tesseract::TessBaseAPI& engine = m_->engine;
    // The engine's diagnostics ("Estimating resolution as ...") stay off the
    // program's standard error.
    std::vector<std::string> names{"debug_file"};
    std::vector<std::string> values{"/dev/null"};
    const std::string dataPath = recognitionDataDirectory().string();
    if (engine.Init(dataPath.c_str(), languageSpec_.c_str(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                    false) != 0)
        throw OcrError(fmt::format("the text recognizer could not start with \"{}\"", languageSpec_));
    engine.SetPageSegMode(tesseract::PSM_AUTO);
    // Tesseract re-reads doubtful lines as inverted text unless told not to.
    engine.SetVariable("tessedit_do_invert", level == Level::fast ? "0" : "1");
}

TextRecognizer::~TextRecognizer() = default;

std::vector<RecognizedLine> TextRecognizer::recognize(const ImageSurface& image)
{
    return recognize(GreyImage::from(image));
}

std::vector<RecognizedLine> TextRecognizer::recognize(const GreyImage& image)
{
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw OcrError("the image to recognize is empty");
    // The engine needs a few pixels to work with; smaller images hold no text.
    if (image.width < 3 || image.height < 3)
        return {};

    tesseract::TessBaseAPI& engine = m_->engine;
    engine.SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
    if (engine.Recognize(nullptr) != 0) {
        engine.Clear();
        throw OcrError("the text recognizer failed on the image");
    }
    std::vector<RecognizedLine> lines;
    std::unique_ptr<tesseract::ResultIterator, IteratorDeleter> it(engine.GetIterator());
    if (it && !it->Empty(tesseract::RIL_TEXTLINE)) {
        const double w = image.width, h = image.height;
        do {
            std::unique_ptr<char, TextDeleter> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                continue;
            RecognizedLine line;
            line.text = withoutTrailingBreaks(text.get());
            line.boundingBox = {left / w, (h - bottom) / h, (right - left) / w, (bottom - top) / h};
            line.confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
            lines.push_back(std::move(line));
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    engine.Clear();
    return lines;
}

} // namespace tanu::platform
