#pragma once

// Internal to the platform layer: the qpdf and poppler state behind
// PdfDocument and PdfPage. Nothing outside src/platform includes this.

#include "platform/pdf/PdfDocument.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace tanu::platform {

// A poppler document over one fixed byte snapshot. Used by one thread.
class PopplerSnapshot {
public:
    // Throws PdfError when poppler cannot read the bytes. Never given a password:
    // protected documents are handed over decrypted.
    explicit PopplerSnapshot(std::shared_ptr<const std::string> bytes);
    ~PopplerSnapshot();
    PopplerSnapshot(const PopplerSnapshot&) = delete;
    PopplerSnapshot& operator=(const PopplerSnapshot&) = delete;

    int pageCount() const;
    // A new reference (caller unrefs), or null.
    PopplerPage* page(int index) const;

private:
    std::shared_ptr<const std::string> bytes_;
    PopplerDocument* document_ = nullptr;
};

struct PdfDocument::Impl {
    // The bytes the document was opened from; qpdf reads them lazily.
    std::shared_ptr<const std::string> source;
    std::shared_ptr<QPDF> qpdf; // null while locked
    bool encrypted = false;
    bool locked = false;
    bool ownerMatched = false;
    bool modified = false;
    // Documents whose pages were copied in: their streams are read when this one is written.
    std::vector<std::shared_ptr<QPDF>> foreignDocuments;
    std::vector<std::shared_ptr<const std::string>> foreignSources;
    std::unique_ptr<PopplerSnapshot> poppler;

    // Keeps `other` (and whatever it keeps) readable until this document is
    // written; each document is held once, however many pages come from it.
    void keepReadable(const Impl& other);

    // Call after every change of the document's content.
    void changed()
    {
        modified = true;
        poppler.reset();
    }
    const std::vector<QPDFObjectHandle>& pages() const;
    PopplerSnapshot& snapshot();
    std::string serialize(const PdfWriteOptions& options) const;
};

struct PdfPage::Impl {
    std::shared_ptr<PdfDocument::Impl> document;
    QPDFObjectHandle object;
};

} // namespace tanu::platform
