/*
 * Holds the progress of one offload run and converts it to and from JSON. The constructor with
 * arguments brings the step total and the fraction into a usable range, and toJson writes the
 * fields as they are stored. The object is nested in the JSON of RodaZAZLiveStatus, and both
 * directions have to agree on the key names.
 */
#include "kit/System/RodaZAZOffloadLiveProgress.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

using platform::Json;

// A totalSteps of 0 or less becomes 1, so it can serve as a divisor. The fraction is held to 0 to
// 1: 1.7 becomes 1.0 and -0.2 becomes 0.0. NaN is tested first because std::clamp would hand it
// back unchanged. stepIndex is stored as given and not compared with totalSteps.
RodaZAZOffloadLiveProgress::RodaZAZOffloadLiveProgress(
    TanuDate timestamp, bool isRunning, bool isCompletedSummary, std::int64_t stepIndex, std::int64_t totalSteps,
    double fractionCompleted, std::string phaseTitleEN, std::string phaseTitleTR, std::string detailEN,
    std::string detailTR, std::int64_t allocatedBytes, std::int64_t targetBytes,
    std::vector<std::string> frozenAppNames, std::string livePressure)
    : timestamp(timestamp), isRunning(isRunning), isCompletedSummary(isCompletedSummary), stepIndex(stepIndex),
      totalSteps(std::max<std::int64_t>(totalSteps, 1)),
      fractionCompleted(std::isnan(fractionCompleted) ? 0.0 : std::clamp(fractionCompleted, 0.0, 1.0)),
      phaseTitleEN(std::move(phaseTitleEN)), phaseTitleTR(std::move(phaseTitleTR)), detailEN(std::move(detailEN)),
      detailTR(std::move(detailTR)), allocatedBytes(allocatedBytes), targetBytes(targetBytes),
      frozenAppNames(std::move(frozenAppNames)), livePressure(std::move(livePressure))
{
}

Json RodaZAZOffloadLiveProgress::toJson() const
{
    return Json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"isRunning", isRunning},
        {"isCompletedSummary", isCompletedSummary},
        {"stepIndex", Json(static_cast<long long>(stepIndex))},
        {"totalSteps", Json(static_cast<long long>(totalSteps))},
        {"fractionCompleted", fractionCompleted},
        {"phaseTitleEN", phaseTitleEN},
        {"phaseTitleTR", phaseTitleTR},
        {"detailEN", detailEN},
        {"detailTR", detailTR},
        {"allocatedBytes", Json(static_cast<long long>(allocatedBytes))},
        {"targetBytes", Json(static_cast<long long>(targetBytes))},
        {"frozenAppNames", telemetry::textsJson(frozenAppNames)},
        {"livePressure", livePressure},
    });
}

// Fills a default-constructed object field by field instead of going through the constructor with
// arguments.
RodaZAZOffloadLiveProgress RodaZAZOffloadLiveProgress::fromJson(const Json& json)
{
    namespace t = telemetry;
    const Json& o = t::object(json);
    RodaZAZOffloadLiveProgress p;
    p.timestamp = t::date(o, "timestamp");
    p.isRunning = t::boolean(o, "isRunning");
    p.isCompletedSummary = t::boolean(o, "isCompletedSummary");
    p.stepIndex = t::int64(o, "stepIndex");
    p.totalSteps = t::int64(o, "totalSteps");
    p.fractionCompleted = t::number(o, "fractionCompleted");
    p.phaseTitleEN = t::text(o, "phaseTitleEN");
    p.phaseTitleTR = t::text(o, "phaseTitleTR");
    p.detailEN = t::text(o, "detailEN");
    p.detailTR = t::text(o, "detailTR");
    p.allocatedBytes = t::int64(o, "allocatedBytes");
    p.targetBytes = t::int64(o, "targetBytes");
    p.frozenAppNames = t::texts(o, "frozenAppNames");
    p.livePressure = t::text(o, "livePressure");
    return p;
}

} // namespace tanu::kit
