#include "PopplerPageText.h"

#include "platform/pdf/PdfError.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <climits>
#include <string_view>

namespace tanu::platform {

namespace {

// The page's text as the text output lays it out, made into lines as the
// renderer's text gives them: the embedding marks the output puts around
// right-to-left lines and the runs inside them (U+202A, U+202B, U+202C) go,
// the blank lines between blocks and the page's closing break too.
std::string asLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\xE2\x80") == 0 && i + 2 < text.size() &&
            (text[i + 2] == '\xAA' || text[i + 2] == '\xAB' || text[i + 2] == '\xAC')) {
            i += 2;
            continue;
        }
        char c = text[i];
        if (c == '\f')
            c = '\n';
        if (c == '\n' && (out.empty() || out.back() == '\n'))
            continue;
        out += c;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// poppler's complaints about damaged files go nowhere, as the renderer's do:
// what a job reports of a file is its own.
poppler::document* loadQuietly(const char* data, int size)
{
    static const bool quiet = [] {
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
        return true;
    }();
    (void)quiet;
    return poppler::document::load_from_raw_data(data, size);
}

} // namespace

PopplerPageText::PopplerPageText(const void* data, std::size_t size)
    : data_(static_cast<const char*>(data)), size_(size)
{
}

PopplerPageText::~PopplerPageText() = default;

bool PopplerPageText::load()
{
    if (size_ > static_cast<std::size_t>(INT_MAX))
        return false;
    if (!document_) {
        document_.reset(loadQuietly(data_, static_cast<int>(size_)));
        if (!document_)
            throw PdfError("the text of the document cannot be read");
    }
    return true;
}

std::optional<PopplerPageText::Opened> PopplerPageText::open()
{
    try {
        if (!load())
            return std::nullopt;
    } catch (const PdfError&) {
        return Opened::unreadable;
    }
    return document_->is_locked() ? Opened::locked : Opened::readable;
}

int PopplerPageText::pageCount() const
{
    return document_ && !document_->is_locked() ? document_->pages() : 0;
}

void PopplerPageText::readPageList(int index)
{
    // Asking for a page reads the list up to it.
    if (load() && index >= 0 && index < document_->pages())
        std::unique_ptr<poppler::page>(document_->create_page(index));
}

std::optional<std::string> PopplerPageText::text(int index)
{
    if (!load())
        return std::nullopt;
    if (index < 0 || index >= document_->pages())
        return std::string();
    std::unique_ptr<poppler::page> source(document_->create_page(index));
    if (!source)
        return std::string();
    poppler::byte_array utf8 = source->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    return asLines(std::string_view(utf8.data(), utf8.size()));
}

} // namespace tanu::platform
