#pragma once

#include "platform/io/Bytes.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfDocumentScan.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfOutput.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace tanu::core {

// A result could not be given the protection of its protected source (see
// PDFDocumentIO::protection); what() says why.
class PDFProtectionError : public platform::PdfError {
  public:
    using platform::PdfError::PdfError;
};

// How a job opens its input and writes its result, for both programs.
//
// Opening: a job that only reads what a file holds (its information, outline
// and notes) takes scan(), which reads the file on every core and gives none
// for a file it cannot read so (one that needs a repair or a password, or no
// PDF); the job then opens the document with open().
//
// The protection rule of every written result: a result made from protected
// documents is protected as the first unlocked protected one among them is
// (same passwords, same permissions: a file opened without a password keeps
// its owner restrictions). A result that is that document itself, edited in
// place, keeps its own protection; so does a result with no protected
// source, which is then written plain unless it is protected itself.
class PDFDocumentIO {
  public:
    using Sources = std::vector<std::shared_ptr<const platform::PdfDocument>>;
    // The sources outlive the write: non-owning handles are taken.
    using SourcePointers = std::vector<const platform::PdfDocument*>;

    // The PDF at `path`; none when it cannot be read or is not a PDF. A file
    // protected by an opening password opens locked.
    static std::unique_ptr<platform::PdfDocument> open(const std::filesystem::path& path);
    // The same for a job that reads the pages from the bytes the document
    // gives (givesOpenedBytes) when it gives them: the page tree is read on
    // this thread as openInBackground reads it, and a sound file (a
    // repaired file's sound repaired bytes too) lets go of its model then.
    // Without the model, asking for anything but the bytes reads the file
    // again.
    static std::unique_ptr<platform::PdfDocument> openToRead(const std::filesystem::path& path);

    // The file at `path` read with the `parts` the job needs, on as many
    // threads as the page workers use (PDFPageWorkers::fromEnvironment); the
    // scan holds the file's bytes. None when it cannot be read so.
    static std::shared_ptr<const platform::PdfDocumentScan> scan(const std::filesystem::path& path,
                                                                 platform::PdfDocumentScan::Parts parts);
    // The same of the bytes `document` gives when it gives the bytes it was
    // opened from (a sound file, or one repaired on opening into one).
    static std::shared_ptr<const platform::PdfDocumentScan> scan(const platform::PdfDocument& document,
                                                                 platform::PdfDocumentScan::Parts parts);

    // The write options of `result` made from `sources` under the protection rule.
    static platform::PdfWriteOptions protection(const platform::PdfDocument& result, const Sources& sources);
    static platform::PdfWriteOptions protection(const platform::PdfDocument& result, const SourcePointers& sources);

    // Writes `result` to `output` through the output policy
    // (platform::writePdfOutput: atomically, verified to keep `promise`,
    // never over one of its inputs), serialised once straight into the file
    // under the protection rule; with `appendChanges` as
    // PdfWriteOptions::appendChanges. Throws PdfOutputError for a refused or
    // failed write, PDFProtectionError when a protected source's protection
    // cannot be given; a writer's error for a result with no protected source passes.
    static void writeResult(const platform::PdfDocument& result, const SourcePointers& sources,
                            const std::filesystem::path& output, const platform::PdfOutputPromise& promise,
                            bool appendChanges = false);

    // Bytes of a result made from `sources`, protected under the rule (as
    // they are when no source is protected). Throws PDFProtectionError.
    static platform::Bytes protectedBytes(platform::Bytes bytes, const SourcePointers& sources);
};

} // namespace tanu::core
