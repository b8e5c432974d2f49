#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace tanu::core {

// The engine's one error type. Its message (localizedDescription, also
// what()) is produced in the current interface language at each call.
class VORUdovarError : public std::exception {
  public:
    enum class Case {
        failedToLoadDocument,
        invalidPageIndex,
        invalidPageRange,
        failedToRenderPage,
        failedToWriteFile,
        invalidImageInput,
        emptyDocument,
        cannotDeleteAllPages,
        failedToCreatePDFContext,
        failedToEncodeImage,
        encryptionFailed,
        documentLocked,
        noTextToAnalyze,
    };

    static VORUdovarError failedToLoadDocument(std::string name)
    {
        return {Case::failedToLoadDocument, std::move(name)};
    }
    static VORUdovarError invalidPageIndex(std::int64_t index, std::int64_t pageCount)
    {
        return {Case::invalidPageIndex, {}, index, pageCount};
    }
    static VORUdovarError invalidPageRange(std::string expression)
    {
        return {Case::invalidPageRange, std::move(expression)};
    }
    static VORUdovarError failedToRenderPage(std::int64_t index) { return {Case::failedToRenderPage, {}, index}; }
    static VORUdovarError failedToWriteFile(std::string name) { return {Case::failedToWriteFile, std::move(name)}; }
    static VORUdovarError invalidImageInput(std::string name) { return {Case::invalidImageInput, std::move(name)}; }
    static VORUdovarError emptyDocument() { return {Case::emptyDocument}; }
    static VORUdovarError cannotDeleteAllPages() { return {Case::cannotDeleteAllPages}; }
    static VORUdovarError failedToCreatePDFContext() { return {Case::failedToCreatePDFContext}; }
    static VORUdovarError failedToEncodeImage() { return {Case::failedToEncodeImage}; }
    static VORUdovarError encryptionFailed() { return {Case::encryptionFailed}; }
    static VORUdovarError documentLocked() { return {Case::documentLocked}; }
    static VORUdovarError noTextToAnalyze() { return {Case::noTextToAnalyze}; }

    Case errorCase() const { return case_; }
    // The string payload (name, path or expression); empty for other cases.
    const std::string& text() const { return text_; }
    // The page index of invalidPageIndex and failedToRenderPage.
    std::int64_t pageIndex() const { return index_; }
    std::int64_t pageCount() const { return pageCount_; }

    // The message in TanuLanguage::current(), read anew on every call.
    std::string localizedDescription() const;
    std::string errorDescription() const { return localizedDescription(); }
    // The same message; valid until the next what() on this object.
    const char* what() const noexcept override;

    friend bool operator==(const VORUdovarError& a, const VORUdovarError& b)
    {
        return a.case_ == b.case_ && a.text_ == b.text_ && a.index_ == b.index_ && a.pageCount_ == b.pageCount_;
    }

  private:
    VORUdovarError(Case c, std::string text = {}, std::int64_t index = 0, std::int64_t pageCount = 0)
        : case_(c), text_(std::move(text)), index_(index), pageCount_(pageCount)
    {
    }

    Case case_;
    std::string text_;
    std::int64_t index_;
    std::int64_t pageCount_;
    mutable std::string whatBuffer_;
};

} // namespace tanu::core
