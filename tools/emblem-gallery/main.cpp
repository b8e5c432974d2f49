// Writes every product emblem as "<position>-<raw value>.png" into a folder,
// "sheet.png": all of them in identity order on a dark ground, and
// "sheet-flat.png": the flat rendition of each on paper.
#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuEmblemRenderer.h"
#include "kit/Design/TanuProductPalette.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <fmt/core.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

// A single pass over the app list feeds the numbered files and both sheets. The two sheets share
// one grid, so an emblem has the same cell in each, and they stay in memory until the loop has
// finished. Bad arguments end the run with status 2 before anything is created. A folder or emblem
// file that cannot be written ends it with status 1, and in that case neither sheet is saved.
int main(int argc, char** argv)
{
    using tanu::kit::TanuAppIdentity;
    using tanu::kit::TanuEmblemRenderer;
    if (argc < 2 || argc > 3) {
        fmt::print(stderr, "usage: emblem-gallery <folder> [pixel size, default 256]\n");
        return 2;
    }
    int pixels = 256;
    if (argc == 3) {
        const std::string_view text = argv[2];
        // The end pointer must reach the end of the text, so "256px" is refused although its
        // digits parse. A number too large for int comes back as an error.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pixels);
        if (error != std::errc() || end != text.data() + text.size() || pixels < 1 || pixels > 4096) {
            fmt::print(stderr, "emblem-gallery: the pixel size must be a whole number from 1 to 4096\n");
            return 2;
        }
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A folder that already exists is no error, so a repeated run overwrites its files.
    std::filesystem::create_directories(folder, error);
    if (error) {
        fmt::print(stderr, "emblem-gallery: cannot create {}: {}\n", folder.string(), error.message());
        return 1;
    }
    // Rounds up so that a partly filled last row still gets space: 13 emblems need 1 row, 14 need
    // 2.
    constexpr int columns = 13, rows = (TanuAppIdentity::count + columns - 1) / columns;
    tanu::platform::ImageSurface sheet(columns * pixels, rows * pixels, tanu::platform::ImageSurface::Format::argb32);
    sheet.fill(tanu::kit::groundStops(tanu::kit::TanuProductPalette::deepAmber).middle);
    tanu::platform::GraphicsContext context(sheet);
    // The flat rendition, drawn directly with an indigo primary and the amber accent on paper.
    tanu::platform::ImageSurface flatSheet(columns * pixels, rows * pixels,
                                           tanu::platform::ImageSurface::Format::argb32);
    flatSheet.fill({1, 1, 1, 1});
    tanu::platform::GraphicsContext flatContext(flatSheet);
    const auto flatTone =
        tanu::kit::TanuEmblemTone::flatLight(tanu::kit::groundStops(tanu::kit::TanuProductPalette::deepIndigo).topLeft,
                                             tanu::kit::accentColor(tanu::kit::TanuProductPalette::deepAmber));
    for (TanuAppIdentity app : TanuAppIdentity::allCases()) {
        const auto image = TanuEmblemRenderer::image(app, pixels, 1, false);
        // Row-major cells: position 15 goes to column 2, row 1, which at 256 pixels starts at
        // (512, 256).
        const int column = app.position() % columns, row = app.position() / columns;
        context.drawImage(*image->bitmap,
                          {double(column * pixels), double(row * pixels), double(pixels), double(pixels)});
        {
            // The guard limits the transform to this block; otherwise each emblem's offset and
            // scale would add to the previous one's.
            tanu::platform::GraphicsStateGuard guard(flatContext);
            flatContext.translate(column * pixels + pixels / 2.0, row * pixels + pixels / 2.0);
            // Maps 60 drawing units to 88% of the cell, with the point (50, 50) at its centre. At
            // 256 pixels that is 225.28 pixels, leaving 15.36 on each side.
            flatContext.scale(pixels * 0.88 / 60, pixels * 0.88 / 60);
            flatContext.translate(-50, -50);
            TanuEmblemRenderer::drawFlatEmblem(app, flatContext, flatTone);
        }
        const auto png = TanuEmblemRenderer::pngData(app, pixels);
        const auto path = folder / fmt::format("{:02}-{}.png", app.position(), app.rawValue());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (png)
            out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        if (!png || !out) {
            fmt::print(stderr, "emblem-gallery: could not write {}\n", path.string());
            return 1;
        }
    }
    // Flushing comes before encoding, so that no drawing is still pending when the pixels are
    // saved.
    context.flush();
    sheet.writePng(folder / "sheet.png");
    flatContext.flush();
    flatSheet.writePng(folder / "sheet-flat.png");
    fmt::print("{} emblems written to {}\n", TanuAppIdentity::count, folder.string());
    return 0;
}
