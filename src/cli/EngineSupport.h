#pragma once

#include "cli/CommandContext.h"
#include "core/Engine/PDFDocumentIO.h"
#include "core/Models/VORUdovarError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::cli {

// Opens the PDF at a path argument, or ends the command with "Could not open
// PDF at " and the path. A document locked by a password is returned locked.
std::unique_ptr<platform::PdfDocument> openDocument(const CommandContext& context, const std::filesystem::path& path);

// openDocument() for a job that reads what the file holds (its text, its
// outline, its notes), opened to read (core::PDFDocumentIO::openToRead): a
// document locked by a password ends the command with the locked error.
std::unique_ptr<platform::PdfDocument> openReadableDocument(const CommandContext& context,
                                                            const std::filesystem::path& path);

// The reading jobs' fast way in (core::PDFDocumentIO::scan); none when the
// file cannot be read so, and the job then reads the document `opened`:
// opened to read (core::PDFDocumentIO::openToRead; a file that does not open
// ends the command). The bytes of a file repaired on opening are scanned
// when they are a sound file (PdfDocument::givesOpenedBytes). Kept until the
// program ends.
std::shared_ptr<const platform::PdfDocumentScan> scanDocument(const CommandContext& context,
                                                              const std::filesystem::path& path,
                                                              platform::PdfDocumentScan::Parts parts,
                                                              std::unique_ptr<platform::PdfDocument>& opened);

// Ends the command with the locked error when `document` is locked by a password.
void failIfLocked(const CommandContext& context, const platform::PdfDocument& document);

// The bytes of a result made from `sources`, protected under the engine's
// rule (core::PDFDocumentIO). Ends the command when they cannot be protected.
platform::Bytes withProtectionOf(const CommandContext& context, platform::Bytes bytes,
                                 const std::vector<const platform::PdfDocument*>& sources);

// Writes a result document made from `sources` as
// core::PDFDocumentIO::writeResult writes it (through the output policy,
// under the protection rule); a refused or failed write ends the command as
// CommandContext::writePdfOutput ends it. With
// `appendChanges` a document edited in place may be written as its own file
// with the changes appended (PdfWriteOptions::appendChanges).
void writeResult(const CommandContext& context, const std::filesystem::path& output,
                 const platform::PdfDocument& result, const std::vector<const platform::PdfDocument*>& sources,
                 const std::vector<std::filesystem::path>& inputs, int pageCount, const std::string& writeFailure,
                 bool appendChanges = false);

// Runs an engine operation; its error ends the command with the error's
// message in the current interface language (a page beyond the content
// budget with the page and the limit).
template <class Operation>
auto callEngine(const CommandContext& context, Operation&& operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const core::VORUdovarError& error) {
        context.fail(error.localizedDescription());
    } catch (const platform::PdfContentLimitError& error) {
        context.fail(error.what());
    }
}

// Outside text (from a document, a file name, an argument) made safe for a
// terminal: ill-formed UTF-8 and control characters (C0, DEL, C1 with CSI)
// become U+FFFD, so that nothing can send escape sequences; line feed and
// tab stay unless `keepLineBreaks` is false.
std::string neutralizeControlCharacters(std::string_view text, bool keepLineBreaks = true);

// A path or argument shown inside one line: nothing in it can start a line
// or an escape sequence.
inline std::string shown(std::string_view text)
{
    return neutralizeControlCharacters(text, false);
}
inline std::string shown(const std::string& text)
{
    return shown(std::string_view(text));
}
inline std::string shown(const char* text)
{
    return shown(std::string_view(text));
}
inline std::string shown(const std::filesystem::path& path)
{
    return shown(std::string_view(path.native()));
}

} // namespace tanu::cli
