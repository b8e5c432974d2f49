#pragma once

#include "kit/Cloud/Catalog/TanuAILocalizedText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// The kinds of input and output a model takes and gives (carried).
struct TanuAIModelModalities {
    std::vector<std::string> input;
    std::vector<std::string> output;

    static TanuAIModelModalities decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAIModelModalities&, const TanuAIModelModalities&) = default;
};

// The 15 capability flags, all required.
struct TanuAIModelCapabilities {
    bool toolCalling, parallelToolCalling, vision, reasoning, structuredOutputs, jsonMode, streaming, systemPrompt,
        promptCaching, webSearch, computerUse, codeExecution, pdfInput, audioInput, audioOutput;

    static TanuAIModelCapabilities decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAIModelCapabilities&, const TanuAIModelCapabilities&) = default;
};

// Prices in `currency` per one million tokens.
struct TanuAIModelPricing {
    std::string currency;
    std::optional<double> inputPer1M;
    std::optional<double> outputPer1M;
    std::optional<double> cachedInputPer1M;
    std::optional<double> cacheWritePer1M;
    std::optional<double> batchInputPer1M;
    std::optional<double> batchOutputPer1M;
    bool freeTierAvailable = false;

    // No input or output price, or both zero (the other prices play no part).
    bool isFree() const;

    static TanuAIModelPricing decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAIModelPricing&, const TanuAIModelPricing&) = default;
};

// Speed and quality figures (carried).
struct TanuAIModelPerformance {
    std::string speedTier;
    std::optional<std::int64_t> tokensPerSecEstimate;
    std::optional<std::int64_t> ttftMsEstimate;
    std::optional<std::int64_t> qualityScore;
    std::optional<std::int64_t> codingScore;
    std::optional<std::int64_t> agenticScore;
    std::optional<std::int64_t> visionScore;
    std::optional<std::int64_t> reasoningScore;

    static TanuAIModelPerformance decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAIModelPerformance&, const TanuAIModelPerformance&) = default;
};

// What running the model on this machine needs; every field optional.
struct TanuAILocalModelSpecs {
    std::optional<double> parameterSizeB;
    std::optional<double> activeParametersB;
    std::optional<std::string> architecture;
    std::optional<std::string> quantizationDefault;
    std::optional<std::vector<std::string>> quantizations;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<double> diskSizeGb;
    std::optional<std::int64_t> kvCacheMbPer4k;
    std::optional<bool> appleSiliconOptimized;
    std::optional<std::string> ollamaTag;
    std::optional<std::string> lmStudioId;
    std::optional<std::string> mlxRepo;
    std::optional<std::string> huggingFaceRepo;

    static TanuAILocalModelSpecs decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAILocalModelSpecs&, const TanuAILocalModelSpecs&) = default;
};

// Whether a model fits this machine's memory.
enum class TanuAIRamFit { comfortable, tight, exceeds, cloud };
std::string_view rawValue(TanuAIRamFit fit);
std::optional<TanuAIRamFit> tanuAIRamFitFromRawValue(std::string_view text);

// One model of the AI model catalog; made only by decoding.
struct TanuAIModelSpec {
    std::string id;
    std::string providerId;
    std::string apiModelId;
    std::vector<std::string> aliases;
    std::string displayName;
    std::string family;
    std::string vendor;
    std::string tier;
    std::string deployment;
    std::string status;
    std::optional<std::string> releaseDate;
    std::optional<std::string> knowledgeCutoff;
    std::optional<std::string> license;
    std::int64_t contextWindow = 0;
    std::int64_t maxOutputTokens = 0;
    std::int64_t defaultMaxOutputTokens = 0;
    double defaultTemperature = 0;
    bool supportsTemperature = false;
    bool usesMaxCompletionTokens = false;
    TanuAIModelModalities modalities;
    TanuAIModelCapabilities capabilities{};
    std::vector<std::string> reasoningEffortLevels;
    std::optional<TanuAIModelPricing> pricing;
    std::optional<TanuAIModelPerformance> performance;
    std::optional<TanuAILocalModelSpecs> localSpecs;
    std::vector<std::string> recommendedFor;
    std::vector<std::string> tags;
    std::int64_t sortOrder = 0;
    TanuAILocalizedText summary;
    TanuAILocalizedList strengths;
    TanuAILocalizedList limitations;

    // deployment is "local" in any letter case (nothing trimmed).
    bool isLocal() const;
    // The memory verdict for a host with that many GiB (a NaN host exceeds).
    TanuAIRamFit ramFit(double hostRamGB) const;

    static TanuAIModelSpec decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAIModelSpec&, const TanuAIModelSpec&) = default;
};

} // namespace tanu::kit
