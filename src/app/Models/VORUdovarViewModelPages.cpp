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

// The index counts from 0 and is clamped to the document: with 5 pages, 9 goes to 4 and -1 goes to
// 0.
void VORUdovarViewModel::goToPage(int index)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    int count = tab->pageCount();
    // Must come before the clamp. With no pages the upper bound would be -1, below the lower one,
    // and std::clamp is undefined for that.
    if (count == 0)
        return;
    tab->setActivePageIndex(std::clamp(index, 0, count - 1));
    emit changed();
}

// Makes a new document from the pages named by the expression and opens it in a tab of its own.
// The source tab's document is not replaced.
void VORUdovarViewModel::splitActiveDocument(const std::string& rangeExpression)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    QPointer<VORUdovarViewModel> self(this);
    CopyWork work =
        [self, rangeExpression](std::shared_ptr<platform::PdfDocument> source) -> std::function<void(PDFTabDocument&)> {
        MadeDocument made = madeDocument(core::PDFPageOperationsService::split(*source, rangeExpression));
        return [self, made, rangeExpression](PDFTabDocument& tab) {
            int pages = made.document->pageCount();
            // The expression becomes part of the title: a tab "Report" split with "2-4" opens
            // "Report (2-4)".
            self->openMadeInNewTab(tab.title() + " (" + rangeExpression + ")", made);
            self->showToast(tanuText(fmt::format("Extracted {} pages to new tab.", pages),
                                     fmt::format("{} sayfa yeni sekmeye ayrıldı.", pages)),
                            false);
        };
    };
    workOnDocumentCopy(tanuText("Splitting pages…", "Sayfalar ayrılıyor…"), tab, std::move(work));
}

namespace {

// Progress label shared by rotating, moving, deleting, inserting and duplicating pages.
std::string updatingPagesLabel()
{
    return tanuText("Updating pages…", "Sayfalar güncelleniyor…");
}

} // namespace

// Rotates the page in a copy of the document and reports the turn that really happened as a page
// map. The map rests on the rotation read before and after, not on the degrees asked for.
void VORUdovarViewModel::rotatePage(int index, int degrees)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    changeDocumentCopy(updatingPagesLabel(), tab, [index, degrees](platform::PdfDocument& document) {
        int before = 0;
        platform::Size upright;
        // Rotation and upright size are read before the call, since the map describes the page as
        // it was. For an index without a page the defaults stay, and no turn is reported below.
        if (auto page = document.page(index)) {
            before = page->rotation();
            upright = page->uprightSize();
        }
        core::PDFPageOperationsService::rotatePage(document, index, degrees);
        int after = document.page(index) ? document.page(index)->rotation() : before;
        // Brings the difference into 0 to 270 degrees and counts quarter turns. From 270 to 0 the
        // difference is -270, which becomes 90 and so 1 turn; from 0 to 270 it is 3 turns. The
        // added 360 is needed because % keeps the sign in C++.
        int turns = (((after - before) % 360 + 360) % 360) / 90;
        DocumentChange change;
        if (turns != 0)
            change.pages = PendingPageMap::rotation(index, turns, upright);
        return change;
    });
}

// Moves a page within a copy of the document and makes its new position the active page.
void VORUdovarViewModel::movePage(int from, int to)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    changeDocumentCopy(updatingPagesLabel(), tab, [from, to](platform::PdfDocument& document) {
        core::PDFPageOperationsService::reorderPage(document, from, to);
        DocumentChange change;
        // Moving a page onto itself shifts no other page, so the map is left unset.
        if (from != to)
            change.pages = PendingPageMap::move(from, to);
        change.activePage = to;
        return change;
    });
}

// Deletes one page in a copy of the document. The map records the gap, so that what is tied to
// later pages can follow them to their new numbers.
void VORUdovarViewModel::deletePage(int index)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    QPointer<VORUdovarViewModel> self(this);
    changeDocumentCopy(updatingPagesLabel(), tab, [self, index](platform::PdfDocument& document) {
        core::PDFPageOperationsService::deletePages(document, {index});
        DocumentChange change;
        change.pages = PendingPageMap::deletion(index);
        // Held back until the change is handed over, so the toast does not announce a deletion
        // that failed. The index counts from 0 and the message from 1: index 4 reads "page 5".
        change.then = [self, index](PDFTabDocument&) {
            if (self)
                self->showToast(
                    tanuText(fmt::format("Deleted page {}.", index + 1), fmt::format("Sayfa {} silindi.", index + 1)),
                    false);
        };
        return change;
    });
}

// Asks for a folder first, then renders in the background and finally shows the files. A locked
// document is refused before the dialog opens.
void VORUdovarViewModel::exportPages(core::PDFExportFormat format, double dpi)
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickExportDirectory([self, tab, format, dpi](PDFFileDialogs::File folder) {
        if (!self || !folder)
            return;
        // The bytes are fetched after the folder is chosen, so the export shows the tab as it is
        // then. A null result ends the export.
        std::shared_ptr<const platform::Bytes> bytes = self->documentBytes(*tab);
        if (!bytes)
            return;
        // The title is copied because the job uses it for the files and for its error, without
        // touching the tab.
        std::string title = tab->title();
        self->runBackgroundWork(
            tanuText("Exporting pages…", "Sayfalar dışa aktarılıyor…"),
            [self, bytes = std::move(bytes), title, format, dpi, folder = *folder]() -> JobInstall {
                // The job opens its own document over the captured bytes instead of sharing the
                // tab's document object. Bytes that do not open end the job with an error naming
                // the document.
                auto document = platform::PdfDocument::open(*bytes);
                if (!document)
                    throw core::VORUdovarError::failedToLoadDocument(title);
                auto files = core::PDFPageOperationsService::exportPages(*document, std::nullopt, format, dpi, 0.88,
                                                                         folder, title);
                // Second stage of the job: it runs with the finished file list, tests that the
                // view model still exists, then reports the count and reveals the files.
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
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    QPointer<VORUdovarViewModel> self(this);
    // Page size and active page are read now and captured by value, so a change of either while
    // the work runs does not move the new page.
    core::PDFBlankPageSize blankSize = pages_->blankPageSize();
    // The page the user sees as the active one when asking.
    int active = tab->activePageIndex();
    changeDocumentCopy(updatingPagesLabel(), tab,
                       [self, blankSize, active, afterActive](platform::PdfDocument& document) {
                           // Stays empty when there is no page at the active index; pointSize gets
                           // the empty value and has to choose a size without it.
                           std::optional<platform::Size> current;
                           if (auto page = document.page(active))
                               current = core::PDFRenderingUtilities::uprightPageSize(*page);
                           platform::Size size = core::pointSize(blankSize, current);
                           // The new page takes the index after the active page or the active
                           // page's own index. With 3 pages and active index 2, "after" gives
                           // min(3, 3) = 3, which appends; "before" gives 2 and pushes the old
                           // page back. The bounds also hold for an active index outside the
                           // document.
                           int index = afterActive ? std::min(active + 1, document.pageCount()) : std::max(active, 0);
                           core::PDFEditCommitEngine::insertBlankPage(document, index, size);
                           DocumentChange change;
                           // Map and active page use the same index as the insertion itself. If
                           // they differed, later pages would be matched to the wrong old ones and
                           // the view would not land on the new page.
                           change.pages = PendingPageMap::insertion(index);
                           change.activePage = index;
                           change.then = [self, index](PDFTabDocument& tab) {
                               if (!self)
                                   return;
                               std::string time = self->timeText();
                               std::string status =
                                   tanuText(fmt::format("✓ Inserted blank page at #{} ({})", index + 1, time),
                                            fmt::format("✓ Sayfa #{} olarak boş sayfa eklendi ({})", index + 1, time));
                               tab.setLastEditStatus(status);
                               emit self->changed();
                               self->showToast(status, false);
                           };
                           return change;
                       });
}

// Puts a copy right after the active page and makes the copy active.
void VORUdovarViewModel::duplicateActivePage()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    QPointer<VORUdovarViewModel> self(this);
    int a = tab->activePageIndex();
    changeDocumentCopy(updatingPagesLabel(), tab, [self, a](platform::PdfDocument& document) {
        core::PDFEditCommitEngine::duplicatePage(document, a);
        DocumentChange change;
        // To the page map a duplicate is an insertion behind the original: pages up to the
        // original keep their index and later ones move by one.
        change.pages = PendingPageMap::insertion(a + 1);
        change.activePage = a + 1;
        change.then = [self, a](PDFTabDocument& tab) {
            if (!self)
                return;
            std::string time = self->timeText();
            // Both numbers count from 1: duplicating index 0 reads "Duplicated page 1 → #2".
            std::string status = tanuText(fmt::format("✓ Duplicated page {} → #{} ({})", a + 1, a + 2, time),
                                          fmt::format("✓ Sayfa {} çoğaltıldı → #{} ({})", a + 1, a + 2, time));
            tab.setLastEditStatus(status);
            emit self->changed();
            self->showToast(status, false);
        };
        return change;
    });
}

// Stamps watermark, header, footer and page numbers in one pass over the shown bytes, then
// installs the result as the tab's document. At least one of the four must be asked for.
void VORUdovarViewModel::applyWatermarkAndPageStamps()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    // Trimmed first, so that a field holding only spaces counts as empty in the test below and is
    // not stamped.
    std::string watermark = platform::unicode::trimmed(tools_->watermarkText());
    std::string header = platform::unicode::trimmed(tools_->stampHeaderText());
    std::string footer = platform::unicode::trimmed(tools_->stampFooterText());
    if (watermark.empty() && header.empty() && footer.empty() && !tools_->stampAddPageNumbers()) {
        showToast(tanuText("Enter a watermark, header/footer, or enable page numbers first.",
                           "Önce filigran, üst/alt bilgi yazın veya sayfa numarasını açın."),
                  true);
        return;
    }
    // Turns an empty text into no value, so the engine can tell a stamp that was not asked for
    // from one with text.
    auto optional = [](const std::string& text) { return text.empty() ? std::nullopt : std::optional(text); };
    double opacity = tools_->watermarkOpacity();
    bool numbers = tools_->stampAddPageNumbers();
    kit::TanuLanguage language = language_;
    QPointer<VORUdovarViewModel> self(this);
    // The settings are captured by value; changing the fields while the stamps are applied does
    // not affect this run.
    BytesWork work = [self, watermark = optional(watermark), header = optional(header), footer = optional(footer),
                      opacity, numbers, language](const platform::Bytes& bytes) {
        MadeDocument made = madeDocument(
            core::PDFEditCommitEngine::applyPageStamps(bytes, watermark, opacity, header, footer, numbers));
        return std::function<void(PDFTabDocument&)>([self, made, language](PDFTabDocument& tab) {
            int pages = made.document->pageCount();
            // No page map is passed: the stamps go onto the pages without adding, removing or
            // moving any.
            tab.replaceDocument(made.document, made.size, true, std::nullopt, made.shown);
            std::string time = self->timeText();
            std::string status =
                tanuText(fmt::format("✓ Applied page stamps to {} page(s) ({})", pages, time),
                         fmt::format("✓ {} sayfaya filigran / sayfa bilgisi işlendi ({})", pages, time), language);
            tab.setLastEditStatus(status);
            emit self->changed();
            self->showToast(status, false);
        });
    };
    workOnShownBytes(tanuText("Applying watermark & page stamps across all pages…",
                              "Tüm sayfalara filigran ve sayfa bilgisi uygulanıyor…"),
                     tab, std::move(work));
}

// Fills the metadata draft from the active tab. Without a tab, or with a locked one, the draft is
// emptied, so that values of the previous document are not left in the form.
void VORUdovarViewModel::loadMetadataFromActiveTab()
{
    PDFTabDocument* tab = activeTab();
    if (!tab || tab->isLocked()) {
        tools_->setMetadataDraft({});
        return;
    }
    tools_->setMetadataDraft(core::PDFEditCommitEngine::readMetadata(*tab->document()));
}

// Writes the draft into a copy of the document. The draft is the shared form state that
// loadMetadataFromActiveTab fills, so it should be loaded for this tab before saving, or another
// document's values would be written.
void VORUdovarViewModel::saveMetadataToActiveTab()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    QPointer<VORUdovarViewModel> self(this);
    changeDocumentCopy(tanuText("Updating metadata…", "Meta veriler güncelleniyor…"), tab,
                       [self, metadata = tools_->metadataDraft()](platform::PdfDocument& document) {
                           core::PDFEditCommitEngine::updateMetadata(document, metadata);
                           // Neither a page map nor an active page is set, because metadata leaves
                           // the pages and their order as they are.
                           DocumentChange change;
                           change.then = [self](PDFTabDocument& tab) {
                               if (!self)
                                   return;
                               std::string status =
                                   tanuText("✓ PDF metadata updated (", "✓ PDF meta verileri güncellendi (") +
                                   self->timeText() + ")";
                               tab.setLastEditStatus(status);
                               emit self->changed();
                               self->showToast(status, false);
                           };
                           return change;
                       });
}

} // namespace tanu::studio
