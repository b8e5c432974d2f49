// OCR benchmarks, run by bench/bench-ocr.sh:
//
//   ocr-bench build <in.pdf> <out.pdf> [dpi]
//       Makes <in.pdf> searchable (languages tr-TR and en-US, accurate, JPEG
//       quality 0.85) and prints "pages <n> seconds <s>".
//   ocr-bench threads [threads] [pages]
//       Recognizes the same page <pages> times on one thread, then spread
//       over <threads> threads, each with its own recognizer, and prints the
//       time per page of both. Fails when the threads are slower per page.
//
// Tesseract's OpenMP pool must be capped before the process starts: with
// several recognizers in one process, each would otherwise spin up a pool
// per call and run many times slower. When OMP_THREAD_LIMIT is not set the
// program starts itself again with OMP_THREAD_LIMIT=1.

#include "core/OCR/SearchablePDFBuilder.h"
#include "kit/Vision/TanuTextRecognizer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"
#include "platform/io/FileIO.h"
#include "platform/text/TextLine.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tanu;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A letter page at 200 dpi with 30 lines of 11-point text.
platform::ImageSurface textPage()
{
    constexpr double scale = 200.0 / 72;
    platform::ImageSurface image(static_cast<int>(612 * scale), static_cast<int>(792 * scale),
                                 platform::ImageSurface::Format::rgb24);
    image.fill({1, 1, 1, 1});
    platform::GraphicsContext context(image);
    context.scale(scale, scale);
    platform::Font font("Times-Roman", 11);
    const std::vector<std::string> sentences{
        "Şirket sözleşmesi, ortakların hak ve yükümlülüklerini belirler.",
        "The parties agree to the terms set out in the following sections.",
        "Invoice 2024-118 is payable within thirty days of receipt.",
    };
    for (int i = 0; i < 30; ++i)
        platform::TextLine(sentences[static_cast<size_t>(i) % sentences.size()], font, {0, 0, 0, 1})
            .draw(context, {72, 72 + 21.0 * i});
    context.flush();
    return image;
}

int build(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const double dpi = argc > 4 ? std::atof(argv[4]) : 200;
    const auto start = std::chrono::steady_clock::now();
    auto result = core::SearchablePDFBuilder::buildSearchablePDF(std::filesystem::path(argv[2]), dpi, 0.85,
                                                                 {"tr-TR", "en-US"}, true);
    platform::writeFileAtomically(argv[3], result.pdfData);
    fmt::print("pages {} seconds {:.2f}\n", result.pageCount, secondsSince(start));
    return 0;
}

int threads(int argc, char** argv)
{
    const int threadCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const int pages = argc > 3 ? std::max(threadCount, std::atoi(argv[3])) : 2 * threadCount;
    const auto page = textPage();
    const std::vector<std::string> languages{"tr-TR", "en-US"};

    auto start = std::chrono::steady_clock::now();
    {
        kit::TanuTextRecognizer recognizer(languages, true);
        for (int i = 0; i < pages; ++i)
            recognizer.recognize(page);
    }
    const double single = secondsSince(start) / pages;

    std::atomic<int> next{0};
    std::atomic<size_t> lines{0};
    start = std::chrono::steady_clock::now();
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threadCount; ++t)
            workers.emplace_back([&] {
                kit::TanuTextRecognizer recognizer(languages, true);
                while (next.fetch_add(1) < pages)
                    lines += recognizer.recognize(page).lines().size();
            });
    }
    const double parallel = secondsSince(start) / pages;

    fmt::print("OMP_THREAD_LIMIT={} pages {} lines/page {}\n", std::getenv("OMP_THREAD_LIMIT"), pages,
               lines.load() / static_cast<size_t>(pages));
    fmt::print("1 thread:  {:.3f} s per page\n", single);
    fmt::print("{} threads: {:.3f} s per page ({:.1f}x)\n", threadCount, parallel, single / parallel);
    if (parallel > single) {
        fmt::print("FAIL: recognition in {} threads is slower per page than in one\n", threadCount);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
        // Could not start again: go on, the timings will show it.
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "build")
            return build(argc, argv);
        if (mode == "threads")
            return threads(argc, argv);
    } catch (const std::exception& e) {
        fmt::print(stderr, "ocr-bench: {}\n", e.what());
        return 1;
    }
    fmt::print(stderr, "usage: ocr-bench build <in.pdf> <out.pdf> [dpi] | threads [threads] [pages]\n");
    return 2;
}
