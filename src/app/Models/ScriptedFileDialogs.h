#pragma once

#include "app/Models/PDFFileDialogs.h"

#include <deque>

namespace tanu::studio {

// Dialogs that answer from a queue of scripted answers, in order, and record
// every request. With no answer left a panel is cancelled and a question
// answered "no". Answers are given synchronously, before the call returns.
class ScriptedFileDialogs : public PDFFileDialogs {
  public:
    struct Request {
        std::string panel;  // "pickPDFs", "pickImages", "pickSingleImage", "pickExportDirectory", "savePDF", "saveCSV",
                            // "confirmDiscard"
        std::string detail; // prompt, suggested name or question title
        bool allowsMultiple = false;
        std::filesystem::path folder; // where a save panel starts
    };
    // One answer: files (empty: cancel) or, for questions, accept.
    struct Answer {
        Files files;
        bool accept = false;
    };

    void answerFiles(Files files)
    {
        bool accept = !files.empty();
        answers_.push_back({std::move(files), accept});
    }
    void answerFile(std::filesystem::path file) { answers_.push_back({{std::move(file)}, true}); }
    void answerCancel() { answers_.push_back({{}, false}); }
    void answerQuestion(bool accept) { answers_.push_back({{}, accept}); }
    std::size_t pendingAnswers() const { return answers_.size(); }
    const std::vector<Request>& requests() const { return requests_; }

    void pickPDFs(bool allowsMultiple, std::optional<std::string> prompt, std::function<void(Files)> done) override;
    void pickImages(std::function<void(Files)> done) override;
    void pickSingleImage(std::function<void(File)> done) override;
    void pickExportDirectory(std::function<void(File)> done) override;
    void savePDF(const std::string& suggestedName, const std::filesystem::path& folder,
                 std::function<void(File)> done) override;
    void saveCSV(const std::string& suggestedName, const std::filesystem::path& folder,
                 std::function<void(File)> done) override;
    void confirmDiscard(const std::string& title, const std::string& message, std::function<void(bool)> done) override;

  private:
    Answer next();
    File nextFile();
    std::deque<Answer> answers_;
    std::vector<Request> requests_;
};

} // namespace tanu::studio
