#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tanu::studio {

// The studio's file panels and its one question. The window's dialogs answer
// asynchronously, so every operation takes the continuation that receives
// the answer; cancelling answers an empty list or none, never an error.
// A scripted stand-in answers the tests and the script harness.
class PDFFileDialogs {
  public:
    using Files = std::vector<std::filesystem::path>;
    using File = std::optional<std::filesystem::path>;

    virtual ~PDFFileDialogs() = default;

    // PDF files; `prompt` is the accept button's text (none: the standard one).
    virtual void pickPDFs(bool allowsMultiple, std::optional<std::string> prompt, std::function<void(Files)> done) = 0;
    // Image files (the types of imageTypes()), several; prompt imagesPrompt().
    virtual void pickImages(std::function<void(Files)> done) = 0;
    // One image file; prompt singleImagePrompt().
    virtual void pickSingleImage(std::function<void(File)> done) = 0;
    // One folder, which may be made in the panel; prompt exportDirectoryPrompt().
    virtual void pickExportDirectory(std::function<void(File)> done) = 0;
    // Where to save; `suggestedName` is already made by suggestedPDFName() or
    // suggestedCSVName(), and the panel starts in `folder` (empty: the home
    // folder). The panel asks before an existing file is replaced.
    virtual void savePDF(const std::string& suggestedName, const std::filesystem::path& folder,
                         std::function<void(File)> done) = 0;
    virtual void saveCSV(const std::string& suggestedName, const std::filesystem::path& folder,
                         std::function<void(File)> done) = 0;
    // Asks whether to close a tab and lose what was not saved; true closes.
    virtual void confirmDiscard(const std::string& title, const std::string& message,
                                std::function<void(bool)> done) = 0;

    // The name a save panel suggests: the name with ".pdf" (".csv") appended
    // unless it already ends with exactly that (".PDF" gets ".pdf" appended).
    static std::string suggestedPDFName(const std::string& name);
    static std::string suggestedCSVName(const std::string& name);
    // Accept-button texts, in the current interface language.
    static std::string mergePrompt();
    static std::string comparePrompt();
    static std::string imagesPrompt();
    static std::string singleImagePrompt();
    static std::string exportDirectoryPrompt();
    // File name extensions of the image panels, in the order offered.
    static const std::vector<std::string>& imageTypes();

    // What a name typed into a save panel showing `folder` stands for: the
    // file of that name in the folder (a name with folders in it, "~/…" and
    // absolute paths as written), with `extension` (".pdf") added when the
    // name has none; or a folder to go into.
    struct SaveName {
        enum class Kind {
            newFile,      // nothing there yet: written without a question
            existingFile, // replacing it needs the user's yes
            folder,       // an existing folder: the panel goes into it
            invalid,      // `message` says why
        };
        Kind kind = Kind::invalid;
        std::filesystem::path path;
        std::string message;
    };
    static SaveName resolveSaveName(const std::filesystem::path& folder, const std::string& typed,
                                    const std::string& extension);
    // A folder named `typed` (trimmed) made inside `folder`, the panel's "New
    // Folder": `path` is the new folder, or `message` says why none was made
    // (an empty name, one with "/" in it, a name already there, or the
    // system's refusal). Nothing that exists is touched.
    struct NewFolder {
        std::filesystem::path path;
        std::string message;
        bool made() const { return message.empty(); }
    };
    static NewFolder makeFolder(const std::filesystem::path& folder, const std::string& typed);
    // The question before a file is replaced, in the current interface language.
    static std::string replaceTitle(const std::filesystem::path& file);
    static std::string replaceMessage(const std::filesystem::path& file);
};

} // namespace tanu::studio
