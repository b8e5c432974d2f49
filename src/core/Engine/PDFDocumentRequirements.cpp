#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"

namespace tanu::core {

int requireUnlockedWithPages(const platform::PdfDocument& document)
{
    if (document.isLocked())
        throw VORUdovarError::documentLocked();
    const int pageCount = document.pageCount();
    if (pageCount < 1)
        throw VORUdovarError::emptyDocument();
    return pageCount;
}

} // namespace tanu::core
