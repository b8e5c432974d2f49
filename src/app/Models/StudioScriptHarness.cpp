/*
 * Drives a studio model from a JSON list of steps, with scripted dialogs and a scripted workspace
 * in place of real ones. For each step, run() queues the dialog answers, performs the call, pumps
 * the event loop until the model is idle, and reports the resulting state as JSON. The order
 * matters: answers must be waiting before the call asks for them, and the state is read only after
 * the wait. Helpers signal a bad step by throwing; run() turns the exception into an error line
 * and stops.
 */
#include "app/Models/StudioScriptHarness.h"

#include "core/Models/PDFEditTool.h"
#include "core/Models/PDFExportFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>

#include <stdexcept>

namespace tanu::studio {

namespace {

using platform::Json;

// A failed step: what the script asked for that cannot be done.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reference points into `step`, so it is good only while the step lives. Use this for required
// keys; optional ones call find() and test the pointer.
const Json& member(const Json& step, const char* key)
{
    const Json* value = step.find(key);
    if (!value)
        throw ScriptError(std::string("missing \"") + key + "\"");
    return *value;
}

int integer(const Json& step, const char* key)
{
    return static_cast<int>(member(step, key).asInt());
}
double number(const Json& step, const char* key)
{
    return member(step, key).asDouble();
}
std::string text(const Json& step, const char* key)
{
    return member(step, key).asString();
}

// The value `fromRawValue` reads from the text at `key`, else `refusal`.
template <class FromRawValue>
auto named(const Json& step, const char* key, FromRawValue fromRawValue, const char* refusal)
{
    // The reader returns an empty result for text it does not know. Refusing it here means that
    // the model only gets values that exist, and the script's author sees `refusal` instead of a
    // generic message.
    auto value = fromRawValue(text(step, key));
    if (!value)
        throw ScriptError(refusal);
    return *value;
}

platform::Rect rect(const Json& step)
{
    const auto& values = member(step, "rect").asArray();
    // Checked before the indexing below, which would otherwise read past a short list. [0.1, 0.2,
    // 0.3, 0.4] becomes x 0.1, y 0.2, width 0.3 and height 0.4.
    if (values.size() != 4)
        throw ScriptError("\"rect\" needs [x, y, width, height]");
    return {values[0].asDouble(), values[1].asDouble(), values[2].asDouble(), values[3].asDouble()};
}

// Writes the four numbers in the order rect() reads them, so a rectangle from a report can be
// pasted into a step.
Json rectJson(const platform::Rect& r)
{
    return Json(Json::Array{r.x, r.y, r.width, r.height});
}

// Lets state() write its key even without a value. A reader of the report cannot tell a missing
// text from an empty one.
std::string optionalText(const std::optional<std::string>& value)
{
    return value.value_or("");
}

} // namespace

StudioScriptHarness::StudioScriptHarness(std::filesystem::path baseFolder, std::shared_ptr<StudioAssistant> assistant,
                                         std::shared_ptr<platform::Preferences> preferences)
    : base_(std::move(baseFolder)), dialogs_(std::make_shared<ScriptedFileDialogs>()),
      workspace_(std::make_shared<ScriptedStudioWorkspace>())
{
    VORUdovarViewModel::Services services;
    // The harness and the model share this object: queueAnswers() fills it from one side and the
    // model asks it from the other. A separate instance for the model would never see the script's
    // answers.
    services.dialogs = dialogs_;
    services.workspace = workspace_;
    services.assistant = std::move(assistant);
    services.preferences = std::move(preferences);
    // Comes last because the services are moved into the model; one assigned after this line would
    // not reach it.
    model_ = std::make_unique<VORUdovarViewModel>(std::move(services));
}

std::filesystem::path StudioScriptHarness::path(const Json& value) const
{
    return resolved(value, base_);
}

std::filesystem::path StudioScriptHarness::resolved(const Json& value, const std::filesystem::path& base)
{
    // With base /work, "a.pdf" becomes /work/a.pdf, while "/data/a.pdf" is kept as it is.
    std::filesystem::path p = value.asString();
    return p.is_absolute() ? p : base / p;
}

void StudioScriptHarness::queueAnswers(const Json& answers)
{
    // Answers are queued in list order, so a script must list them in the order the dialogs will
    // ask. A malformed one throws at its place, with those before it already queued.
    for (const auto& answer : answers.asArray()) {
        if (answer.isBool()) {
            dialogs_->answerQuestion(answer.asBool());
        } else if (answer.isString() && answer.asString() == "cancel") {
            dialogs_->answerCancel();
        } else if (answer.isObject() && answer.contains("files")) {
            PDFFileDialogs::Files files;
            // contains() was tested above, so find() cannot return null here.
            for (const auto& file : answer.find("files")->asArray())
                files.push_back(path(file));
            dialogs_->answerFiles(std::move(files));
        } else {
            throw ScriptError("an answer is {\"files\": [...]}, \"cancel\", true or false");
        }
    }
}

void StudioScriptHarness::waitForIdle()
{
    QElapsedTimer timer;
    timer.start();
    // Runs before the first check so that events already posted are delivered; work that starts
    // from one of them is then seen by the loop below.
    QCoreApplication::processEvents();
    // Each turn handles events for at most about 20 ms, then looks again. The limit of 600000 ms
    // is ten minutes. Reaching it raises no error: the wait just ends, and the state reported next
    // can still show work as running.
    while (model_->hasWorkInFlight() && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more pass delivers what the work posted as it ended, before the caller reads the state.
    QCoreApplication::processEvents();
}

void StudioScriptHarness::perform(const Json& step)
{
    perform(*model_, step, base_);
}

// Works on the model and base folder it is given and reads none of the harness's own fields. Calls
// without arguments are looked up in the table; the others each have a branch that reads its
// arguments from the step. A new call without arguments needs only a table entry.
void StudioScriptHarness::perform(VORUdovarViewModel& m, const Json& step, const std::filesystem::path& base)
{
    // Hides the member function of the same name, so paths in this function resolve against `base`
    // and not against the harness's folder.
    auto path = [&](const Json& value) { return resolved(value, base); };
    const std::string call = text(step, "call");
    auto tabAt = [&](int index) {
        // The sign is tested before the cast, because -1 as a size_t would be a huge index. With
        // three tabs, 0 to 2 pass and 3 is refused.
        if (index < 0 || index >= static_cast<int>(m.tabs().size()))
            throw ScriptError("no tab at that index");
        return m.tabs()[static_cast<std::size_t>(index)];
    };
    // Calls without arguments.
    static const std::map<std::string, void (VORUdovarViewModel::*)()> plain{
        {"openFilePanel", &VORUdovarViewModel::openFilePanel},
        {"mergeAdditionalPDFs", &VORUdovarViewModel::mergeAdditionalPDFs},
        {"createPDFFromImages", &VORUdovarViewModel::createPDFFromImages},
        {"closeActiveTab", &VORUdovarViewModel::closeActiveTab},
        {"saveActiveDocument", &VORUdovarViewModel::saveActiveDocument},
        {"saveActiveDocumentAs", &VORUdovarViewModel::saveActiveDocumentAs},
        {"zoomIn", &VORUdovarViewModel::zoomIn},
        {"zoomOut", &VORUdovarViewModel::zoomOut},
        {"resetZoom", &VORUdovarViewModel::resetZoom},
        {"performSearch", &VORUdovarViewModel::performSearch},
        {"clearSearch", &VORUdovarViewModel::clearSearch},
        {"nextSearchMatch", &VORUdovarViewModel::nextSearchMatch},
        {"previousSearchMatch", &VORUdovarViewModel::previousSearchMatch},
        {"toggleEditMode", &VORUdovarViewModel::toggleEditMode},
        {"pickImageForEdit", &VORUdovarViewModel::pickImageForEdit},
        {"deleteSelectedEdit", &VORUdovarViewModel::deleteSelectedEdit},
        {"duplicateSelectedEdit", &VORUdovarViewModel::duplicateSelectedEdit},
        {"clearPendingEdits", &VORUdovarViewModel::clearPendingEdits},
        {"undoEdit", &VORUdovarViewModel::undoEdit},
        {"redoEdit", &VORUdovarViewModel::redoEdit},
        {"commitPendingEdits", &VORUdovarViewModel::commitPendingEdits},
        {"duplicateActivePage", &VORUdovarViewModel::duplicateActivePage},
        {"applyWatermarkAndPageStamps", &VORUdovarViewModel::applyWatermarkAndPageStamps},
        {"saveMetadataToActiveTab", &VORUdovarViewModel::saveMetadataToActiveTab},
        {"runSearchableOCR", &VORUdovarViewModel::runSearchableOCR},
        {"runCompression", &VORUdovarViewModel::runCompression},
        {"scrubMetadataOnly", &VORUdovarViewModel::scrubMetadataOnly},
        {"clearRedactions", &VORUdovarViewModel::clearRedactions},
        {"applyTrueRedactions", &VORUdovarViewModel::applyTrueRedactions},
        {"compareWithFile", &VORUdovarViewModel::compareWithFile},
        {"clearAIKey", &VORUdovarViewModel::clearAIKey},
    };
    if (auto it = plain.find(call); it != plain.end()) {
        (m.*(it->second))();
    } else if (call == "openURLs") {
        // Collects all paths first and opens them with one call, so a malformed entry throws
        // before any file is opened.
        std::vector<std::filesystem::path> paths;
        for (const auto& p : member(step, "paths").asArray())
            paths.push_back(path(p));
        m.openURLs(paths);
    } else if (call == "selectTab") {
        m.selectTab(tabAt(integer(step, "index"))->id());
    } else if (call == "closeTab") {
        m.closeTab(tabAt(integer(step, "index"))->id());
    } else if (call == "unlockActiveDocument") {
        m.unlockActiveDocument(text(step, "password"));
    } else if (call == "goToPage") {
        m.goToPage(integer(step, "index"));
    } else if (call == "search") {
        // performSearch() takes no argument, so the query has to be in the search area before it
        // runs.
        m.search().setSearchQuery(text(step, "query"));
        m.performSearch();
    } else if (call == "splitActiveDocument") {
        m.splitActiveDocument(text(step, "range"));
    } else if (call == "rotatePage") {
        m.rotatePage(integer(step, "index"), integer(step, "degrees"));
    } else if (call == "movePage") {
        m.movePage(integer(step, "from"), integer(step, "to"));
    } else if (call == "deletePage") {
        m.deletePage(integer(step, "index"));
    } else if (call == "exportPages") {
        // Both values come from the step; the format and resolution kept in the pages store are
        // not consulted here.
        m.exportPages(named(step, "format", core::pdfExportFormatFromRawValue, "\"format\" is png or jpeg"),
                      number(step, "dpi"));
    } else if (call == "selectEditTool") {
        m.selectEditTool(named(step, "tool", core::pdfEditToolFromRawValue, "unknown tool"));
    } else if (call == "addEdit") {
        auto tool = named(step, "tool", core::pdfEditToolFromRawValue, "unknown tool");
        // The text goes into the edit settings, not straight into the item. It stays there after
        // the step, so a later addEdit without "text" starts from whatever was last set.
        if (const Json* t = step.find("text"))
            m.editing().setEditTextInput(t->asString());
        VORUdovarViewModel::Strokes strokes;
        if (const Json* s = step.find("strokes"))
            strokes = core::PDFNormalizedPoint::strokesFromJson(*s);
        // The model may decline to make an item. Nothing is added then and the step still counts
        // as done, so a script has to check "pendingEdits" in the reported state.
        if (auto item = m.makeEditItem(tool, integer(step, "page"), rect(step), strokes, std::nullopt, std::nullopt))
            m.addEditItem(*item);
    } else if (call == "insertBlankPage") {
        const Json* after = step.find("afterActive");
        // A missing "afterActive" counts as true; only an explicit false passes false.
        m.insertBlankPage(!after || after->asBool());
    } else if (call == "setMetadata") {
        // Starts from the present draft so that keys left out keep their values: {"title": "A"}
        // changes the title and leaves author, subject and keywords. Only the draft changes here;
        // saveMetadataToActiveTab is a call of its own.
        core::PDFDocumentMetadata metadata = m.tools().metadataDraft();
        if (const Json* v = step.find("title"))
            metadata.title = v->asString();
        if (const Json* v = step.find("author"))
            metadata.author = v->asString();
        if (const Json* v = step.find("subject"))
            metadata.subject = v->asString();
        if (const Json* v = step.find("keywords"))
            metadata.keywords = v->asString();
        m.tools().setMetadataDraft(metadata);
    } else if (call == "set") {
        // Any published setting of the model by its property name, or of
        // one of its areas by the area's and the setting's ("search.searchQuery").
        std::string name = text(step, "name");
        const Json& value = member(step, "value");
        QVariant variant;
        // The JSON kind picks the variant's type, and the integer test precedes the general number
        // test so that 150 stays an int while 1.5 becomes a double. Qt converts an int for a
        // double property, so either spelling works there. Anything left is read as a string.
        if (value.isBool())
            variant = value.asBool();
        else if (value.isInteger())
            variant = static_cast<int>(value.asInt());
        else if (value.isNumber())
            variant = value.asDouble();
        else
            variant = QString::fromStdString(value.asString());
        QObject* owner = &m;
        std::string setting = name;
        // For "search.searchQuery" the dot is at 6: the first six characters name the area, and
        // the text from 7 on names the setting. Without a dot the model itself is the owner.
        if (auto dot = name.find('.'); dot != std::string::npos) {
            owner = m.property(name.substr(0, dot).c_str()).value<QObject*>();
            setting = name.substr(dot + 1);
        }
        // An unknown area gives a null owner. The index is checked first because setProperty() on
        // an undeclared name would add a dynamic property to the object. A value that cannot be
        // converted makes setProperty() return false. It returns true when a setter chooses to
        // ignore the value, as the pages store does with an unknown format text.
        if (!owner || owner->metaObject()->indexOfProperty(setting.c_str()) < 0 ||
            !owner->setProperty(setting.c_str(), variant))
            throw ScriptError("no setting \"" + name + "\"");
    } else if (call == "addRedaction") {
        // Each region gets a fresh random id, so ids differ between runs; state() reports only
        // page and rectangle.
        m.addRedaction(core::RedactionRegion(platform::Uuid::random(), integer(step, "page"), rect(step)));
    } else if (call == "encryptAndSave") {
        const Json* owner = step.find("ownerPassword");
        m.encryptAndSave(text(step, "userPassword"), owner ? owner->asString() : std::string());
    } else if (call == "compareWithTab") {
        m.compareWithTab(tabAt(integer(step, "index")));
    } else if (call == "sendAIQuestion") {
        m.sendAIQuestion(text(step, "question"));
    } else if (call == "runAIPreset") {
        m.runAIPreset(named(step, "preset", core::pdfAIPresetActionFromRawValue, "unknown preset"));
    } else if (call == "exportCSV") {
        m.exportCSV(text(step, "text"));
    } else if (call == "setLanguage") {
        m.setLanguage(named(step, "language", kit::TanuLanguage::fromRawValue, "unknown language"));
    } else {
        throw ScriptError("unknown call \"" + call + "\"");
    }
}

bool StudioScriptHarness::run(const Json& steps, const std::function<void(const Json&)>& report)
{
    // This error line has no "step" number, since no step was reached. An empty list is valid: it
    // reports nothing and returns true.
    if (!steps.isArray()) {
        Json line = Json::object();
        line["error"] = "the script is a JSON list of steps";
        report(line);
        return false;
    }
    int index = 0;
    for (const auto& step : steps.asArray()) {
        Json line = Json::object();
        // Steps are numbered from 0, and the number is set before anything can throw, so an error
        // line carries it too.
        line["step"] = index++;
        try {
            if (!step.isObject())
                throw ScriptError("a step is an object");
            // Queued before the call, because the model may ask its dialogs while the call is
            // still running.
            if (const Json* answers = step.find("answers"))
                queueAnswers(*answers);
            // Recorded before the step is performed, so that a failure report names the call that
            // failed.
            line["call"] = text(step, "call");
            perform(step);
            waitForIdle();
            line["state"] = state();
            report(line);
        } catch (const std::exception& e) {
            // The first failing step ends the script, and its line has the error but no "state".
            // What the step and those before it did to the model is not undone.
            line["error"] = std::string(e.what());
            report(line);
            return false;
        }
    }
    return true;
}

// Builds the snapshot that follows each successful step: one object per tab, then the values of
// the whole studio.
Json StudioScriptHarness::state() const
{
    const VORUdovarViewModel& m = *model_;
    Json tabs = Json::array();
    for (const auto& tab : m.tabs()) {
        Json t = Json::object();
        t["title"] = tab->title();
        // Compares the pointers, so no tab is marked when the model has no active one.
        t["active"] = tab.get() == m.activeTab();
        // Only the file name is written, not its folder, so reports do not depend on where the
        // files lie. A tab without a source gives an empty text.
        t["file"] = tab->sourceURL() ? tab->sourceURL()->filename().string() : std::string();
        t["pages"] = tab->pageCount();
        t["activePage"] = tab->activePageIndex();
        t["locked"] = tab->isLocked();
        t["dirty"] = tab->isDirty();
        t["unsaved"] = tab->hasUnsavedChanges();
        t["revision"] = tab->revision();
        t["zoom"] = tab->zoomFactor();
        Json edits = Json::array();
        for (const auto& e : tab->pendingEdits()) {
            Json item = Json::object();
            item["kind"] = std::string(core::rawValue(e.kind));
            item["page"] = e.pageIndex;
            item["rect"] = rectJson(e.normalizedRect);
            item["text"] = e.text;
            edits.push_back(std::move(item));
        }
        t["pendingEdits"] = std::move(edits);
        Json redactions = Json::array();
        for (const auto& r : tab->pendingRedactions()) {
            Json item = Json::object();
            item["page"] = r.pageIndex;
            item["rect"] = rectJson(r.normalizedRect);
            redactions.push_back(std::move(item));
        }
        t["pendingRedactions"] = std::move(redactions);
        t["canUndo"] = tab->canUndoEdit();
        t["canRedo"] = tab->canRedoEdit();
        t["lastEditStatus"] = optionalText(tab->lastEditStatus());
        // Reports how many messages there are, not what they say.
        t["messages"] = static_cast<std::int64_t>(tab->aiMessages().size());
        tabs.push_back(std::move(t));
    }
    Json s = Json::object();
    s["tabs"] = std::move(tabs);
    s["searchMatches"] = m.search().searchMatchCount();
    s["activeMatch"] = m.search().activeMatchIndex();
    s["editMode"] = m.editing().isEditMode();
    s["redactionMode"] = m.editing().isRedactionMode();
    s["toast"] = optionalText(m.jobs().toastMessage());
    // Keeps the kind of the last toast even after it has gone, so read it together with "toast".
    s["toastIsError"] = m.jobs().toastIsError();
    s["busy"] = m.jobs().isBusy();
    s["busyLabel"] = m.jobs().busyLabel();
    s["aiBusy"] = m.assistant().isAIBusy();
    return s;
}

} // namespace tanu::studio
