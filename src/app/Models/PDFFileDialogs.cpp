/*
 * Supplies the texts of the file panels and decides what a typed name means on disk. Both
 * resolving functions trim the name, build a path, test it against the file system and return a
 * result whose message is filled in when the name cannot be used. Resolving a save name writes
 * nothing, while making a folder creates the directory itself. The question texts take the path of
 * the file to be replaced.
 */
#include "app/Models/PDFFileDialogs.h"

#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <cstdlib>
#include <system_error>

namespace tanu::studio {

namespace {

std::string withExtension(const std::string& name, const std::string& extension)
{
    // The size test comes first because the subtraction would wrap for a name shorter than the
    // extension, such as "a" with ".pdf".
    bool hasIt = name.size() >= extension.size() &&
                 name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    return hasIt ? name : name + extension;
}

} // namespace

std::string PDFFileDialogs::suggestedPDFName(const std::string& name)
{
    return withExtension(name, ".pdf");
}
std::string PDFFileDialogs::suggestedCSVName(const std::string& name)
{
    return withExtension(name, ".csv");
}
std::string PDFFileDialogs::mergePrompt()
{
    return kit::tanuText("Merge", "Birleştir");
}
std::string PDFFileDialogs::comparePrompt()
{
    return kit::tanuText("Compare", "Karşılaştır");
}
std::string PDFFileDialogs::imagesPrompt()
{
    return kit::tanuText("Create PDF", "PDF Oluştur");
}
std::string PDFFileDialogs::singleImagePrompt()
{
    return kit::tanuText("Insert Image", "Görsel Ekle");
}
std::string PDFFileDialogs::exportDirectoryPrompt()
{
    return kit::tanuText("Export Here", "Buraya Aktar");
}

const std::vector<std::string>& PDFFileDialogs::imageTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> types{"png", "jpg", "jpeg", "tif", "tiff", "heic", "bmp", "gif", "webp"};
    return types;
}

PDFFileDialogs::SaveName PDFFileDialogs::resolveSaveName(const std::filesystem::path& folder, const std::string& typed,
                                                         const std::string& extension)
{
    namespace fs = std::filesystem;
    // Starts as `invalid`, so the early returns below need to set only the message.
    SaveName result;
    std::string name = platform::unicode::trimmed(typed);
    if (name.empty()) {
        result.message = kit::tanuText("Enter a file name.", "Bir dosya adı girin.");
        return result;
    }
    fs::path path;
    // Only "~" alone or before a slash means the home folder; "~notes" is an ordinary name in
    // `folder`. For "~/a.pdf" two characters are dropped, for "~" just one, which leaves an empty
    // rest.
    if (name == "~" || name.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        path = fs::path(home ? home : "/") / name.substr(name.size() > 1 ? 2 : 1);
    } else {
        path = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
    }
    // Works on the text alone, without reading links: "/docs/sub/../a" becomes "/docs/a", and
    // "/docs/sub/.." becomes "/docs/", whose file name is empty and which is therefore handled as
    // a folder below.
    path = path.lexically_normal();
    // With an error code the file system queries don't throw; a path that cannot be examined
    // counts as not being a directory.
    std::error_code ec;
    // Read from the typed name: "new/" asks for a folder, so it fails when there is none instead
    // of becoming "new.pdf".
    bool endsInSeparator = name.back() == '/';
    if (endsInSeparator || fs::is_directory(path, ec) || path.filename().empty() || path.filename() == "..") {
        if (!fs::is_directory(path, ec)) {
            result.message = kit::tanuText("The folder “" + path.string() + "” does not exist.",
                                           "“" + path.string() + "” klasörü yok.");
            return result;
        }
        result.kind = SaveName::Kind::folder;
        // Drops a trailing slash, "/docs/" giving "/docs", but leaves the root "/" whole.
        result.path = path.string().size() > 1 && path.string().back() == '/' ? path.parent_path() : path;
        return result;
    }
    // Any extension counts: "report" becomes "report.pdf", while "report.v2" stays as typed.
    if (path.extension().empty())
        path += extension;
    fs::path parent = path.parent_path();
    if (!fs::is_directory(parent, ec)) {
        result.message = kit::tanuText("The folder “" + parent.string() + "” does not exist.",
                                       "“" + parent.string() + "” klasörü yok.");
        return result;
    }
    // Needed again because the extension may have changed the path: "report" was no folder, but
    // "report.pdf" can be one.
    if (fs::is_directory(path, ec)) {
        result.message = kit::tanuText("“" + path.filename().string() + "” is a folder.",
                                       "“" + path.filename().string() + "” bir klasör.");
        return result;
    }
    // Looks at the link itself, so a link whose target is gone still counts as an existing file.
    result.kind = fs::exists(fs::symlink_status(path, ec)) ? SaveName::Kind::existingFile : SaveName::Kind::newFile;
    result.path = path;
    return result;
}

PDFFileDialogs::NewFolder PDFFileDialogs::makeFolder(const std::filesystem::path& folder, const std::string& typed)
{
    namespace fs = std::filesystem;
    NewFolder result;
    std::string name = platform::unicode::trimmed(typed);
    if (name.empty()) {
        result.message = kit::tanuText("Enter a folder name.", "Bir klasör adı girin.");
        return result;
    }
    if (name.find('/') != std::string::npos) {
        result.message = kit::tanuText("A folder name cannot contain “/”.", "Klasör adı “/” içeremez.");
        return result;
    }
    fs::path path = folder / name;
    std::error_code ec;
    if (name == "." || name == ".." || fs::exists(fs::symlink_status(path, ec))) {
        result.message = kit::tanuText("“" + name + "” already exists.", "“" + name + "” zaten var.");
        return result;
    }
    // Creation returns false without an error if a directory of that name appeared after the check
    // above; the reason is then "?".
    if (!fs::create_directory(path, ec) || ec) {
        std::string reason = ec ? ec.message() : std::string("?");
        result.message = kit::tanuText("The folder “" + name + "” could not be created: " + reason,
                                       "“" + name + "” klasörü oluşturulamadı: " + reason);
        return result;
    }
    result.path = path;
    return result;
}

std::string PDFFileDialogs::replaceTitle(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    return kit::tanuText("“" + name + "” already exists. Do you want to replace it?",
                         "“" + name + "” zaten var. Değiştirmek istiyor musunuz?");
}

std::string PDFFileDialogs::replaceMessage(const std::filesystem::path& file)
{
    // For "/docs/a.pdf" this is "docs"; for "/a.pdf" the parent has no name of its own, so the
    // whole parent path "/" is shown.
    std::string folder = file.parent_path().filename().string();
    if (folder.empty())
        folder = file.parent_path().string();
    return kit::tanuText("A file with the same name already exists in “" + folder +
                             "”. Replacing it will overwrite its current contents.",
                         "“" + folder +
                             "” klasöründe aynı adlı bir dosya zaten var. Değiştirirseniz şimdiki "
                             "içeriğinin üzerine yazılır.");
}

} // namespace tanu::studio
