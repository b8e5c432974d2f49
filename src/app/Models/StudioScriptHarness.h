#pragma once

#include "app/Models/ScriptedFileDialogs.h"
#include "app/Models/VORUdovarViewModel.h"
#include "platform/json/Json.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tanu::studio {

// Drives the studio's model from a script: a JSON list of steps, each one
// call of the model with its arguments and, before it, the answers the
// dialogs it opens will give. After each step the harness waits for the
// job, assistant request or file reading it started and reports the state:
// the tabs with their pages and pending items, the toast and the busy state.
//
//   [{"call": "openURLs", "paths": ["report.pdf"]},
//    {"call": "addEdit", "tool": "text", "page": 0, "rect": [0.1, 0.8, 0.3, 0.05], "text": "Approved"},
//    {"call": "addRedaction", "page": 0, "rect": [0, 0, 0.5, 0.1]},
//    {"call": "applyTrueRedactions"},
//    {"answers": [{"files": ["out.pdf"]}], "call": "saveActiveDocumentAs"}]
//
// Answers: {"files": [paths]} (empty: cancel), "cancel", true or false (a
// question). Relative paths are taken from the base folder. A step with an
// unknown call or bad arguments is reported as an error and the run stops.
class StudioScriptHarness {
  public:
    // A model over scripted dialogs, a fixed clock ("12:34:56") and the
    // given assistant (none: the engine's document assistant).
    explicit StudioScriptHarness(std::filesystem::path baseFolder, std::shared_ptr<StudioAssistant> assistant = {},
                                 std::shared_ptr<platform::Preferences> preferences = {});

    VORUdovarViewModel& model() { return *model_; }

    // Runs every step; `report` gets one state object per step, in order
    // ({"step", "call", "state"} or {"step", "call", "error"}). False when a
    // step failed.
    bool run(const platform::Json& steps, const std::function<void(const platform::Json&)>& report);

    // The model's state as reported after each step.
    platform::Json state() const;

    // One step on any model, without answers for its dialogs and without
    // waiting for the job it starts; relative paths are taken from `base`.
    // Throws std::runtime_error for an unknown call or bad arguments.
    static void perform(VORUdovarViewModel& model, const platform::Json& step, const std::filesystem::path& base);

  private:
    void perform(const platform::Json& step);
    void queueAnswers(const platform::Json& answers);
    std::filesystem::path path(const platform::Json& value) const;
    static std::filesystem::path resolved(const platform::Json& value, const std::filesystem::path& base);
    void waitForIdle();

    std::filesystem::path base_;
    std::shared_ptr<ScriptedFileDialogs> dialogs_;
    std::shared_ptr<ScriptedStudioWorkspace> workspace_;
    std::unique_ptr<VORUdovarViewModel> model_;
};

} // namespace tanu::studio
