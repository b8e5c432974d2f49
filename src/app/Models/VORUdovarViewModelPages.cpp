// Page operations, page export, page insertion, stamps and metadata.
#include "app/Models/StudioErrorText.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Editing/PDFEditCommitEngine.h"
#include "core/Engine/PDFPageOperationsService.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <QPointer>

#include <algorithm>
#include <optional>

namespace tanu::studio {

using kit::tanuText;

void VORUdovarViewModel::goToPage(int index)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    int count = tab->pageCount();
    if (count == 0)
        return;
    tab->setActivePageIndex(std::clamp(index, 0, count - 1));
    emit changed();
}

void VORUdovarViewModel::splitActiveDocument(const std::string& rangeExpression)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    std::shared_ptr<platform::PdfDocument> document;
    std::int64_t size = 0;
    try {
        document = core::PDFPageOperationsService::split(*tab->document(), rangeExpression);
        size = static_cast<std::int64_t>(document->bytes().size());
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return;
    }
    int pages = document->pageCount();
    appendAndActivate(PDFTabDocument::create(platform::Uuid::random(), tab->title() + " (" + rangeExpression + ")",
                                             std::nullopt, std::move(document), size, true));
    showToast(tanuText(fmt::format("Extracted {} pages to new tab.", pages),
                       fmt::format("{} sayfa yeni sekmeye ayrıldı.", pages)),
              false);
}

void VORUdovarViewModel::rotatePage(int index, int degrees)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    int before = 0;
    platform::Size upright;
    try {
        if (auto page = tab->document()->page(index)) {
            before = page->rotation();
            upright = page->uprightSize();
        }
        core::PDFPageOperationsService::rotatePage(*tab->document(), index, degrees);
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return;
    }
    int after = tab->document()->page(index) ? tab->document()->page(index)->rotation() : before;
    int turns = (((after - before) % 360 + 360) % 360) / 90;
    if (turns != 0)
        tab->remapPendingPages(PendingPageMap::rotation(index, turns, upright));
    tab->bumpRevision(true);
    emit changed();
}

void VORUdovarViewModel::movePage(int from, int to)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    try {
        core::PDFPageOperationsService::reorderPage(*tab->document(), from, to);
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return;
    }
    if (from != to)
        tab->remapPendingPages(PendingPageMap::move(from, to));
    tab->setActivePageIndex(to);
    tab->bumpRevision(true);
    emit changed();
}

void VORUdovarViewModel::deletePage(int index)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    try {
        core::PDFPageOperationsService::deletePages(*tab->document(), {index});
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return;
    }
    tab->remapPendingPages(PendingPageMap::deletion(index));
    tab->bumpRevision(true);
    emit changed();
    showToast(tanuText(fmt::format("Deleted page {}.", index + 1), fmt::format("Sayfa {} silindi.", index + 1)), false);
}

void VORUdovarViewModel::exportPages(core::PDFExportFormat format, double dpi)
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickExportDirectory([self, tab, format, dpi](PDFFileDialogs::File folder) {
        if (!self || !folder)
            return;
        auto bytesData = self->documentBytes(*tab);
        if (!bytesData)
            return;
        platform::Bytes bytes = std::move(*bytesData);
        std::string title = tab->title();
        self->runBackgroundWork(
            tanuText("Exporting pages…", "Sayfalar dışa aktarılıyor…"),
            [self, bytes = std::move(bytes), title, format, dpi, folder = *folder]() -> JobInstall {
                auto document = platform::PdfDocument::open(bytes);
                if (!document)
                    throw core::VORUdovarError::failedToLoadDocument(title);
                auto files = core::PDFPageOperationsService::exportPages(*document, std::nullopt, format, dpi, 0.88,
                                                                         folder, title);
                return [self, files, format] {
                    if (!self)
                        return;
                    std::string extension(core::fileExtension(format));
                    self->showToast(tanuText(fmt::format("Exported {} {} files.", files.size(), extension),
                                             fmt::format("{} {} dosyası aktarıldı.", files.size(), extension)),
                                    false);
                    self->services_.workspace->revealFiles(files);
                };
            });
    });
}

// ---------------------------------------------------------------------------
// Page insertion, stamps and metadata

void VORUdovarViewModel::insertBlankPage(bool afterActive)
{
    PDFTabDocument* tab = activeTab();
    if (!tab || refuseLocked(*tab))
        return;
    std::optional<platform::Size> current;
    if (auto page = tab->document()->page(tab->activePageIndex()))
        current = core::PDFRenderingUtilities::uprightPageSize(*page);
    platform::Size size = core::pointSize(blankPageSize_, current);
    int index =
        afterActive ? std::min(tab->activePageIndex() + 1, tab->pageCount()) : std::max(tab->activePageIndex(), 0);
    try {
        core::PDFEditCommitEngine::insertBlankPage(*tab->document(), index, size);
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return;
    }
    tab->remapPendingPages(PendingPageMap::insertion(index));
    tab->setActivePageIndex(index);
    tab->bumpRevision(true);
    std::string time = timeText();
    std::string status = tanuText(fmt::format("✓ Inserted blank page at #{} ({})", index + 1, time),
                                  fmt::format("✓ Sayfa #{} olarak boş sayfa eklendi ({})", index + 1, time));
    tab->setLastEditStatus(status);
    emit changed();
    showToast(status, false);
}

void VORUdovarViewModel::duplicateActivePage()
{
    PDFTabDocument* tab = activeTab();
    if (!tab || refuseLocked(*tab))
        return;
    int a = tab->activePageIndex();
    try {
        core::PDFEditCommitEngine::duplicatePage(*tab->document(), a);
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return;
    }
    tab->remapPendingPages(PendingPageMap::insertion(a + 1));
    tab->setActivePageIndex(a + 1);
    tab->bumpRevision(true);
    std::string time = timeText();
    std::string status = tanuText(fmt::format("✓ Duplicated page {} → #{} ({})", a + 1, a + 2, time),
                                  fmt::format("✓ Sayfa {} çoğaltıldı → #{} ({})", a + 1, a + 2, time));
    tab->setLastEditStatus(status);
    emit changed();
    showToast(status, false);
}

void VORUdovarViewModel::applyWatermarkAndPageStamps()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    std::string watermark = platform::unicode::trimmed(watermarkText_);
    std::string header = platform::unicode::trimmed(stampHeaderText_);
    std::string footer = platform::unicode::trimmed(stampFooterText_);
    if (watermark.empty() && header.empty() && footer.empty() && !stampAddPageNumbers_) {
        showToast(tanuText("Enter a watermark, header/footer, or enable page numbers first.",
                           "Önce filigran, üst/alt bilgi yazın veya sayfa numarasını açın."),
                  true);
        return;
    }
    auto bytesData = documentBytes(*tab);
    if (!bytesData)
        return;
    platform::Bytes bytes = std::move(*bytesData);
    auto optional = [](const std::string& text) { return text.empty() ? std::nullopt : std::optional(text); };
    double opacity = watermarkOpacity_;
    bool numbers = stampAddPageNumbers_;
    kit::TanuLanguage language = language_;
    QPointer<VORUdovarViewModel> self(this);
    runDocumentJob(
        tanuText("Applying watermark & page stamps across all pages…",
                 "Tüm sayfalara filigran ve sayfa bilgisi uygulanıyor…"),
        tab,
        [self, bytes = std::move(bytes), watermark = optional(watermark), header = optional(header),
         footer = optional(footer), opacity, numbers, language]() -> std::function<void(PDFTabDocument&)> {
            platform::Bytes stamped =
                core::PDFEditCommitEngine::applyPageStamps(bytes, watermark, opacity, header, footer, numbers);
            auto size = static_cast<std::int64_t>(stamped.size());
            std::shared_ptr<platform::PdfDocument> document = platform::PdfDocument::open(std::move(stamped));
            if (!document)
                throw core::VORUdovarError::failedToCreatePDFContext();
            return [self, document, size, language](PDFTabDocument& tab) {
                int pages = document->pageCount();
                tab.replaceDocument(document, size, true);
                std::string time = self->timeText();
                std::string status =
                    tanuText(fmt::format("✓ Applied page stamps to {} page(s) ({})", pages, time),
                             fmt::format("✓ {} sayfaya filigran / sayfa bilgisi işlendi ({})", pages, time), language);
                tab.setLastEditStatus(status);
                emit self->changed();
                self->showToast(status, false);
            };
        });
}

void VORUdovarViewModel::loadMetadataFromActiveTab()
{
    PDFTabDocument* tab = activeTab();
    if (!tab || tab->isLocked()) {
        setMetadataDraft({});
        return;
    }
    setMetadataDraft(core::PDFEditCommitEngine::readMetadata(*tab->document()));
}

void VORUdovarViewModel::saveMetadataToActiveTab()
{
    PDFTabDocument* tab = activeTab();
    if (!tab || refuseLocked(*tab))
        return;
    core::PDFEditCommitEngine::updateMetadata(*tab->document(), metadataDraft_);
    tab->bumpRevision(true);
    std::string status = tanuText("✓ PDF metadata updated (", "✓ PDF meta verileri güncellendi (") + timeText() + ")";
    tab->setLastEditStatus(status);
    emit changed();
    showToast(status, false);
}

} // namespace tanu::studio
