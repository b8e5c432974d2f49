#pragma once

#include "TanuUnifiedModelRowItem.h"
#include "kit/Cloud/Catalog/TanuAIDiscoveredLocalModel.h"
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "kit/Localization/TanuLanguage.h"

#include <vector>

namespace tanu::kit::ui {

// The settings card's one list of models: the three gateway models, the
// installed local models the catalog does not know, then every catalog model
// (marked installed when a local server has it), sorted by priority band and
// then by name in the user's collation. Cannot fail.
class TanuUnifiedCatalogBuilder {
  public:
    TanuUnifiedCatalogBuilder() = delete;

    // Judges memory fit against this machine (TanuHostMemory).
    static std::vector<TanuUnifiedModelRowItem>
    buildRows(const TanuAIModelCatalogDocument& document,
              const std::vector<TanuAIDiscoveredLocalModel>& discoveredLocal, TanuLanguage language);
    // The same for a host with that many GiB of memory.
    static std::vector<TanuUnifiedModelRowItem>
    buildRows(const TanuAIModelCatalogDocument& document,
              const std::vector<TanuAIDiscoveredLocalModel>& discoveredLocal, TanuLanguage language, double hostRamGB);
};

} // namespace tanu::kit::ui
