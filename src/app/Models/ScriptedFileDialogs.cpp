/*
 * Stands in for the file panels by answering each call from a queue that was filled beforehand.
 * Each method first appends a Request to requests_, then takes one Answer through next() or
 * nextFile(), and last calls `done` before it returns. Since the answer has left the queue by
 * then, a `done` that opens another dialog gets the following answer. Answers carry no panel name,
 * so they must be queued in the order in which the dialogs will be opened.
 */
#include "app/Models/ScriptedFileDialogs.h"

namespace tanu::studio {

ScriptedFileDialogs::Answer ScriptedFileDialogs::next()
{
    // An empty queue gives a default Answer, with no files and accept false.
    if (answers_.empty())
        return {};
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

PDFFileDialogs::File ScriptedFileDialogs::nextFile()
{
    // The whole answer is used up even when it holds several files; only the first is returned and
    // the rest are not kept for a later call.
    Answer answer = next();
    if (answer.files.empty())
        return std::nullopt;
    return answer.files.front();
}

void ScriptedFileDialogs::pickPDFs(bool allowsMultiple, std::optional<std::string> prompt,
                                   std::function<void(Files)> done)
{
    requests_.push_back({"pickPDFs", prompt.value_or(""), allowsMultiple, {}});
    Files files = next().files;
    // An answer of three files is cut to its first when one file was asked for; an empty answer
    // stays empty and reaches `done` as a cancel.
    if (!allowsMultiple && files.size() > 1)
        files.resize(1);
    done(std::move(files));
}

void ScriptedFileDialogs::pickImages(std::function<void(Files)> done)
{
    requests_.push_back({"pickImages", imagesPrompt(), true, {}});
    done(next().files);
}

void ScriptedFileDialogs::pickSingleImage(std::function<void(File)> done)
{
    requests_.push_back({"pickSingleImage", singleImagePrompt(), false, {}});
    done(nextFile());
}

void ScriptedFileDialogs::pickExportDirectory(std::function<void(File)> done)
{
    requests_.push_back({"pickExportDirectory", exportDirectoryPrompt(), false, {}});
    done(nextFile());
}

void ScriptedFileDialogs::savePDF(const std::string& suggestedName, const std::filesystem::path& folder,
                                  std::function<void(File)> done)
{
    requests_.push_back({"savePDF", suggestedName, false, folder});
    done(nextFile());
}

void ScriptedFileDialogs::saveCSV(const std::string& suggestedName, const std::filesystem::path& folder,
                                  std::function<void(File)> done)
{
    requests_.push_back({"saveCSV", suggestedName, false, folder});
    done(nextFile());
}

void ScriptedFileDialogs::confirmDiscard(const std::string& title, const std::string&, std::function<void(bool)> done)
{
    requests_.push_back({"confirmDiscard", title, false, {}});
    // An answer queued with answerFile() also counts as yes here, because it sets accept.
    done(next().accept);
}

} // namespace tanu::studio
