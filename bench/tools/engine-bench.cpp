// Drives the engine operations that the command-line program does not expose,
// for the benchmark scripts: compress <in> <out> <web|ebook|print>,
// encrypt <in> <out> <password>, export <in> <folder> <png|jpeg> <dpi>,
// redact <in> <out>: the studio's redaction (200 dpi, JPEG quality 0.9) of
// one box on every page, 10 % from the left and the top, 30 % wide, 5 % high.
#include "core/Engine/PDFCompressionEngine.h"
#include "core/Engine/PDFPageOperationsService.h"
#include "core/Security/PDFEncryptionService.h"
#include "core/Security/TrueRedactionService.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfDocument.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <string>

using namespace tanu;

// Runs one command per process. Status 0 means done, 1 that an operation threw, and 2 a usage
// error.
int main(int argc, char** argv)
{
    // Every command reads argv[2] and argv[3], so four arguments are the least that can be
    // indexed; commands that need more check argc themselves.
    if (argc < 4) {
        std::fputs("usage: engine-bench compress <in> <out> <web|ebook|print> | encrypt <in> <out> <password> | "
                   "export <in> <folder> <png|jpeg> <dpi> | redact <in> <out>\n",
                   stderr);
        return 2;
    }
    const std::string command = argv[1];
    try {
        if (command == "compress" && argc == 5) {
            const std::string preset = argv[4];
            // Any preset other than web or print, including a misspelt one, selects the ebook
            // profile.
            auto profile = preset == "web"     ? core::PDFCompressionProfile::web72DPI()
                           : preset == "print" ? core::PDFCompressionProfile::print300DPI()
                                               : core::PDFCompressionProfile::ebook150DPI();
            auto output = core::PDFCompressionEngine::compress(std::filesystem::path(argv[2]), profile, false);
            platform::writeFileAtomically(argv[3], output.data);
            return 0;
        }
        if (command == "export" && argc == 6) {
            auto document = platform::PdfDocument::openFile(argv[2]);
            // A failed open is turned into an exception so that it reaches the same handler as
            // errors from the engine.
            if (!document)
                throw std::runtime_error("cannot open input");
            // Only the exact word png selects PNG; any other value exports JPEG.
            auto format = std::string(argv[4]) == "png" ? core::PDFExportFormat::png : core::PDFExportFormat::jpeg;
            // std::stod throws when the dpi is not a number, and the handler below reports that
            // too.
            core::PDFPageOperationsService::exportPages(*document, std::nullopt, format, std::stod(argv[5]), 0.88,
                                                        argv[3], "page");
            return 0;
        }
        if (command == "redact") {
            auto document = platform::PdfDocument::openFile(argv[2]);
            if (!document)
                throw std::runtime_error("cannot open input");
            std::vector<core::RedactionRegion> regions;
            // One region per page, in fractions of the page. The vertical position counts from the
            // bottom: 0.85 + 0.05 = 0.90, which leaves the 10 % at the top.
            for (int page = 0; page < document->pageCount(); ++page)
                regions.emplace_back(platform::Uuid::random(), page, platform::Rect{0.1, 0.85, 0.3, 0.05});
            platform::writeFileAtomically(argv[3],
                                          core::TrueRedactionService::redact(*document, regions, 200, 0.9, false));
            return 0;
        }
        if (command == "encrypt" && argc == 5) {
            auto document = platform::PdfDocument::openFile(argv[2]);
            if (!document)
                throw std::runtime_error("cannot open input");
            // The output path is passed to the service, so unlike compress and redact there is no
            // result to write here.
            core::PDFEncryptionService::encrypt(*document, argv[4], std::nullopt, argv[3]);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fputs(fmt::format("engine-bench: {}\n", error.what()).c_str(), stderr);
        return 1;
    }
    // Also reached when a known command has the wrong number of arguments, such as compress
    // without a preset, because the count is part of each match.
    std::fputs("engine-bench: unknown command\n", stderr);
    return 2;
}
