/*
 * Picks the text for a caught exception by rethrowing it and letting the first matching handler
 * answer.
 */
#include "app/Models/StudioErrorText.h"

#include "core/Models/VORUdovarError.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Localization/TanuText.h"

namespace tanu::studio {

std::string errorText(std::exception_ptr error)
{
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const core::VORUdovarError& e) {
        return e.localizedDescription();
    } catch (const kit::TanuAIClientError& e) {
        return e.localizedDescription(kit::TanuLanguage::current());
    } catch (const std::exception& e) {
        // Stays below the specific handlers, since the first match wins.
        return e.what();
    } catch (...) {
        return kit::tanuText("Something went wrong.", "Bir şeyler ters gitti.");
    }
}

} // namespace tanu::studio
