/*
 * Builds the three kinds of process failure through named factories and turns them into a message
 * for the user. One text field serves two kinds, holding the program's name for binaryNotFound and
 * the error output for nonZeroExit, so errorCase must be checked before reading it.
 */
#include "kit/System/Process/TanuProcessError.h"

#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::kit {

// what() gives the same fixed text for each kind; the telling message comes from
// localizedDescription.
TanuProcessError::TanuProcessError(Case errorCase, std::string text, std::int32_t code)
    : std::runtime_error("process error"), case_(errorCase), text_(std::move(text)), code_(code)
{
}

TanuProcessError TanuProcessError::binaryNotFound(std::string name)
{
    return TanuProcessError(Case::binaryNotFound, std::move(name), 0);
}

TanuProcessError TanuProcessError::nonZeroExit(std::int32_t code, std::string stderrText)
{
    return TanuProcessError(Case::nonZeroExit, std::move(stderrText), code);
}

TanuProcessError TanuProcessError::cancelled()
{
    return TanuProcessError(Case::cancelled, {}, 0);
}

std::string TanuProcessError::localizedDescription() const
{
    switch (case_) {
    case Case::binaryNotFound:
        return tanuText("Required executable '" + text_ + "' was not found.",
                        "Gerekli '" + text_ + "' aracı bulunamadı.");
    case Case::nonZeroExit: {
        // The program's own error output is preferred; when it is empty and the code is 2, the
        // message is "Process exited with code 2."
        std::string trimmed = platform::unicode::trimmed(text_);
        if (!trimmed.empty())
            return trimmed;
        return fmt::format("Process exited with code {}.", code_);
    }
    case Case::cancelled:
        return tanuText("Operation cancelled.", "İşlem iptal edildi.");
    }
    return {};
}

} // namespace tanu::kit
