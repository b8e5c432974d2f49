// The redact-and-lock pane over a real model on real files.
#include "app/Views/InspectorPaneTest.h"

#include <latch>

using namespace tanu;
using namespace tanu::studio;
using namespace tanu::studio::test;

namespace {

// Works one inspector pane through clicks and typed text, then checks both what the pane shows and
// what the model or the written PDF holds. Each test opens a document before it shows the pane;
// box() supplies a region for a page counted from zero, and encryption() asks qpdf how a saved
// copy opens with a given password. Regions put straight into the model need settle() before the
// pane is read, while jobs started by a button need waitIdle() before their toast or result is
// checked.
core::RedactionRegion box(std::int64_t page)
{
    return core::RedactionRegion(platform::Uuid::random(), page, platform::Rect{0.1, 0.1, 0.5, 0.2});
}

// Hands back qpdf's output as text, in which the callers look for the kind of password that
// matched. A run that fails is not reported apart; it shows as the expected phrase missing.
std::string encryption(const fs::path& file, const std::string& password)
{
    return runCommand(
               fillWords("qpdf PW --show-encryption IN", {{"PW", "--password=" + password}, {"IN", file.string()}}))
        .out;
}

} // namespace

TEST_F(InspectorPaneTest, RedactPaneListsRemovesAndBurnsTheQueue)
{
    open(writePdf("secret.pdf", {"Secret one", "Two", "Three", "Secret four"}));
    showPane("SecurityRedactInspectorView");
    EXPECT_FALSE(shown("queue"));
    EXPECT_FALSE(enabled("burnButton"));
    EXPECT_EQ(textOf("modeButton"), "Draw Redaction Boxes");

    // Edit mode goes on first so that the click has a mode to end; otherwise the isEditMode check
    // below would prove nothing.
    model->editing().setIsEditMode(true);
    click("modeButton");
    EXPECT_TRUE(model->editing().isRedactionMode());
    EXPECT_FALSE(model->editing().isEditMode()) << "one mode at a time";
    EXPECT_EQ(textOf("modeButton"), "Drawing Mode Active (Drag on PDF)");
    turkish();
    EXPECT_EQ(textOf("modeButton"), "Çizim Modu Aktif (PDF Üzerinde Sürükle)");
    english();

    model->addRedaction(box(0));
    settle(10);
    EXPECT_TRUE(shown("queue"));
    EXPECT_EQ(textOf("queueHeader"), "Pending Regions (1)");
    // The same rectangle on the same page again: equal boxes are not merged, so the queue counts 1
    // + 2 = 3.
    model->addRedaction(box(0));
    model->addRedaction(box(3));
    settle(10);
    EXPECT_EQ(textOf("queueHeader"), "Pending Regions (3)");
    auto* rows = item("region-2");
    ASSERT_NE(rows, nullptr);
    // Looks the row up afresh on each call and reads the text of its first child, so the label has
    // to stay first in the row. A missing row gives an empty string, which fails the comparison
    // instead of crashing.
    auto rowText = [&](int i) {
        auto* row = findItem("region-" + QString::number(i));
        return row ? row->childItems().at(0)->property("text").toString().toStdString() : std::string();
    };
    EXPECT_EQ(rowText(0), "Page 1");
    EXPECT_EQ(rowText(1), "Page 1");
    EXPECT_EQ(rowText(2), "Page 4");
    turkish();
    EXPECT_EQ(textOf("queueHeader"), "Bekleyen Bölgeler (3)");
    EXPECT_EQ(rowText(2), "Sayfa 4");
    english();

    // The ids are copied before the removal because rows 0 and 1 both read "Page 1" and the labels
    // could not tell which one went. Removing index 1 of three must leave the old first and third,
    // in that order.
    auto first = active().pendingRedactions()[0].id, last = active().pendingRedactions()[2].id;
    click("remove-1");
    ASSERT_EQ(active().pendingRedactions().size(), 2u);
    EXPECT_EQ(active().pendingRedactions()[0].id, first);
    EXPECT_EQ(active().pendingRedactions()[1].id, last);

    ASSERT_TRUE(enabled("burnButton"));
    click("burnButton");
    waitIdle();
    settle(10);
    // Three regions were queued and one removed, hence 2. The burn also empties the queue and ends
    // drawing mode, which the next checks cover.
    EXPECT_EQ(toast(), "Permanently redacted 2 region(s) & destroyed underlying text.");
    EXPECT_FALSE(shown("queue"));
    EXPECT_FALSE(model->editing().isRedactionMode());
    EXPECT_EQ(textOf("modeButton"), "Draw Redaction Boxes");

    model->addRedaction(box(1));
    settle(10);
    click("clearButton");
    EXPECT_TRUE(active().pendingRedactions().empty());
    EXPECT_FALSE(shown("queue"));
}

TEST_F(InspectorPaneTest, RedactPaneDisablingWhileBusyAndLocked)
{
    open(writePdf("p.pdf", {"Text"}));
    showPane("SecurityRedactInspectorView");
    model->addRedaction(box(0));
    // With a password already set, the encrypt button has no reason of its own to be disabled, so
    // the checks below show the effect of the job alone.
    model->tools().setEncryptUserPassword("pw");
    settle(10);
    {
        // Keeps the job running for as long as the checks need. The job holds a reference to the
        // latch, so it must end inside this block, and count_down() has to come before waitIdle()
        // or the wait could not finish. The checks in between are EXPECTs, so a failed one still
        // reaches the release.
        std::latch release(1);
        model->runBackgroundWork("Holding", [&release] {
            release.wait();
            return VORUdovarViewModel::JobInstall{};
        });
        settle(10);
        EXPECT_FALSE(enabled("burnButton"));
        EXPECT_FALSE(enabled("scrubButton"));
        EXPECT_TRUE(enabled("modeButton"));
        EXPECT_TRUE(enabled("encryptButton")) << "a job does not hold the encrypted copy";
        release.count_down();
        waitIdle();
    }
    EXPECT_TRUE(enabled("scrubButton"));

    open(encrypted(writePdf("plain.pdf", {"x"}), "locked.pdf"));
    // A region is queued here too, so the burn button is disabled by the lock and not by an empty
    // queue.
    model->addRedaction(box(0));
    settle(10);
    for (const char* name : {"modeButton", "burnButton", "scrubButton", "encryptButton"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(shown("queue"));
    click("clearButton");
    EXPECT_TRUE(active().pendingRedactions().empty()) << "Clear still works";
}

TEST_F(InspectorPaneTest, RedactPaneScrubsMetadata)
{
    auto& tab = open(writePdf("meta.pdf", {"Text"}, "/Author (Someone) /Title (Private)"));
    showPane("SecurityRedactInspectorView");
    EXPECT_EQ(textOf("scrubButton"), "Scrub Metadata Now");
    turkish();
    EXPECT_EQ(textOf("scrubButton"), "Meta Verileri Temizle");
    english();
    click("scrubButton");
    waitIdle();
    EXPECT_EQ(toast(), "All document metadata stripped.");
    // A removed entry and an empty one both pass, since value_or turns a missing value into an
    // empty string.
    EXPECT_EQ(tab.document()->info("Author").value_or(""), "");
    EXPECT_EQ(tab.document()->info("Title").value_or(""), "");
}

TEST_F(InspectorPaneTest, LockPaneEncryptsACopyWithTheTypedPasswords)
{
    open(writePdf("contract.pdf", {"Contract"}));
    showPane("SecurityRedactInspectorView");
    auto* user = item("userPasswordField");
    EXPECT_EQ(QQmlProperty::read(user, "placeholderText").toString().toStdString(), "User Password (required to open)");
    // 2 is TextInput.Password in Qt Quick.
    EXPECT_EQ(QQmlProperty::read(user, "echoMode").toInt(), 2) << "masked";
    turkish();
    EXPECT_EQ(QQmlProperty::read(item("ownerPasswordField"), "placeholderText").toString().toStdString(),
              "Sahip Parolası (isteğe bağlı)");
    EXPECT_EQ(textOf("encryptButton"), "Şifrele ve Kopya Kaydet…");
    english();
    EXPECT_FALSE(enabled("encryptButton"));

    // One space enables the button; the model refuses it and writes nothing.
    type("userPasswordField", " ");
    EXPECT_EQ(model->tools().encryptUserPassword(), " ");
    ASSERT_TRUE(enabled("encryptButton"));
    click("encryptButton");
    EXPECT_EQ(toast(), "Enter a user password.");
    // The refusal comes before any file dialog is asked for.
    EXPECT_TRUE(dialogs->requests().empty());

    // An owner password of spaces counts as none: the user password owns the copy.
    type("userPasswordField", "sesame");
    type("ownerPasswordField", "   ");
    auto copy = dir / "contract-encrypted.pdf";
    dialogs->answerFile(copy);
    click("encryptButton");
    waitIdle();
    settle(10);
    EXPECT_EQ(dialogs->requests().back().detail, "contract-encrypted.pdf");
    EXPECT_EQ(toast(), "Encrypted PDF saved to contract-encrypted.pdf.");
    EXPECT_NE(encryption(copy, "sesame").find("owner password"), std::string::npos) << encryption(copy, "sesame");
    // Written: the passwords do not stay on screen.
    EXPECT_EQ(model->tools().encryptUserPassword(), "");
    EXPECT_EQ(QQmlProperty::read(item("userPasswordField"), "text").toString(), "");
    EXPECT_EQ(QQmlProperty::read(item("ownerPasswordField"), "text").toString(), "");

    // The fields were emptied by the first save, so both passwords are typed again.
    type("userPasswordField", "sesame");
    type("ownerPasswordField", "boss");
    auto second = dir / "second.pdf";
    dialogs->answerFile(second);
    click("encryptButton");
    waitIdle();
    // With two different passwords each must be recognised as its own kind: "boss" as owner,
    // "sesame" as user.
    EXPECT_NE(encryption(second, "boss").find("owner password"), std::string::npos);
    EXPECT_NE(encryption(second, "sesame").find("user password"), std::string::npos);
    EXPECT_FALSE(active().isDirty()) << "the tab itself does not change";
}
