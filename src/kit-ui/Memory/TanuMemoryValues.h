#pragma once

#include "kit/System/LiveStatus/RodaZAZOffloadLiveProgress.h"
#include "kit/System/LiveStatus/TanuVirtualMemorySummary.h"

#include <QVariantMap>

#include <optional>

namespace tanu::kit::ui {

// The memory views' records as QML maps: keys are the field names
// ("physicalTotalBytes", "diskPoolNames", …); a missing key keeps the field's
// default. Main thread or not: these are pure conversions.
class TanuMemoryValues {
  public:
    TanuMemoryValues() = delete;

    static TanuVirtualMemorySummary summaryFromMap(const QVariantMap& map);
    static QVariantMap toMap(const TanuVirtualMemorySummary& summary);

    // Decoded the way the memory application's live file is read: values kept
    // as given (a fraction may lie outside 0…1). None when a value has the
    // wrong type.
    static std::optional<RodaZAZOffloadLiveProgress> progressFromMap(const QVariantMap& map);
    static QVariantMap toMap(const RodaZAZOffloadLiveProgress& progress);
};

} // namespace tanu::kit::ui
