#pragma once

#include "platform/io/ByteSink.h"
#include "platform/pdf/PdfError.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tanu::platform {

// Why a PDF output was not written. The destination is untouched in every case.
class PdfOutputError : public PdfError {
  public:
    enum class Kind {
        sameAsInput,    // the destination is one of the inputs (`input()` names it)
        notRegularFile, // the destination exists and is a folder, device, FIFO or socket
        notVerified,    // what was written did not read back as promised
        writeFailed,    // the system refused the write (full disk, no permission, ...)
    };
    PdfOutputError(Kind kind, const std::string& what, std::filesystem::path input = {})
        : PdfError(what), kind_(kind), input_(std::move(input))
    {
    }
    Kind kind() const { return kind_; }
    const std::filesystem::path& input() const { return input_; }

  private:
    Kind kind_;
    std::filesystem::path input_;
};

// What a PDF output must be before it takes the destination's name.
struct PdfOutputPromise {
    // Files the job reads: the destination may be none of them.
    std::vector<std::filesystem::path> inputs;
    // The page count the written file must read back with (in both of the
    // engine's readers); none: any count.
    std::optional<int> pageCount;
};

// The one output policy of every PDF the program writes.
//
// checkPdfOutputDestination refuses a destination that is one of the inputs
// (the same file through any spelling or link, hard links included) or that
// exists and is not a regular file; call it before doing the work, so that
// nothing is computed for a refused destination.
//
// writePdfOutput checks again, writes atomically, reopens what was written
// and checks that it parses and has the promised page count; on any failure
// it throws PdfOutputError and the destination is untouched. Protected output
// that cannot be opened without its password is checked for its structure only.
void checkPdfOutputDestination(const std::filesystem::path& destination, const PdfOutputPromise& promise);

// For a program that ends right after its writes: the reader that verified
// an output is then left to the system instead of being freed (freeing the
// model of a large file costs nearly as much as reading it).
void leavePdfOutputReadersAtExit();
void writePdfOutput(const std::filesystem::path& destination, std::string_view bytes, const PdfOutputPromise& promise);
// The same with the file streamed by `produce` into the temporary file (a
// serialiser writes once, nothing is copied on the way); an exception from
// `produce` passes through and the destination is untouched.
void writePdfOutput(const std::filesystem::path& destination, const ByteProducer& produce,
                    const PdfOutputPromise& promise);

} // namespace tanu::platform
