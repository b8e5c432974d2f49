/*
 * Builds, writes and reads the progress record that is nested in the memory snapshot. Values enter
 * in two ways: the public constructor corrects the step total and the fraction, while decode
 * starts from the private default constructor and assigns what the JSON holds. Code that receives
 * a record therefore can't tell from the type alone that those two values are in range.
 */
#include "kit/System/LiveStatus/RodaZAZOffloadLiveProgress.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

using platform::Json;

// The parameters share the members' names, and inside the initializers the name means the
// parameter, so each std::move empties the argument and not the member. A total of 0 becomes 1 and
// a fraction of 1.2 becomes 1.0. The NaN test has to come first, because std::clamp compares with
// < and would hand NaN through. stepIndex is not compared with totalSteps.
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
    // Each member is written unconditionally, since decode has no fallback for a missing key.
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

RodaZAZOffloadLiveProgress RodaZAZOffloadLiveProgress::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

RodaZAZOffloadLiveProgress RodaZAZOffloadLiveProgress::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    // Using the public constructor here would alter stored values. As it is, a stored totalSteps
    // of 0 stays 0, so a caller that divides by it must check first.
    RodaZAZOffloadLiveProgress p;
    p.timestamp = t::date(o, "timestamp");
    p.isRunning = o.boolean("isRunning");
    p.isCompletedSummary = o.boolean("isCompletedSummary");
    p.stepIndex = o.integer("stepIndex");
    p.totalSteps = o.integer("totalSteps");
    p.fractionCompleted = o.real("fractionCompleted");
    p.phaseTitleEN = o.string("phaseTitleEN");
    p.phaseTitleTR = o.string("phaseTitleTR");
    p.detailEN = o.string("detailEN");
    p.detailTR = o.string("detailTR");
    p.allocatedBytes = o.integer("allocatedBytes");
    p.targetBytes = o.integer("targetBytes");
    p.frozenAppNames = o.strings("frozenAppNames");
    p.livePressure = o.string("livePressure");
    return p;
}

} // namespace tanu::kit
