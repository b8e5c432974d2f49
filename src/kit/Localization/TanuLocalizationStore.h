#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// The texts of the 35 pack languages: language packs found in a fixed list
// of folders, merged entry by entry and compiled into one cached catalog per
// language, plus language-independent custom overrides.
class TanuLocalizationStore {
  public:
    // The process-wide store, with no extra search folders.
    static TanuLocalizationStore& shared();

    // A store with extra folders searched before the fixed ones. With
    // includeProgramFolders false, the program's own resources and the
    // development folder are left out (the user's folders stay).
    explicit TanuLocalizationStore(std::vector<std::filesystem::path> searchDirectories = {},
                                   bool includeProgramFolders = true);
    ~TanuLocalizationStore();
    TanuLocalizationStore(const TanuLocalizationStore&) = delete;
    TanuLocalizationStore& operator=(const TanuLocalizationStore&) = delete;

    std::string resolve(const std::optional<std::string>& key, std::string_view en, std::string_view tr,
                        TanuLanguage language);
    std::string string(const std::string& key, std::string_view en, std::string_view tr, TanuLanguage language)
    {
        return resolve(key, en, tr, language);
    }

    void preloadIfNeeded(TanuLanguage language);
    void registerSearchDirectory(const std::filesystem::path& directory);
    // Replaces the custom overrides with the file's entries; throws the
    // reading, decompression or decoding error and keeps the old overrides.
    void loadJSONPack(const std::filesystem::path& file);
    void clearCustomPack();
    void reloadCatalogs();

    // "<Application Support>/Tanuforge/Localizations" and its "Custom" folder.
    static std::filesystem::path sharedSuiteLocalizationsDirectory();
    static std::filesystem::path customLanguagePacksDirectory();

    // The folders a catalog load reads, highest priority first.
    std::vector<std::filesystem::path> candidateDirectories() const;

    struct Catalog;

  private:
    std::shared_ptr<const Catalog> catalog(TanuLanguage language);
    std::shared_ptr<const Catalog> loadCatalogFromDisk(std::string_view code) const;

    mutable std::mutex lock_;
    std::map<std::string, std::string> customOverrides_;
    std::map<std::string, std::shared_ptr<const Catalog>> loadedCatalogs_;
    std::vector<std::filesystem::path> extraSearchDirectories_;
    bool includeProgramFolders_;
};

// Fills numbered placeholders ("{0}", "{1}", ...) of a template with values in
// one pass: inserted values are never searched again, so a value holding
// "{1}" stays as it is. Placeholders without a value stay untouched.
std::string substitutePlaceholders(std::string_view templateText, const std::vector<std::string>& values);

} // namespace tanu::kit
