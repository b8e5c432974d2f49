/*
 * Turns the tab's redaction queue, the editing mode and the typed passwords into texts, lists and
 * flags for QML, and passes the pane's actions on to the model. Nothing is cached here: a getter
 * reads the model or the tab afresh on each call, so the pane shows the present state after a
 * changed signal. Toggling the mode, burning, scrubbing and encrypting first test the same
 * condition that enables their control, so a call made while it is disabled does nothing.
 */
#include "app/Views/Inspector/SecurityRedactInspectorState.h"

#include "app/Models/VORUdovarViewModel.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::app {

QString SecurityRedactInspectorState::redactionDescription() const
{
    return t("Rasterizes redacted pages and burns opaque black boxes into pixels — permanently destroying underlying "
             "text streams.",
             "Sansürlü sayfaları rasterize eder ve opak siyah kutuları piksele gömer — alttaki metin akışını kalıcı "
             "olarak yok eder.");
}

bool SecurityRedactInspectorState::modeActive() const
{
    return model() && model()->editing().isRedactionMode();
}

QString SecurityRedactInspectorState::modeText() const
{
    return modeActive() ? t("Drawing Mode Active (Drag on PDF)", "Çizim Modu Aktif (PDF Üzerinde Sürükle)")
                        : t("Draw Redaction Boxes", "Sansür Kutusu Çiz");
}

QString SecurityRedactInspectorState::modeIcon() const
{
    return modeActive() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("crop");
}

bool SecurityRedactInspectorState::hasQueue() const
{
    return hasTab() && !tab()->pendingRedactions().empty();
}

QString SecurityRedactInspectorState::queueHeader() const
{
    // Without a tab the count is 0 and the header still reads "Pending Regions (0)"; hasQueue()
    // tells whether there is anything to list.
    std::size_t n = hasTab() ? tab()->pendingRedactions().size() : 0;
    return t(fmt::format("Pending Regions ({})", n), fmt::format("Bekleyen Bölgeler ({})", n));
}

QVariantList SecurityRedactInspectorState::regions() const
{
    QVariantList list;
    if (!hasTab())
        return list;
    for (const auto& region : tab()->pendingRedactions()) {
        // Page indexes count from 0 and the shown numbers from 1: index 4 gives "Page 5".
        auto page = region.pageIndex + 1;
        // QML hands this text back to removeRegion() to name the box.
        list.append(QVariantMap{{"id", QString::fromStdString(region.id.uuidString())},
                                {"pageText", t(fmt::format("Page {}", page), fmt::format("Sayfa {}", page))}});
    }
    return list;
}

QString SecurityRedactInspectorState::metadataDescription() const
{
    return t("Removes Author, Creator, Producer, Subject, Keywords, and timestamps.",
             "Yazar, Oluşturucu, Konu, Anahtar Kelimeler ve tarih bilgilerini siler.");
}

bool SecurityRedactInspectorState::encryptEnabled() const
{
    // hasTab() comes first because model() is dereferenced right after it without a test of its
    // own.
    return hasTab() && !model()->tools().encryptUserPassword().empty() && !isLocked();
}

void SecurityRedactInspectorState::toggleMode()
{
    if (modeEnabled())
        model()->editing().setIsRedactionMode(!model()->editing().isRedactionMode());
}

void SecurityRedactInspectorState::clearQueue()
{
    if (model())
        model()->clearRedactions();
}

void SecurityRedactInspectorState::removeRegion(const QString& id)
{
    if (model())
        model()->removeRedactionByID(id);
}

void SecurityRedactInspectorState::burn()
{
    if (burnEnabled())
        model()->applyTrueRedactions();
}

void SecurityRedactInspectorState::scrub()
{
    if (scrubEnabled())
        model()->scrubMetadataOnly();
}

void SecurityRedactInspectorState::encrypt()
{
    if (!encryptEnabled())
        return;
    // A copy, so clearing it leaves the typed password in the store as it was. The trimmed text is
    // used for the test only: " a " goes on with its spaces, while "   " becomes empty.
    std::string owner = model()->tools().encryptOwnerPassword();
    if (platform::unicode::trimmed(owner).empty())
        owner.clear();
    model()->encryptAndSave(model()->tools().encryptUserPassword(), owner);
}

} // namespace tanu::app
