#include "platform/pdf/PdfOutput.h"

#include "PdfDocumentImpl.h"
#include "platform/io/FileIO.h"

#include <qpdf/Constants.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>

#include <fmt/format.h>
#include <poppler.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace tanu::platform {

namespace {

std::atomic<bool> leaveReadersAtExit{false};

std::unique_ptr<QPDF> reader(std::string_view written)
{
    return openQpdf(written, "output", nullptr, false);
}

void finish(std::unique_ptr<QPDF> qpdf)
{
    if (leaveReadersAtExit)
        (void)qpdf.release(); // never freed, on purpose: the process ends next
}

// qpdf's page count of the written bytes (getAllPages). Reading every page
// object parses nearly the whole file when the objects are in object
// streams: a tree of indirect nodes and pages met once each, as this
// program writes them, is walked by several threads at once, each over
// its own part, which gives the same count; any other tree, and any read
// that fails, is left to getAllPages itself. A thread reads its part a few
// subtrees at a time, those of the same object streams together, each time
// with a reader of its own that goes when they are counted, so that the
// objects of a whole file are never held at once (the document that was
// written is most often still held).
int qpdfPageCount(QPDF& qpdf, std::string_view written)
{
    constexpr size_t kParts = 64;
    // Readers in all, a few one after the other on each thread: each counts
    // a 32nd of the file.
    constexpr size_t kReadersInAll = 32;
    auto whole = [&] { return static_cast<int>(qpdf.getAllPages().size()); };
    // Threads: each opens its readers anew, so that more share the openings.
    const unsigned readers = std::min(8u, std::thread::hardware_concurrency());
    QPDFObjectHandle root = qpdf.getRoot().getKey("/Pages");
    if (readers < 2 || !root.isIndirect() || !root.isDictionary() || root.hasKey("/Parent"))
        return whole();
    // The tree's top, read here until it has enough parts.
    std::vector<QPDFObjGen> parts, top{root.getObjGen()};
    std::vector<QPDFObjectHandle> level{root};
    while (parts.size() < kParts) {
        std::vector<QPDFObjectHandle> kids;
        for (QPDFObjectHandle& node : level) {
            QPDFObjectHandle list = node.getKey("/Kids");
            for (int i = 0; list.isArray() && i < list.getArrayNItems(); ++i)
                kids.push_back(list.getArrayItem(i));
            if (!list.isArray())
                return whole();
        }
        if (kids.size() >= kParts) {
            for (QPDFObjectHandle& kid : kids) {
                if (!kid.isIndirect())
                    return whole();
                parts.push_back(kid.getObjGen());
            }
            break;
        }
        level.clear();
        for (QPDFObjectHandle& kid : kids) {
            if (!kid.isIndirect() || !kid.isDictionary() || !kid.hasKey("/Kids"))
                return whole(); // a small tree, or pages near the top: read as qpdf reads it
            top.push_back(kid.getObjGen());
            level.push_back(kid);
        }
        if (level.empty())
            return whole();
    }
    // The parts by the object stream they lie in (the count does not depend
    // on their order), so that one stream is mostly read by one reader.
    {
        const std::map<QPDFObjGen, QPDFXRefEntry> xref = qpdf.getXRefTable();
        std::stable_sort(parts.begin(), parts.end(), [&](const QPDFObjGen& a, const QPDFObjGen& b) {
            return objectStreamOf(xref, a) < objectStreamOf(xref, b);
        });
    }
    struct Part {
        std::optional<int> pages;
        std::vector<QPDFObjGen> met;
    };
    std::vector<Part> results(readers);
    std::vector<std::thread> threads;
    try {
        for (unsigned r = 0; r < readers; ++r) {
            threads.emplace_back([&, r] {
                Part& part = results[r];
                try {
                    const auto end = parts.begin() + static_cast<long>(parts.size() * (r + 1) / readers);
                    const long step = static_cast<long>(std::max<size_t>(1, parts.size() / kReadersInAll));
                    part.pages = 0;
                    for (auto from = parts.begin() + static_cast<long>(parts.size() * r / readers); from < end;) {
                        const auto to = end - from > step ? from + step : end;
                        std::vector<QPDFObjGen> met;
                        std::optional<int> pages = pagesBelow(*reader(written), {from, to}, met);
                        if (!pages) {
                            part.pages.reset();
                            return;
                        }
                        *part.pages += *pages;
                        part.met.insert(part.met.end(), met.begin(), met.end());
                        from = to;
                    }
                } catch (const std::exception&) {
                    part.pages.reset();
                }
            });
        }
    } catch (const std::system_error&) {
        for (auto& t : threads)
            t.join();
        return whole();
    }
    for (auto& t : threads)
        t.join();
    int pages = 0;
    std::set<QPDFObjGen> all(top.begin(), top.end());
    size_t metCount = top.size();
    for (const Part& part : results) {
        if (!part.pages)
            return whole();
        pages += *part.pages;
        all.insert(part.met.begin(), part.met.end());
        metCount += part.met.size();
    }
    if (all.size() != metCount)
        return whole(); // an object met twice: a page listed twice, or a loop
    return pages;
}

// poppler's page count of the written bytes; -1 and why when it cannot read them.
struct PopplerCount {
    int pages = -1;
    std::string why;
};

PopplerCount popplerPageCount(std::string_view written)
{
    PopplerOpening opening = openPopplerDocument(written.data(), written.size());
    if (!opening.document)
        return {-1, opening.why};
    return {poppler_document_get_n_pages(opening.document.get()), {}};
}

// Throws PdfOutputError unless qpdf (no recovery) and poppler both read the
// written bytes with the promised page count. A file that needs a password
// is checked for its structure only (poppler is never handed one: it may
// crash on it). poppler counts on a thread of its own while qpdf counts.
void verifyPdf(std::string_view written, const PdfOutputPromise& promise, const std::filesystem::path& destination)
{
    auto refuse = [&](const std::string& why) {
        throw PdfOutputError(
            PdfOutputError::Kind::notVerified,
            fmt::format("the written PDF did not read back ({}); {} was left unchanged", why, destination.string()));
    };
    auto isPassword = [](const QPDFExc& e) { return e.getErrorCode() == qpdf_e_password; };
    std::unique_ptr<QPDF> qpdf;
    try {
        qpdf = reader(written);
    } catch (const QPDFExc& e) {
        if (isPassword(e))
            return; // protected by a password: the structure parsed
        refuse(e.what());
    } catch (const std::exception& e) {
        refuse(e.what());
    }
    PopplerCount byPoppler;
    std::thread poppler;
    try {
        poppler = std::thread([&] { byPoppler = popplerPageCount(written); });
    } catch (const std::system_error&) {
    }
    int qpdfPages = -1;
    std::string failure;
    bool locked = false;
    try {
        qpdfPages = qpdfPageCount(*qpdf, written);
        finish(std::move(qpdf));
    } catch (const QPDFExc& e) {
        locked = isPassword(e);
        failure = e.what();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (poppler.joinable())
        poppler.join();
    else if (failure.empty())
        byPoppler = popplerPageCount(written);
    if (locked)
        return;
    if (!failure.empty())
        refuse(failure);
    if (promise.pageCount && qpdfPages != *promise.pageCount)
        refuse(fmt::format("{} page(s) instead of {}", qpdfPages, *promise.pageCount));
    if (byPoppler.pages < 0)
        refuse(byPoppler.why);
    if (byPoppler.pages != qpdfPages)
        refuse(fmt::format("{} page(s) for one reader, {} for the other", qpdfPages, byPoppler.pages));
}

} // namespace

void leavePdfOutputReadersAtExit()
{
    leaveReadersAtExit = true;
}

void checkPdfOutputDestination(const std::filesystem::path& destination, const PdfOutputPromise& promise)
{
    for (const auto& input : promise.inputs)
        if (isSameExistingFile(destination, input))
            throw PdfOutputError(PdfOutputError::Kind::sameAsInput,
                                 "Refusing to overwrite the input file " + input.string(), input);
    try {
        requireWritableDestination(destination);
    } catch (const FileError& e) {
        throw PdfOutputError(PdfOutputError::Kind::notRegularFile, e.what());
    }
}

void writePdfOutput(const std::filesystem::path& destination, std::string_view bytes, const PdfOutputPromise& promise)
{
    writePdfOutput(
        destination, [&](const ByteSink& sink) { sink(bytes.data(), bytes.size()); }, promise);
}

void writePdfOutput(const std::filesystem::path& destination, const ByteProducer& produce,
                    const PdfOutputPromise& promise)
{
    checkPdfOutputDestination(destination, promise);
    AtomicWriteOptions options;
    options.verify = [&](std::string_view written) { verifyPdf(written, promise, destination); };
    try {
        writeFileAtomically(destination, produce, options);
    } catch (const FileError& e) {
        throw PdfOutputError(PdfOutputError::Kind::writeFailed, e.what());
    }
}

} // namespace tanu::platform
