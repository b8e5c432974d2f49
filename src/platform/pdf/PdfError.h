#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// A PDF could not be read, rendered or written.
class PdfError : public std::runtime_error {
  public:
    explicit PdfError(const std::string& what) : std::runtime_error(what) {}
};

// A page whose content is beyond what the program processes for one page
// (its decoded size, its number of operators, its nesting of saved states);
// what() names the limit passed.
class PdfContentLimitError : public PdfError {
  public:
    explicit PdfContentLimitError(const std::string& limit)
        : PdfError("the page's content is too large to process: " + limit), limit_(limit)
    {
    }
    // The same limit, for the page with this 1-based number.
    PdfContentLimitError(const std::string& limit, long long pageNumber)
        : PdfError("page " + std::to_string(pageNumber) + ": the page's content is too large to process: " + limit),
          limit_(limit)
    {
    }
    const std::string& limit() const { return limit_; }

  private:
    std::string limit_;
};

} // namespace tanu::platform
