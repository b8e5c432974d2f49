/*
 * Exercises the feedback sheet from its state object up to the whole QML view, with a loopback
 * server in place of the real service. Screenshots enter by paste, which is finished when the call
 * returns, or as files, which are read in the background and reported by filesAdded. Both ways
 * share the limits of five attachments and 5 MB each. Sending is asynchronous too, so the tests
 * run the event loop until a signal or a state change arrives. Message texts are compared
 * literally, which makes them depend on the process-wide language.
 */
#include "kit-ui/Feedback/TanuFeedbackSheetState.h"
#include "kit-ui/Feedback/TanuFeedbackActions.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/Cloud/Feedback/TanuFeedbackService.h"
#include "kit/Localization/TanuLanguage.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using tanu::kit::TanuLanguage;
using tanu::kit::ui::TanuFeedbackActions;
using tanu::kit::ui::TanuFeedbackSheetState;
using tanu::test::LoopbackHttpServer;

namespace {

// 5,242,880 bytes, the largest size still accepted; a refusal starts at one byte more.
constexpr int limit = 5 * 1024 * 1024;

// Keeps the event loop turning while it waits, since replies, file results and frames are
// delivered through it. The condition is asked once more at the end, so success in the last round
// is not reported as a timeout.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save, which otherwise has no usable device.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage sampleImage()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    return image;
}

// Writes one byte to create the file, then sets its length. The stream is a temporary, closed at
// the end of its statement, so the resize works on a finished file. Size 0 cuts the byte off
// again; a larger size is filled with zeros without being written out here.
std::filesystem::path fileOfSize(const std::filesystem::path& dir, const std::string& name, std::uintmax_t size)
{
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary).put('x');
    std::filesystem::resize_file(path, size);
    return path;
}

void addFilesAndWait(TanuFeedbackSheetState& state, const std::vector<std::filesystem::path>& paths)
{
    QList<QUrl> urls;
    for (const auto& path : paths) {
        urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    bool added = false;
    // Connected before addFiles, so the signal cannot be missed however quickly the reading ends.
    QObject::connect(&state, &TanuFeedbackSheetState::filesAdded, [&] { added = true; });
    state.addFiles(urls);
    ASSERT_TRUE(waitUntil([&] { return added; }));
}

} // namespace

TEST(TanuFeedbackSheetStateTest, PasteTakesTheFirstClipboardSourceThatGivesAPng)
{
    // The language is shared by the whole process; setting it here keeps the English texts below
    // independent of the system locale and of other tests.
    TanuLanguage::setCurrent(TanuLanguage::en);
    TanuFeedbackSheetState state;
    const QByteArray png = encoded(sampleImage(), "PNG");

    QMimeData nothing;
    state.pasteFrom(&nothing);
    EXPECT_EQ(state.statusHint(),
              "No image found on the clipboard right now. Take a screenshot first, then click Paste.");
    EXPECT_EQ(state.screenshotCount(), 0);

    QMimeData asPng;
    asPng.setData("image/png", png);
    state.pasteFrom(&asPng);
    ASSERT_EQ(state.screenshotCount(), 1);
    // The clipboard's PNG bytes are attached as they are, not decoded and encoded again.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(state.screenshotRecords()[0].data.data()),
                         static_cast<int>(state.screenshotRecords()[0].data.size())),
              png);
    EXPECT_EQ(state.statusHint(), "Screenshot pasted from clipboard.");
    // rfind with position 0 can only match at the start, so this is a prefix test; the rest of the
    // name is left open.
    EXPECT_EQ(state.screenshotRecords()[0].filename.rfind("clipboard-", 0), 0u);

    // Empty PNG data, but TIFF beside it: a PNG made from the TIFF.
    QMimeData emptyPngAndTiff;
    // The format is present but has no bytes, so testing for the format alone would pick the wrong
    // source.
    emptyPngAndTiff.setData("image/png", QByteArray());
    emptyPngAndTiff.setData("image/tiff", encoded(sampleImage(), "TIFF"));
    auto fromTiff = TanuFeedbackSheetState::pngFromMimeData(&emptyPngAndTiff);
    ASSERT_TRUE(fromTiff);
    // The PNG signature shows that the TIFF was converted and not passed through under another
    // type.
    EXPECT_TRUE(fromTiff->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*fromTiff).size(), QSize(8, 6));

    QMimeData imageOnly;
    // Only a decoded image is set, with no PNG or TIFF bytes beside it, which reaches the last of
    // the sources.
    imageOnly.setImageData(sampleImage());
    EXPECT_TRUE(TanuFeedbackSheetState::pngFromMimeData(&imageOnly));

    // Exactly the limit is attached, one byte more is refused.
    QMimeData atLimit;
    // These bytes are no real picture. Data offered as PNG is judged by its length alone, so the
    // exact limit can be tested without building a huge image.
    atLimit.setData("image/png", QByteArray(limit, 'p'));
    state.pasteFrom(&atLimit);
    EXPECT_EQ(state.screenshotCount(), 2);
    QMimeData overLimit;
    overLimit.setData("image/png", QByteArray(limit + 1, 'p'));
    state.pasteFrom(&overLimit);
    EXPECT_EQ(state.screenshotCount(), 2);
    EXPECT_EQ(state.errorMessage(), "Each screenshot must be smaller than 5 MB.");
    EXPECT_EQ(state.statusHint(), "Screenshot pasted from clipboard.") << "a refusal leaves the hint";

    // With five attached the clipboard is not read at all; the hint stays.
    for (int i = 0; i < 3; ++i) {
        // Two are attached already, so three more reach the maximum of five.
        state.pasteFrom(&asPng);
    }
    ASSERT_EQ(state.screenshotCount(), 5);
    state.setProperty("statusHint", QString());
    // An empty clipboard would set the "No image found" hint if it were read. The hint does not
    // change, which shows that the count is checked first.
    state.pasteFrom(&nothing);
    EXPECT_EQ(state.errorMessage(), "You can attach up to 5 screenshots.");
    EXPECT_EQ(state.statusHint(), "Screenshot pasted from clipboard.");

    // Removing one keeps banner and hint.
    state.removeScreenshot(QString::fromStdString(state.screenshotRecords()[1].id.uuidString()));
    EXPECT_EQ(state.screenshotCount(), 4);
    EXPECT_EQ(state.screenshotRecords()[1].data.size(), png.size());
    EXPECT_TRUE(state.hasError());
    EXPECT_TRUE(state.hasStatusHint());

    TanuLanguage::setCurrent(TanuLanguage::tr);
    // With four attached the count check passes, so this paste gets as far as the size check and
    // shows its message in the language set just before.
    state.pasteFrom(&overLimit);
    EXPECT_EQ(state.errorMessage(), "Her ekran görüntüsü en fazla 5 MB olabilir.");
    // Put back so that later tests in the same process find English again.
    TanuLanguage::setCurrent(TanuLanguage::en);
}

TEST(TanuFeedbackSheetStateTest, ChosenFilesAreSizedAndReadOffTheMainThreadInOrder)
{
    const auto dir = tanu::test::makeTempDir("chosen");
    TanuFeedbackSheetState state;
    QMimeData asPng;
    asPng.setData("image/png", encoded(sampleImage(), "PNG"));
    // Two pasted screenshots leave three places for the files.
    state.pasteFrom(&asPng);
    state.pasteFrom(&asPng);

    // Two attached, four chosen: three are added, then the limit stops the rest.
    addFilesAndWait(state, {fileOfSize(dir, "a.png", 10), fileOfSize(dir, "b.JPG", 10), fileOfSize(dir, "c.webp", 10),
                            fileOfSize(dir, "d.gif", 10)});
    ASSERT_EQ(state.screenshotCount(), 5);
    // Indexes 0 and 1 are the pasted ones and 2 is a.png, so 3 is b.JPG: the extension is matched
    // without regard to case.
    EXPECT_EQ(state.screenshotRecords()[3].mimeType, "image/jpeg");
    EXPECT_EQ(state.screenshotRecords()[4].filename, "c.webp");
    EXPECT_EQ(state.errorMessage(), "You can attach up to 5 screenshots.");

    // The banner goes when the panel opens again (also when it is then cancelled).
    state.beginChoosingFiles();
    EXPECT_FALSE(state.hasError());

    // A too-large file in the middle (a sparse 6 GB file, never read) is skipped; the others are added.
    TanuFeedbackSheetState fresh;
    // The four files cover small, far too large, empty and exactly at the limit. The suffix ull
    // matters, because 6 << 30 does not fit into a 32-bit int.
    addFilesAndWait(fresh, {fileOfSize(dir, "first.png", 100), fileOfSize(dir, "huge.png", 6ull << 30),
                            fileOfSize(dir, "empty.png", 0), fileOfSize(dir, "third.gif", limit)});
    // The empty file is dropped as well, and the banner still names the size limit afterwards. The
    // file after both refused ones is attached, so a refusal does not end the batch.
    ASSERT_EQ(fresh.screenshotCount(), 2);
    EXPECT_EQ(fresh.screenshotRecords()[0].filename, "first.png");
    EXPECT_EQ(fresh.screenshotRecords()[1].mimeType, "image/gif");
    EXPECT_EQ(fresh.errorMessage(), "Each screenshot must be smaller than 5 MB.");
    EXPECT_FALSE(fresh.isReadingFiles());
}

TEST(TanuFeedbackSheetStateTest, TheSheetSendsANoteEndToEndAndStartsAnother)
{
    LoopbackHttpServer server;
    // The replies are used in order: the first send is refused with a message for the banner, the
    // second is accepted with a reference code.
    server.script({{422, R"({"message":"Invalid type"})", "application/json", {}},
                   {201, R"({"reference_code":"FB-77","attachments_count":1})", "application/json", {}}});

    QQmlEngine engine;
    tanu::kit::ui::TanuKitUi::initialize(engine);
    QQmlComponent component(&engine);
    // The base URL ends in a slash, while the request further down arrives at a path with a single
    // one, so the service has to join the two without doubling it.
    component.setData(QByteArray("import QtQuick\nimport TanuKit\nTanuFeedbackSheet { width: 640; height: 800; "
                                 "appName: \"TanuPDF\"; shortVersion: \"1.4.0\"; buildNumber: \"106\"; "
                                 "language: \"en\"; baseUrl: \"") +
                          QByteArray::fromStdString(server.url("/")) + "\" }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* sheet = qobject_cast<QQuickItem*>(object.get());
    QQuickWindow window;
    window.resize(640, 800);
    // Sets only the visual parent; the unique_ptr still owns the sheet. Without a window the sheet
    // would not be drawn, and the test waits for a drawn frame.
    sheet->setParentItem(window.contentItem());
    window.show();

    auto* state = sheet->property("uiState").value<TanuFeedbackSheetState*>();
    ASSERT_NE(state, nullptr);
    // Delegates of repeaters are items of the tree, not QObject children: walk the items.
    std::function<QQuickItem*(QQuickItem*, const QString&)> findIn = [&](QQuickItem* item,
                                                                         const QString& name) -> QQuickItem* {
        // Depth first, returning the first item of that name or null. Hidden items are found too,
        // which the checks on the card and the form rely on.
        if (item->objectName() == name) {
            return item;
        }
        for (auto* child : item->childItems()) {
            if (auto* found = findIn(child, name)) {
                return found;
            }
        }
        return nullptr;
    };
    auto find = [&](const char* name) { return findIn(sheet, QString::fromLatin1(name)); };
    // A click as the button's own signal, so the view's handlers run as they would for the mouse.
    auto click = [&](QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        // A signal sent by hand would reach the handlers even on a hidden or disabled button, so
        // both states are checked first.
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        QMetaObject::invokeMethod(item, "clicked");
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    // Laid out once the first frame is drawn.
    bool drawn = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    // Asks for a frame after the handler is connected; a frame swapped earlier would have gone
    // unnoticed.
    window.update();
    ASSERT_TRUE(waitUntil([&] { return drawn; }));

    // A new sheet: feature selected, nothing typed, Send enabled.
    EXPECT_EQ(state->kind(), "feature");
    EXPECT_TRUE(find("sendButton")->isEnabled());
    EXPECT_FALSE(find("receiptCard")->isVisible());

    // Starts from the default "feature", so the kind found in the request later must come from
    // this click.
    click(find("kind_bug"));
    EXPECT_EQ(state->kind(), "bug");
    state->setEmail("ada@example.org");
    state->setSubject("Export does nothing");
    state->setMessage("Clicking Export leaves the file unwritten.");
    QMimeData asPng;
    asPng.setData("image/png", encoded(sampleImage(), "PNG"));
    state->pasteFrom(&asPng);

    // The server refuses first: banner, fields kept, Send enabled again.
    // Its answers wait until the sending state has been seen.
    server.holdReplies();
    // With the reply held back, the sending state cannot end before the next two lines have looked
    // at it.
    click(find("sendButton"));
    EXPECT_TRUE(state->isSubmitting());
    EXPECT_FALSE(find("sendButton")->isEnabled());
    server.release();
    ASSERT_TRUE(waitUntil([&] { return !state->isSubmitting(); }));
    EXPECT_EQ(state->errorMessage(), "Invalid type");
    EXPECT_TRUE(find("errorBanner")->isVisible());
    // A refused send must not cost the user the text; the second attempt goes out without anything
    // being typed again.
    EXPECT_EQ(state->message(), "Clicking Export leaves the file unwritten.");
    EXPECT_TRUE(find("sendButton")->isEnabled());

    // Then accepts: the receipt card replaces the form.
    click(find("sendButton"));
    EXPECT_TRUE(state->isSubmitting());
    // Changes the field while the request is under way. The body checked below must hold the
    // earlier text, so the content is fixed when Send is pressed.
    state->setMessage("Typed while sending: not part of this send.");
    server.release();
    ASSERT_TRUE(waitUntil([&] { return state->hasReceipt(); }));
    EXPECT_TRUE(find("receiptCard")->isVisible());
    EXPECT_FALSE(find("composerForm")->isVisible());
    EXPECT_EQ(state->referenceChipText(), "Reference: FB-77");
    EXPECT_EQ(state->cameraCountText(), QString::fromUtf8("\xF0\x9F\x93\xB7 1"));
    EXPECT_EQ(state->receiptMessage(), "Thank you! Your feedback has been received.");
    // Exactly two requests, one for each click: the refused send is not repeated by itself.
    ASSERT_EQ(server.requestCount(), 2u);
    const auto sent = server.requests()[1];
    EXPECT_EQ(sent.path, "/api/v1/feedback");
    // In a multipart body a blank line separates the part's headers from its value, so this
    // matches the value "bug" and not just the word somewhere in the text.
    EXPECT_NE(sent.body.find("name=\"type\"\r\n\r\nbug\r\n"), std::string::npos);
    EXPECT_NE(sent.body.find("Clicking Export leaves the file unwritten."), std::string::npos);
    EXPECT_EQ(sent.body.find("Typed while sending"), std::string::npos);
    EXPECT_NE(sent.body.find("filename=\"clipboard-"), std::string::npos);

    // Send Another Note: back to the form with kind, address and name kept.
    click(find("sendAnotherButton"));
    EXPECT_FALSE(state->hasReceipt());
    EXPECT_TRUE(find("composerForm")->isVisible());
    EXPECT_EQ(state->kind(), "bug");
    EXPECT_EQ(state->email(), "ada@example.org");
    // Only what belongs to the single note is cleared: subject, message and screenshots. The paste
    // hint outlives the reset.
    EXPECT_EQ(state->subject(), "");
    EXPECT_EQ(state->message(), "");
    EXPECT_EQ(state->screenshotCount(), 0);
    EXPECT_FALSE(state->hasError());
    EXPECT_EQ(state->statusHint(), "Screenshot pasted from clipboard.");
}

TEST(TanuFeedbackSheetStateTest, ValidationRefusalsShowAsTheBanner)
{
    TanuFeedbackSheetState state;
    state.setProperty("baseUrl", QString("http://127.0.0.1:9"));
    bool finished = false;
    // Connected before submitting, so the signal cannot slip past.
    QObject::connect(&state, &TanuFeedbackSheetState::submitFinished, [&] { finished = true; });
    state.setMessage("Long enough message here");
    state.submitFeedback();
    // Even a refusal that needs no server arrives later: the state is submitting as soon as the
    // call returns, and the result comes through the event loop.
    EXPECT_TRUE(state.isSubmitting());
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(state.isSubmitting());
    // No address was entered. The message is long enough, so the email check is the one that
    // refuses, and the typed text is kept.
    EXPECT_EQ(state.errorMessage(), "Please enter a valid email address.");
    EXPECT_EQ(state.message(), "Long enough message here");
}

TEST(TanuFeedbackActionsTest, ButtonTextsBadgeHelpAndTheFeedbackPage)
{
    TanuFeedbackActions actions;
    EXPECT_EQ(actions.buttonLabel("tr"), "Geri Bildirim & Fikir Gönder");
    EXPECT_EQ(actions.buttonTooltip("en"), "Listening to you — Report a bug or share an idea");
    EXPECT_EQ(actions.versionBadgeHelp("1.4.0", "106", "en"),
              "Version v1.4.0 (106) — Click to view Release History & Logs");
    EXPECT_EQ(actions.versionBadgeHelp("1.4.0", "106", "tr"),
              "Sürüm v1.4.0 (106) — Sürüm Geçmişi ve Logları görmek için tıklayın");
    EXPECT_EQ(actions.kinds(), (QStringList{"bug", "feature", "new_app", "general"}));

    std::vector<std::string> opened;
    // Replaces the process launcher, so no browser opens during the test. The second function
    // records the last argument, which is the page's URL, and reports success.
    TanuFeedbackActions::setLauncher({[](const std::vector<std::string>&) { return false; },
                                      [&](const std::vector<std::string>& argv) {
                                          opened.push_back(argv.back());
                                          return true;
                                      }});
    // The base ends in a slash, yet the result has just one before the language part. Turkish also
    // gets its own page name, and the app name is lowercased in the query.
    actions.openInBrowser("TanuPDF", "1.4.0", "106", "feature", "tr", "https://fb.example/");
    // A base of blanks counts as none and falls back to the service's default.
    actions.openInBrowser("TanuPDF", "1.4.0", "106", "feature", "en", "  ");
    // The launcher is static and its lambda refers to the local list, so it is reset before the
    // first ASSERT, which could leave the test early with the lambda still installed.
    TanuFeedbackActions::resetLauncher();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("https://fb.example/tr/geri-bildirim?type=feature&source=desktop_app&os=Linux", 0), 0u);
    EXPECT_NE(opened[0].find("&app=tanupdf&version=1.4.0"), std::string::npos);
    EXPECT_EQ(opened[1].rfind(std::string(tanu::kit::TanuFeedbackService::defaultBaseURL) + "/en/feedback?", 0), 0u);
}
