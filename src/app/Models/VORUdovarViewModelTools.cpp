// Whole-document tools: OCR, compression, metadata scrub, redaction,
// password protection and comparison.
#include "app/Models/StudioErrorText.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Diff/PDFTextDiffService.h"
#include "core/Editing/PDFEditCommitEngine.h"
#include "core/Engine/PDFCompressionEngine.h"
#include "core/Engine/PDFMetadataScrubber.h"
#include "core/Models/VORUdovarError.h"
#include "core/OCR/SearchablePDFBuilder.h"
#include "core/Security/PDFEncryptionService.h"
#include "core/Security/TrueRedactionService.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuByteFormatter.h"
#include "platform/io/FileIO.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <algorithm>

namespace tanu::studio {

using kit::tanuText;

// Work comes in two stages: the BytesWork turns the bytes into a new document without touching a
// tab, and the function it returns installs that result in the tab it is handed. Scrubbing,
// compression and redaction below follow the same split. With no active tab, or one that
// refuseLocked turns down, nothing is started.
void VORUdovarViewModel::runSearchableOCR()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    // Both settings are read now and captured by value, so changing them in the tool panel later
    // does not reach a job that has already started.
    auto languages = tools_->ocrLanguages();
    bool accurate = tools_->ocrAccurate();
    auto progress = makeProgressReporter();
    QPointer<VORUdovarViewModel> self(this);
    BytesWork work = [self, languages, accurate, progress](const platform::Bytes& bytes) {
        auto result = core::SearchablePDFBuilder::buildSearchablePDF(
            bytes, 200, 0.85, languages, accurate,
            [progress](std::int64_t done, std::int64_t total) { progress(done, total); });
        // Only pdfData is moved out of the result; the line count and the extracted text are still
        // read from it below.
        MadeDocument made = madeDocument(std::move(result.pdfData));
        auto lines = static_cast<int>(result.recognizedLineCount);
        return std::function<void(PDFTabDocument&)>(
            [self, made, lines, text = result.extractedText](PDFTabDocument& tab) {
                // Count, text and document are all in place before changed() goes out, so a
                // listener never sees the new text beside the old document.
                tab.setLastOCRLineCount(lines);
                tab.setLastOCRText(text);
                tab.replaceDocument(made.document, made.size, true, std::nullopt, made.shown);
                emit self->changed();
                self->showToast(tanuText(fmt::format("Searchable PDF ready ({} lines embedded).", lines),
                                         fmt::format("Aranabilir PDF hazır ({} satır gömüldü).", lines)),
                                false);
            });
    };
    workOnShownBytes(tanuText("Running Tesseract OCR…", "Tesseract OCR çalıştırılıyor…"), tab, std::move(work));
}

// The job ends in one of two installs. With an original of 1000 bytes, a copy of 999 replaces the
// document and its statistics are kept; a copy of 1000 or more only shows a toast and leaves the
// tab as it was.
void VORUdovarViewModel::runCompression()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    auto profile = tools_->currentCompressionProfile();
    bool scrub = tools_->scrubMetadataOnCompress();
    auto progress = makeProgressReporter();
    QPointer<VORUdovarViewModel> self(this);
    // A function of the tab is passed here instead of a ready BytesWork, because the size must be
    // read from the tab first. The inner work then carries just that number and does not reach for
    // the tab itself.
    workOnShownBytes(tanuText("Compressing PDF…", "PDF sıkıştırılıyor…"), tab,
                     [self, profile, scrub, progress](const PDFTabDocument& tab) {
                         // Anything below 1 counts as unknown: a size of 0 falls back to the
                         // length of the bytes, while 1 is already taken as it stands.
                         std::int64_t size = tab.byteCount();
                         return BytesWork([self, size, profile, scrub, progress](const platform::Bytes& bytes) {
                             // Without a known size the saving is measured from the bytes shown.
                             std::int64_t original = size >= 1 ? size : static_cast<std::int64_t>(bytes.size());
                             auto source = platform::PdfDocument::open(bytes);
                             // Throwing here means no install function is returned, so the tab's
                             // document stays as it is.
                             if (!source)
                                 throw core::VORUdovarError::failedToLoadDocument("PDF");
                             auto output = core::PDFCompressionEngine::compress(
                                 *source, original, profile, scrub,
                                 [progress](std::int64_t done, std::int64_t total) { progress(done, total); });
                             // The statistics are copied out before output.data is moved from, and
                             // both installs below capture that copy by value.
                             core::CompressionStats stats = output.stats;
                             // The user asked for a smaller file: a copy that is not smaller
                             // does not replace the document, nor is it opened.
                             if (stats.compressedBytes >= stats.originalBytes)
                                 return std::function<void(PDFTabDocument&)>([self, stats](PDFTabDocument&) {
                                     std::string would = kit::TanuByteFormatter::format(stats.compressedBytes);
                                     std::string now = kit::TanuByteFormatter::format(stats.originalBytes);
                                     self->showToast(tanuText("Already compact: the compressed copy would be " + would +
                                                                  " (now " + now + "). The document is unchanged.",
                                                              "Belge zaten sıkışık: sıkıştırılmış hali " + would +
                                                                  " olurdu (şu an " + now + "). Belge değiştirilmedi."),
                                                     false);
                                 });
                             MadeDocument made = madeDocument(std::move(output.data));
                             return std::function<void(PDFTabDocument&)>([self, made, stats](PDFTabDocument& tab) {
                                 tab.setLastCompressionStats(stats);
                                 // The size handed over is the engine's own compressedBytes, the
                                 // same figure the size test above and the toast below use, so the
                                 // three cannot disagree.
                                 tab.replaceDocument(made.document, stats.compressedBytes, true, std::nullopt,
                                                     made.shown);
                                 emit self->changed();
                                 std::string size = kit::TanuByteFormatter::format(stats.compressedBytes);
                                 // One decimal is kept, so savings of 37.46 percent read as 37.5.
                                 std::string percent = fmt::format("{:.1f}", stats.savingsPercent());
                                 self->showToast(tanuText("Compressed to " + size + " (" + percent + "% saved).",
                                                          size + " boyutuna sıkıştırıldı (%" + percent + " kazanç)."),
                                                 false);
                             });
                         });
                     });
}

// The simplest of the byte jobs: no settings to capture and no progress to report. The scrubbed
// bytes go straight into madeDocument inside the work, so an exception from either step comes
// before any change to the tab.
void VORUdovarViewModel::scrubMetadataOnly()
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    QPointer<VORUdovarViewModel> self(this);
    BytesWork work = [self](const platform::Bytes& bytes) {
        MadeDocument made = madeDocument(core::PDFMetadataScrubber::scrub(bytes));
        return std::function<void(PDFTabDocument&)>([self, made](PDFTabDocument& tab) {
            tab.replaceDocument(made.document, made.size, true, std::nullopt, made.shown);
            emit self->changed();
            self->showToast(tanuText("All document metadata stripped.", "Tüm belge meta verileri temizlendi."), false);
        });
    };
    workOnShownBytes(tanuText("Scrubbing metadata…", "Meta veriler temizleniyor…"), tab, std::move(work));
}

// ---------------------------------------------------------------------------
// Redaction and passwords

void VORUdovarViewModel::addRedaction(const core::RedactionRegion& region)
{
    // An empty region is dropped here, without a signal, and does not enter the queue.
    PDFTabDocument* tab = activeTab();
    if (!tab || region.isEmpty())
        return;
    // The queue is edited as a local copy; the tab sees the new box only once setPendingRedactions
    // writes the copy back. removeRedaction works the same way.
    auto regions = tab->pendingRedactions();
    regions.push_back(region);
    tab->setPendingRedactions(std::move(regions));
    emit changed();
}

// Takes a box out of the queue by its id alone. An id that is not in the queue leaves the list as
// it was, though it is still written back and changed() is still emitted.
void VORUdovarViewModel::removeRedaction(const platform::Uuid& id)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    auto regions = tab->pendingRedactions();
    std::erase_if(regions, [&](const core::RedactionRegion& r) { return r.id == id; });
    tab->setPendingRedactions(std::move(regions));
    emit changed();
}

// Empties only the queue. Boxes already burnt in by applyTrueRedactions are part of the page
// content by then and are not brought back.
void VORUdovarViewModel::clearRedactions()
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    tab->setPendingRedactions({});
    emit changed();
}

// Burns the queued boxes into a new document. Queue, redaction mode and text results are touched
// only in the install step, so if redact throws, the boxes are still queued for another try.
void VORUdovarViewModel::applyTrueRedactions()
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    // This copy fixes the set for the whole job: it says what to burn, which boxes leave the queue
    // afterwards, which pages count as redrawn and what number the toast shows.
    auto regions = tab->pendingRedactions();
    if (regions.empty()) {
        showToast(tanuText("Draw at least one redaction box on the page first.",
                           "Önce sayfa üzerinde en az bir sansür kutusu çizin."),
                  true);
        return;
    }
    QPointer<VORUdovarViewModel> self(this);
    BytesWork work = [self, regions](const platform::Bytes& bytes) {
        MadeDocument made = madeDocument(core::TrueRedactionService::redact(bytes, regions, 200, 0.9, false));
        return std::function<void(PDFTabDocument&)>([self, made, regions](PDFTabDocument& tab) {
            // Only the burnt boxes leave the queue; boxes drawn while the job ran stay.
            auto remaining = tab.pendingRedactions();
            // Boxes are matched by whole-value equality with the captured set. If A and B were
            // queued at the start and C was drawn meanwhile, A and B go and C remains.
            std::erase_if(remaining, [&](const core::RedactionRegion& r) {
                return std::find(regions.begin(), regions.end(), r) != regions.end();
            });
            tab.setPendingRedactions(std::move(remaining));
            // Redaction mode ends even when boxes drawn during the job are still waiting in the
            // queue.
            self->editing_->setIsRedactionMode(false);
            // What was read from the content before may quote what is gone now.
            tab.clearTextResults();
            // The page map is built from the burnt regions, not from what remains queued, since
            // only those boxes changed pages in this document. The other tools pass std::nullopt
            // in this place.
            tab.replaceDocument(made.document, made.size, true, PendingPageMap::redrawingPagesOf(regions), made.shown);
            emit self->changed();
            std::size_t n = regions.size();
            self->showToast(tanuText(fmt::format("Permanently redacted {} region(s) & destroyed underlying text.", n),
                                     fmt::format("{} bölge kalıcı olarak sansürlendi ve alttaki metin yok edildi.", n)),
                            false);
        });
    };
    workOnShownBytes(tanuText("Applying permanent redaction…", "Kalıcı sansür uygulanıyor…"), tab, std::move(work));
}

namespace {

// Writes a protected copy of `document` to `file`, the pending edits burnt
// in; the tab itself is not changed.
void writeEncrypted(std::shared_ptr<platform::PdfDocument> document, const std::vector<core::PDFEditItem>& edits,
                    const std::string& userPassword, const std::string& ownerPassword,
                    const std::filesystem::path& file)
{
    // Without edits the document goes to encryption as it came. Otherwise the edits are committed
    // into its bytes and the result is reopened, because encrypt takes an open document and not
    // bytes. The pointer is a by-value parameter, so reassigning it leaves the caller's pointer
    // alone.
    if (!edits.empty()) {
        document = platform::PdfDocument::open(core::PDFEditCommitEngine::commit(document->bytes(), edits).data);
        // The check comes before encrypt is called, so a failed reopening ends the job without
        // this function writing to the target file.
        if (!document)
            throw core::VORUdovarError::failedToCreatePDFContext();
    }
    core::PDFEncryptionService::encrypt(*document, userPassword, ownerPassword, file);
}

} // namespace

// Runs in three steps: the checks here, then the save dialog, then the encryption job started from
// the dialog's callback. The result goes to the chosen file only; the install step ignores the tab
// and just reports through noteEncrypted.
void VORUdovarViewModel::encryptAndSave(const std::string& userPassword, const std::string& ownerPassword)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    // Trimming serves only this test. The password is passed on as typed, so " abc " keeps its
    // outer spaces, while one made up of spaces is refused.
    if (platform::unicode::trimmed(userPassword).empty()) {
        showToast(tanuText("Enter a user password.", "Bir kullanıcı parolası girin."), true);
        return;
    }
    // A protected copy without the queued boxes would hand out what they were to hide.
    if (!tab->pendingRedactions().empty()) {
        showToast(tanuText("Apply or clear the queued redactions before protecting the document.",
                           "Belgeyi korumadan önce sıradaki sansürleri uygulayın veya temizleyin."),
                  true);
        return;
    }
    // An owner password of spaces counts as none: the user password stands in.
    std::string owner = platform::unicode::trimmed(ownerPassword).empty() ? userPassword : ownerPassword;
    QPointer<VORUdovarViewModel> self(this);
    // The callback holds the tab that was active when the command was given, so switching tabs
    // while the dialog is open does not change which document is encrypted.
    services_.dialogs->savePDF(
        PDFFileDialogs::suggestedPDFName(tab->title() + "-encrypted"), tab->folder(),
        [self, tab, userPassword, owner](PDFFileDialogs::File file) {
            // An empty file means that none was chosen; the call then ends quietly and the
            // passwords stay in their fields.
            if (!self || !file)
                return;
            self->workOnDocumentCopy(tanuText("Encrypting PDF…", "PDF şifreleniyor…"), tab,
                                     [self, userPassword, owner, file = *file](const PDFTabDocument& tab) {
                                         // Pending edits are read when the job takes up the tab,
                                         // after the dialog has been answered, and are captured by
                                         // value. The work therefore commits a fixed list,
                                         // whatever is edited later.
                                         return CopyWork([self, userPassword, owner, file, edits = tab.pendingEdits()](
                                                             std::shared_ptr<platform::PdfDocument> document) {
                                             writeEncrypted(std::move(document), edits, userPassword, owner, file);
                                             return std::function<void(PDFTabDocument&)>(
                                                 [self, file](PDFTabDocument&) { self->noteEncrypted(file); });
                                         });
                                     });
        });
}

// Called only from the install step of encryptAndSave, that is after encrypt has returned. If it
// throws instead, the password fields keep their content and the user can try again without
// retyping.
void VORUdovarViewModel::noteEncrypted(const std::filesystem::path& file)
{
    // The passwords have done their work: they do not stay on screen.
    tools_->clearEncryptPasswords();
    // Only the last path component is shown: /docs/report-encrypted.pdf appears as
    // report-encrypted.pdf.
    std::string name = file.filename().string();
    showToast(tanuText("Encrypted PDF saved to " + name + ".", "Şifreli PDF kaydedildi: " + name + "."), false);
}

// ---------------------------------------------------------------------------
// Comparison

void VORUdovarViewModel::compareWithFile()
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickPDFs(false, PDFFileDialogs::comparePrompt(), [self, tab](PDFFileDialogs::Files files) {
        if (!self || files.empty())
            return;
        // The left side is fetched after a file has been picked, so it reflects the tab at that
        // moment and not when the dialog was opened.
        std::shared_ptr<const platform::Bytes> left = self->documentBytes(*tab);
        if (!left)
            return;
        std::filesystem::path file = files.front();
        self->runBackgroundWork(tanuText("Computing line-level diff…", "Satır bazlı fark hesaplanıyor…"),
                                [self, tab, left = std::move(left), file]() -> JobInstall {
                                    // The file is read inside the job, next to the comparison. A
                                    // failed read that throws therefore ends the job before there
                                    // is a report to install.
                                    platform::Bytes right = platform::readFile(file);
                                    auto report = core::PDFTextDiffService::compare(*left, right);
                                    return [self, tab, report, name = file.filename().string()] {
                                        // The captured tab pointer keeps the object alive, but the
                                        // tab may have been closed during the comparison, or the
                                        // view model may be gone. In both cases the report is
                                        // dropped.
                                        if (!self || !self->isOpen(tab.get()))
                                            return;
                                        tab->setDiffReport(report);
                                        tab->setDiffTargetTitle(name);
                                        emit self->changed();
                                        self->showToast(
                                            tanuText(fmt::format("Diff complete: +{} / -{} lines.", report.totalAdded(),
                                                                 report.totalRemoved()),
                                                     fmt::format("Karşılaştırma tamamlandı: +{} / -{} satır.",
                                                                 report.totalAdded(), report.totalRemoved())),
                                            false);
                                    };
                                });
    });
}

// Compares the active tab with another open one. The report and the other tab's title are stored
// on the active tab only, and unlike compareWithFile this ends without a toast.
void VORUdovarViewModel::compareWithTab(const TabPointer& other)
{
    TabPointer tab = activeTabPointer();
    if (!tab || !other)
        return;
    std::shared_ptr<const platform::Bytes> left = documentBytes(*tab);
    // The right side is requested only if the left one was obtained, so the single null test below
    // covers both.
    std::shared_ptr<const platform::Bytes> right = left ? documentBytes(*other) : nullptr;
    if (!right)
        return;
    // The title is copied before the job starts, so the report names the other tab as it was
    // called then, and the job need not hold that tab.
    std::string title = other->title();
    QPointer<VORUdovarViewModel> self(this);
    runBackgroundWork(tanuText("Computing line-level diff…", "Satır bazlı fark hesaplanıyor…"),
                      [self, tab, left = std::move(left), right = std::move(right), title]() -> JobInstall {
                          auto report = core::PDFTextDiffService::compare(*left, *right);
                          return [self, tab, report, title] {
                              // Only the tab that receives the report has to be still open. The
                              // other one may be closed meanwhile, as the job shares ownership of
                              // its bytes.
                              if (!self || !self->isOpen(tab.get()))
                                  return;
                              tab->setDiffReport(report);
                              tab->setDiffTargetTitle(title);
                              emit self->changed();
                          };
                      });
}

} // namespace tanu::studio
