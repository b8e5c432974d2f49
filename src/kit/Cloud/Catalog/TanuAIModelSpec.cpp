/*
 * Turns one model record of the catalog from JSON into C++ values and back, and answers a few
 * questions about it: is it free, does it run locally, does it fit in a host's memory.
 * TanuAIModelSpec::decode reads the plain fields itself and hands each nested object to the decode
 * of its own type; toJson walks the same tree the other way. Each key is spelled once for reading
 * and once for writing, so a renamed or added field needs both sides changed together; only the
 * capability flags take both from one list. Nothing is shared between calls: decoding builds a new
 * value, and the other methods only read their own fields.
 */
#include "kit/Cloud/Catalog/TanuAIModelSpec.h"

#include "kit/Utilities/TanuRawValue.h"

#include "platform/unicode/Unicode.h"

namespace tanu::kit {

using platform::JsonObjectDecoder;
using platform::JsonObjectEncoder;

namespace {
// Shortens the calls for required string lists. The optional list in TanuAILocalModelSpecs does
// not pass through here; it goes to setOptional as it is.
platform::Json list(const std::vector<std::string>& values)
{
    return JsonObjectEncoder::strings(values);
}
} // namespace

TanuAIModelModalities TanuAIModelModalities::decode(const JsonObjectDecoder& json)
{
    // The values are matched by position with the order of the struct's fields. Both are string
    // lists, so swapping the two fields in the header would still compile and would silently
    // exchange input and output.
    return {json.strings("input"), json.strings("output")};
}

platform::Json TanuAIModelModalities::toJson() const
{
    return JsonObjectEncoder().set("input", list(input)).set("output", list(output)).json();
}

// One flag a line (clang-format wraps a list of macro calls differently on each run).
// clang-format off
#define TANU_CAPABILITY_FLAGS(X)                                                                                       \
    X(toolCalling)                                                                                                     \
    X(parallelToolCalling)                                                                                             \
    X(vision)                                                                                                          \
    X(reasoning)                                                                                                       \
    X(structuredOutputs)                                                                                               \
    X(jsonMode)                                                                                                        \
    X(streaming)                                                                                                       \
    X(systemPrompt)                                                                                                    \
    X(promptCaching)                                                                                                   \
    X(webSearch)                                                                                                       \
    X(computerUse)                                                                                                     \
    X(codeExecution)                                                                                                   \
    X(pdfInput)                                                                                                        \
    X(audioInput)                                                                                                      \
    X(audioOutput)
// clang-format on

TanuAIModelCapabilities TanuAIModelCapabilities::decode(const JsonObjectDecoder& json)
{
    // The braces matter: the flags have no default values in the struct, so without them a flag
    // missing from the macro list would hold an indeterminate value. With them it stays false.
    TanuAIModelCapabilities c{};
// The member name is also the JSON key, so vision becomes c.vision = json.boolean("vision"); and
// renaming a member changes the format that is read and written.
#define TANU_READ_FLAG(name) c.name = json.boolean(#name);
    TANU_CAPABILITY_FLAGS(TANU_READ_FLAG)
#undef TANU_READ_FLAG
    return c;
}

platform::Json TanuAIModelCapabilities::toJson() const
{
    JsonObjectEncoder out;
// The same list drives the writing, so a flag added there is both read and written. Inside this
// method the bare name is the member itself, as in out.set("vision", vision);
#define TANU_WRITE_FLAG(name) out.set(#name, name);
    TANU_CAPABILITY_FLAGS(TANU_WRITE_FLAG)
#undef TANU_WRITE_FLAG
    return out.json();
}

// An input price of 0 with no output price is free; no input price with an output price of 0.6 is
// not. A NaN price is not equal to 0 and so counts as not free. The freeTierAvailable flag has no
// say, so a paid model with a free tier gives false.
bool TanuAIModelPricing::isFree() const
{
    // -0.0 == 0 holds, so negative zero counts as zero.
    return (!inputPer1M || *inputPer1M == 0) && (!outputPer1M || *outputPer1M == 0);
}

TanuAIModelPricing TanuAIModelPricing::decode(const JsonObjectDecoder& json)
{
    TanuAIModelPricing p;
    p.currency = json.string("currency");
    // The prices stay optional so that an unknown price can be told from a price of 0 by readers
    // of the fields, although isFree treats both alike.
    p.inputPer1M = json.optionalReal("inputPer1M");
    p.outputPer1M = json.optionalReal("outputPer1M");
    p.cachedInputPer1M = json.optionalReal("cachedInputPer1M");
    p.cacheWritePer1M = json.optionalReal("cacheWritePer1M");
    p.batchInputPer1M = json.optionalReal("batchInputPer1M");
    p.batchOutputPer1M = json.optionalReal("batchOutputPer1M");
    p.freeTierAvailable = json.boolean("freeTierAvailable");
    return p;
}

platform::Json TanuAIModelPricing::toJson() const
{
    return JsonObjectEncoder()
        .set("currency", currency)
        .setOptional("inputPer1M", inputPer1M)
        .setOptional("outputPer1M", outputPer1M)
        .setOptional("cachedInputPer1M", cachedInputPer1M)
        .setOptional("cacheWritePer1M", cacheWritePer1M)
        .setOptional("batchInputPer1M", batchInputPer1M)
        .setOptional("batchOutputPer1M", batchOutputPer1M)
        .set("freeTierAvailable", freeTierAvailable)
        .json();
}

TanuAIModelPerformance TanuAIModelPerformance::decode(const JsonObjectDecoder& json)
{
    TanuAIModelPerformance p;
    p.speedTier = json.string("speedTier");
    p.tokensPerSecEstimate = json.optionalInteger("tokensPerSecEstimate");
    p.ttftMsEstimate = json.optionalInteger("ttftMsEstimate");
    p.qualityScore = json.optionalInteger("qualityScore");
    p.codingScore = json.optionalInteger("codingScore");
    p.agenticScore = json.optionalInteger("agenticScore");
    p.visionScore = json.optionalInteger("visionScore");
    p.reasoningScore = json.optionalInteger("reasoningScore");
    return p;
}

platform::Json TanuAIModelPerformance::toJson() const
{
    return JsonObjectEncoder()
        .set("speedTier", speedTier)
        .setOptional("tokensPerSecEstimate", tokensPerSecEstimate)
        .setOptional("ttftMsEstimate", ttftMsEstimate)
        .setOptional("qualityScore", qualityScore)
        .setOptional("codingScore", codingScore)
        .setOptional("agenticScore", agenticScore)
        .setOptional("visionScore", visionScore)
        .setOptional("reasoningScore", reasoningScore)
        .json();
}

TanuAILocalModelSpecs TanuAILocalModelSpecs::decode(const JsonObjectDecoder& json)
{
    // Every read below is an optional one, so no single figure is needed to make this record. One
    // without any memory figures still counts as present in ramFit, which then works from its own
    // defaults.
    TanuAILocalModelSpecs s;
    s.parameterSizeB = json.optionalReal("parameterSizeB");
    s.activeParametersB = json.optionalReal("activeParametersB");
    s.architecture = json.optionalString("architecture");
    s.quantizationDefault = json.optionalString("quantizationDefault");
    s.quantizations = json.optionalStrings("quantizations");
    // This figure and the next are the only ones here that ramFit reads; the others are just
    // carried through to toJson.
    s.minRamGb = json.optionalReal("minRamGb");
    s.recommendedRamGb = json.optionalReal("recommendedRamGb");
    s.diskSizeGb = json.optionalReal("diskSizeGb");
    s.kvCacheMbPer4k = json.optionalInteger("kvCacheMbPer4k");
    s.appleSiliconOptimized = json.optionalBoolean("appleSiliconOptimized");
    s.ollamaTag = json.optionalString("ollamaTag");
    s.lmStudioId = json.optionalString("lmStudioId");
    s.mlxRepo = json.optionalString("mlxRepo");
    s.huggingFaceRepo = json.optionalString("huggingFaceRepo");
    return s;
}

platform::Json TanuAILocalModelSpecs::toJson() const
{
    return JsonObjectEncoder()
        .setOptional("parameterSizeB", parameterSizeB)
        .setOptional("activeParametersB", activeParametersB)
        .setOptional("architecture", architecture)
        .setOptional("quantizationDefault", quantizationDefault)
        .setOptional("quantizations", quantizations)
        .setOptional("minRamGb", minRamGb)
        .setOptional("recommendedRamGb", recommendedRamGb)
        .setOptional("diskSizeGb", diskSizeGb)
        .setOptional("kvCacheMbPer4k", kvCacheMbPer4k)
        .setOptional("appleSiliconOptimized", appleSiliconOptimized)
        .setOptional("ollamaTag", ollamaTag)
        .setOptional("lmStudioId", lmStudioId)
        .setOptional("mlxRepo", mlxRepo)
        .setOptional("huggingFaceRepo", huggingFaceRepo)
        .json();
}

std::string_view rawValue(TanuAIRamFit fit)
{
    // There is no default branch, so a compiler can warn when a new case is added to the enum and
    // not named here. The views point to string literals and stay valid for the whole run.
    switch (fit) {
    case TanuAIRamFit::comfortable:
        return "comfortable";
    case TanuAIRamFit::tight:
        return "tight";
    case TanuAIRamFit::exceeds:
        return "exceeds";
    case TanuAIRamFit::cloud:
        return "cloud";
    }
    // Reached only by a value outside the named cases, such as one made by a cast; the result is
    // then an empty view.
    return {};
}

std::optional<TanuAIRamFit> tanuAIRamFitFromRawValue(std::string_view text)
{
    // A new case must be added to this array as well as to rawValue, or its text cannot be turned
    // back into the case.
    return caseWithRawValue(
        std::array{TanuAIRamFit::comfortable, TanuAIRamFit::tight, TanuAIRamFit::exceeds, TanuAIRamFit::cloud}, text);
}

bool TanuAIModelSpec::isLocal() const
{
    // Lowercasing works on a copy for the comparison, so deployment keeps the spelling it came
    // with and toJson writes that spelling back.
    return platform::unicode::lowercased(deployment) == "local";
}

TanuAIRamFit TanuAIModelSpec::ramFit(double hostRamGB) const
{
    // The cloud verdict also covers a local model without specs, since there is nothing to
    // compare. A model that is not local gets it even when it carries specs. This test also guards
    // the uses of localSpecs below.
    if (!isLocal() || !localSpecs)
        return TanuAIRamFit::cloud;
    double minimum = localSpecs->minRamGb.value_or(8.0);
    // Without a recommended figure it is one and a half times the minimum: a minimum of 16 gives
    // 24, and with neither figure the limits are 8 and 12.
    double recommended = localSpecs->recommendedRamGb.value_or(minimum * 1.5);
    // Both limits are inclusive. With a minimum of 16 and a recommended 24, a host of 24 is
    // comfortable, 16 is tight and 15.5 exceeds. The recommended figure is tested first, so it
    // decides alone whenever the host reaches it.
    if (hostRamGB >= recommended)
        return TanuAIRamFit::comfortable;
    if (hostRamGB >= minimum)
        return TanuAIRamFit::tight;
    // A NaN host ends here because both comparisons above are false for it.
    return TanuAIRamFit::exceeds;
}

TanuAIModelSpec TanuAIModelSpec::decode(const JsonObjectDecoder& json)
{
    TanuAIModelSpec m;
    m.id = json.string("id");
    m.providerId = json.string("providerId");
    m.apiModelId = json.string("apiModelId");
    m.aliases = json.strings("aliases");
    m.displayName = json.string("displayName");
    m.family = json.string("family");
    m.vendor = json.string("vendor");
    m.tier = json.string("tier");
    m.deployment = json.string("deployment");
    m.status = json.string("status");
    m.releaseDate = json.optionalString("releaseDate");
    m.knowledgeCutoff = json.optionalString("knowledgeCutoff");
    m.license = json.optionalString("license");
    // The numbers are taken as they come; nothing here compares the token limits with each other
    // or with a range.
    m.contextWindow = json.integer("contextWindow");
    m.maxOutputTokens = json.integer("maxOutputTokens");
    m.defaultMaxOutputTokens = json.integer("defaultMaxOutputTokens");
    m.defaultTemperature = json.real("defaultTemperature");
    m.supportsTemperature = json.boolean("supportsTemperature");
    m.usesMaxCompletionTokens = json.boolean("usesMaxCompletionTokens");
    // The nested type's decode function is passed along and is given a decoder for the nested
    // object, so its keys are looked up there and not in the model's own object.
    m.modalities = json.record("modalities", TanuAIModelModalities::decode);
    m.capabilities = json.record("capabilities", TanuAIModelCapabilities::decode);
    m.reasoningEffortLevels = json.strings("reasoningEffortLevels");
    m.pricing = json.optionalRecord("pricing", TanuAIModelPricing::decode);
    m.performance = json.optionalRecord("performance", TanuAIModelPerformance::decode);
    // Whether this is present matters beyond carrying data: ramFit gives a memory verdict only
    // when it is.
    m.localSpecs = json.optionalRecord("localSpecs", TanuAILocalModelSpecs::decode);
    m.recommendedFor = json.strings("recommendedFor");
    m.tags = json.strings("tags");
    m.sortOrder = json.integer("sortOrder");
    m.summary = json.record("summary", TanuAILocalizedText::decode);
    m.strengths = json.record("strengths", TanuAILocalizedList::decode);
    m.limitations = json.record("limitations", TanuAILocalizedList::decode);
    return m;
}

platform::Json TanuAIModelSpec::toJson() const
{
    // The encoder is a named variable here, unlike in the smaller types, because the chain has to
    // stop for the conditional parts below.
    JsonObjectEncoder out;
    out.set("id", id)
        .set("providerId", providerId)
        .set("apiModelId", apiModelId)
        .set("aliases", list(aliases))
        .set("displayName", displayName)
        .set("family", family)
        .set("vendor", vendor)
        .set("tier", tier)
        .set("deployment", deployment)
        .set("status", status)
        .setOptional("releaseDate", releaseDate)
        .setOptional("knowledgeCutoff", knowledgeCutoff)
        .setOptional("license", license)
        .set("contextWindow", contextWindow)
        .set("maxOutputTokens", maxOutputTokens)
        .set("defaultMaxOutputTokens", defaultMaxOutputTokens)
        .set("defaultTemperature", defaultTemperature)
        .set("supportsTemperature", supportsTemperature)
        .set("usesMaxCompletionTokens", usesMaxCompletionTokens)
        .set("modalities", modalities.toJson())
        .set("capabilities", capabilities.toJson())
        .set("reasoningEffortLevels", list(reasoningEffortLevels));
    // The three nested records are tested by hand since toJson can only be called on a value that
    // exists. An absent one leaves its key out altogether.
    if (pricing)
        out.set("pricing", pricing->toJson());
    if (performance)
        out.set("performance", performance->toJson());
    if (localSpecs)
        out.set("localSpecs", localSpecs->toJson());
    out.set("recommendedFor", list(recommendedFor))
        .set("tags", list(tags))
        .set("sortOrder", sortOrder)
        .set("summary", summary.toJson())
        .set("strengths", strengths.toJson())
        .set("limitations", limitations.toJson());
    return out.json();
}

} // namespace tanu::kit
