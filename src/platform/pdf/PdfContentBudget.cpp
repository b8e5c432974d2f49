// How much a page's content would make a reader do, measured in one bounded pass.
#include "PdfDocumentImpl.h"
#include "platform/pdf/PdfError.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <fmt/format.h>
#include <set>

namespace tanu::platform {

namespace {

// Thrown by the meter to stop decoding once a budget is passed.
struct OverBudget : std::exception {};

bool isWhite(unsigned char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
}
bool isDelimiter(unsigned char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

// A streaming tokenizer that counts operators, the bytes of strings (the
// characters text operators draw) and the nesting of saved graphics states,
// and stops at the budget.
class ContentMeter : public Pipeline {
  public:
    ContentMeter(ContentMeasure& measure, const ContentBudget& budget)
        : Pipeline("content meter", nullptr), m_(measure), budget_(budget)
    {
    }

    // State lives in the fields, so a chunk may end anywhere, even inside a token, an escape or
    // between the two bytes of "<<".
    void write(unsigned char const* data, size_t length) override
    {
        // The total runs over every stream measured into the same ContentMeasure, and is checked
        // before the chunk is tokenized.
        m_.bytes += length;
        if (m_.bytes > budget_.maxBytes)
            stop(fmt::format("more than {} MiB of decoded content", budget_.maxBytes >> 20));
        for (size_t i = 0; i < length; ++i) {
            // Runs of white space between tokens are most of a bloated stream.
            if (state_ == State::normal && token_.empty() && !lessThan_ && !name_)
                while (i < length && isWhite(data[i]))
                    ++i;
            // The skip above may have used up the chunk, so `i` is tested again before the read.
            if (i < length)
                step(data[i]);
        }
    }
    // Counts a last token that no white space or delimiter follows. A second call finds token_
    // empty and counts nothing.
    void finish() override { endToken(); }

    bool stopped = false;
    std::string reason;

  private:
    enum class State { normal, string, hex, comment, inlineImage };

    // The flag and the reason are set before the throw, because measureStream judges by them and
    // not by which exception reaches it.
    [[noreturn]] void stop(std::string what)
    {
        stopped = true;
        reason = std::move(what);
        throw OverBudget();
    }

    void step(unsigned char c)
    {
        switch (state_) {
        case State::string:
            // Each byte after the opening parenthesis counts, escapes and the closing one
            // included: "(ab)" adds 3.
            countTextByte();
            // An escaped byte is passed over, so "\)" neither closes the string nor changes the
            // nesting.
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '(')
                ++parens_;
            else if (c == ')' && --parens_ == 0)
                state_ = State::normal;
            return;
        case State::hex:
            if (c == '>')
                state_ = State::normal;
            else if (!isWhite(c) && (hexDigits_++ & 1) == 0)
                countTextByte();
            return;
        case State::comment:
            if (c == '\n' || c == '\r')
                state_ = State::normal;
            return;
        // Image bytes count toward the decoded size only; read as tokens, they would add operators
        // and text that are not there.
        case State::inlineImage:
            // The image data ends at "EI" standing alone.
            tail_ = (tail_ << 8) | c;
            // tail_ holds the last four bytes, the newest lowest. The low three must be "EI" and a
            // space or line break, and the top one white space. As tail_ starts at 0, which
            // isWhite accepts, "EI " as the very first data also ends the image.
            if ((tail_ & 0xFFFFFF) == ((static_cast<unsigned>('E') << 16) | ('I' << 8) | ' ') ||
                (tail_ & 0xFFFFFF) == ((static_cast<unsigned>('E') << 16) | ('I' << 8) | '\n') ||
                (tail_ & 0xFFFFFF) == ((static_cast<unsigned>('E') << 16) | ('I' << 8) | '\r')) {
                unsigned before = (tail_ >> 24) & 0xFF;
                if (isWhite(static_cast<unsigned char>(before)))
                    state_ = State::normal;
            }
            return;
        case State::normal:
            break;
        }
        if (lessThan_) {
            // "<<" opens a dictionary; "<" anything else a hexadecimal string.
            lessThan_ = false;
            if (c == '<')
                return;
            state_ = State::hex;
            hexDigits_ = 0;
            // This byte already belongs to the string, so it goes through the hex state: the "4"
            // of "<41>" is counted, and the ">" of "<>" closes at once.
            step(c);
            return;
        }
        if (isWhite(c) || isDelimiter(c)) {
            // The token before must end first, since endToken clears name_: in "/F1/F2" the second
            // "/" ends F1 and then marks F2 as a name.
            endToken();
            if (c == '(') {
                state_ = State::string;
                parens_ = 1;
            } else if (c == '%') {
                state_ = State::comment;
            } else if (c == '<') {
                lessThan_ = true;
            } else if (c == '/') {
                name_ = true;
            }
            return;
        }
        if (token_.size() < 8)
            token_ += static_cast<char>(c);
        else
            token_ = "########";
    }

    void countTextByte()
    {
        // The limit itself is allowed; the character after it stops the meter.
        if (++m_.textBytes > budget_.maxTextBytes)
            stop(fmt::format("more than {} characters of text", budget_.maxTextBytes));
    }

    // Names, numbers and the words true, false and null are operands; what remains counts as an
    // operator. "1 0 0 RG" adds one.
    void endToken()
    {
        if (token_.empty()) {
            // A "/" with nothing after it is an empty name, and must not turn the next token into
            // one.
            name_ = false;
            return;
        }
        const bool wasName = name_;
        name_ = false;
        std::string token;
        token.swap(token_);
        if (wasName)
            return;
        unsigned char first = static_cast<unsigned char>(token[0]);
        if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.')
            return;
        if (token == "true" || token == "false" || token == "null")
            return;
        if (++m_.operators > budget_.maxOperators)
            stop(fmt::format("more than {} operators", budget_.maxOperators));
        if (token == "q") {
            // This is the current nesting, not the peak: "q q Q" leaves 1.
            if (++m_.depth > budget_.maxSaveDepth)
                stop(fmt::format("graphics states saved more than {} deep", budget_.maxSaveDepth));
        } else if (token == "Q") {
            // A "Q" without its "q" is ignored; going below zero would let later saves nest deeper
            // than the limit.
            if (m_.depth > 0)
                --m_.depth;
        } else if (token == "ID") {
            // The white space that ended "ID" is consumed by the step() in progress, so the data
            // starts at the next byte.
            state_ = State::inlineImage;
            tail_ = 0;
        }
    }

    // Both references must outlive the meter. The counts go straight into the caller's measure, so
    // they stay when decoding breaks off.
    ContentMeasure& m_;
    const ContentBudget& budget_;
    State state_ = State::normal;
    std::string token_;
    bool name_ = false;
    bool escaped_ = false;
    bool lessThan_ = false;
    int parens_ = 0;
    unsigned hexDigits_ = 0;
    unsigned tail_ = 0;
};

// A filter the reader decodes and qpdf does not (images' own codings): what
// it decodes to cannot be measured, and can be as large as a bitmap of
// 2^32 by 2^32 pixels from a few bytes.
bool isUnmeasuredFilter(const std::string& name)
{
    static const std::set<std::string> filters = {"/JBIG2Decode", "/JPXDecode",      "/DCTDecode",
                                                  "/DCT",         "/CCITTFaxDecode", "/CCF"};
    return filters.count(name) > 0;
}

// Measures one stream; form XObjects it may draw are measured after it.
void measureStream(QPDFObjectHandle stream, ContentMeasure& measure, const ContentBudget& budget)
{
    QPDFObjectHandle filter = stream.getDict().getKey("/Filter");
    std::vector<QPDFObjectHandle> filters;
    if (filter.isArray())
        filters = filter.getArrayAsVector();
    else
        filters.push_back(filter);
    // Checked before decoding, over the whole chain: one such filter anywhere in it refuses the
    // content. Without a /Filter the only entry is null, which passes.
    for (QPDFObjectHandle& name : filters)
        if (name.isName() && isUnmeasuredFilter(name.getName()))
            throw PdfContentLimitError(fmt::format("content in a filter that cannot be measured ({})", name.getName()));
    // Each stream gets a new meter, so an unclosed string or token ends with its stream, while
    // totals and save depth carry on.
    ContentMeter meter(measure, budget);
    try {
        stream.pipeStreamData(&meter, 0, qpdf_dl_generalized, true, false);
        meter.finish();
    } catch (const OverBudget&) {
    } catch (const std::exception&) {
        // Data that cannot be decoded is left to the reader, which skips it.
    }
    if (meter.stopped)
        throw PdfContentLimitError(meter.reason);
}

void measureForms(QPDFObjectHandle resources, ContentMeasure& measure, const ContentBudget& budget,
                  std::set<QPDFObjGen>& seen, int depth)
{
    // The page's own resources are depth 0, so nine levels are looked at.
    if (depth > 8 || !resources.isDictionary())
        return;
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary())
        return;
    for (const auto& key : xobjects.getKeys()) {
        QPDFObjectHandle form = xobjects.getKey(key);
        if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
            continue;
        // A form counts once however many resources name it, which also ends the recursion when
        // forms refer to each other.
        if (!seen.insert(form.getObjGen()).second)
            continue;
        measureStream(form, measure, budget);
        measureForms(form.getDict().getKey("/Resources"), measure, budget, seen, depth + 1);
    }
}

} // namespace

// Returns the totals, or throws PdfContentLimitError at the first limit passed.
ContentMeasure measurePageContent(QPDFObjectHandle page, const ContentBudget& budget)
{
    ContentMeasure measure;
    QPDFPageObjectHelper helper(page);
    QPDFObjectHandle contents = page.getKey("/Contents");
    std::vector<QPDFObjectHandle> streams;
    if (contents.isStream())
        streams.push_back(contents);
    else if (contents.isArray())
        for (QPDFObjectHandle item : contents.aitems())
            if (item.isStream())
                streams.push_back(item);
    for (QPDFObjectHandle stream : streams)
        measureStream(stream, measure, budget);
    // Forms are metered on the same counter, so the depth the page's own streams leave open is
    // kept here and put back after them.
    int pageDepth = measure.depth;
    if (budget.includeForms) {
        std::set<QPDFObjGen> seen;
        // Looked up through the helper because a page can inherit /Resources from its parents in
        // the page tree.
        measureForms(helper.getAttribute("/Resources", false), measure, budget, seen, 0);
    }
    measure.depth = pageDepth;
    return measure;
}

} // namespace tanu::platform
