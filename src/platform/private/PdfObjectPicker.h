#pragma once

#ifndef TANU_PLATFORM_INTERNAL
#error "PdfObjectPicker.h is private to the platform layer"
#endif

// Private to the platform layer: single objects of object streams read
// into a qpdf reader without the objects around them.

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include <climits>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tanu::platform {

struct ObjGenHash {
    std::size_t operator()(const QPDFObjGen& object) const noexcept
    {
        return std::hash<long long>()((static_cast<long long>(object.getObj()) << 16) ^ object.getGen());
    }
};
// The object stream each object lies in, by object number, from a reader's
// cross-reference table; 0 for an object of its own in the file, or none.
// Read by every thread: it is never changed once made.
class StreamTable {
  public:
    StreamTable() = default;
    explicit StreamTable(QPDF& qpdf)
    {
        for (const auto& [object, entry] : qpdf.getXRefTable()) {
            if (entry.getType() != 2 || object.getGen() != 0 || object.getObj() <= 0)
                continue;
            const auto number = static_cast<std::size_t>(object.getObj());
            if (number >= streams_.size())
                streams_.resize(number + 1);
            streams_[number] = entry.getObjStreamNumber();
        }
    }
    int streamOf(const QPDFObjGen& object) const
    {
        const int number = object.getObj();
        return object.getGen() == 0 && number > 0 && static_cast<std::size_t>(number) < streams_.size()
                   ? streams_[static_cast<std::size_t>(number)]
                   : 0;
    }

  private:
    std::vector<int> streams_;
};

// Reads single objects of object streams into a reader. Asked for one
// object of a stream, qpdf parses and keeps every object in it: a page
// brings the hundred objects written around it (its links, their
// destinations, fonts), and the page tree so most of the file. Here the
// object alone is parsed from the stream's data, by qpdf's own parser from
// where the stream's header puts it, as qpdf parses it, and given to the
// reader as that object, which the reader then has without the stream.
// Throws on a stream qpdf would not read without a warning, or an object
// not found where the stream says, so that such a file is not read as it is.
class ObjectPicker {
  public:
    ObjectPicker(QPDF& qpdf, const StreamTable& table) : qpdf_(qpdf), table_(table) {}

    QPDF& qpdf() const { return qpdf_; }

    // Reads into the reader the object `reference` refers to, when it lies
    // in an object stream and the reader does not have it yet.
    void pick(QPDFObjectHandle reference)
    {
        if (reference.isIndirect())
            pick(reference.getObjGen());
    }
    void pick(const QPDFObjGen& object)
    {
        const int number = table_.streamOf(object);
        if (number != 0 && picked_.insert(object).second)
            qpdf_.replaceObject(object, parsed(object, number));
    }
    // The same for the items of `array`, when it is one.
    void pickItems(QPDFObjectHandle array)
    {
        pick(array);
        if (array.isArray())
            for (QPDFObjectHandle item : array.aitems())
                pick(item);
    }
    // What `reference` refers to, parsed from its object stream but not
    // given to the reader, so that it is let go once read; `reference`
    // itself when it refers to no object of a stream.
    QPDFObjectHandle peek(QPDFObjectHandle reference)
    {
        if (!reference.isIndirect())
            return reference;
        const QPDFObjGen object = reference.getObjGen();
        const int number = table_.streamOf(object);
        return number == 0 || picked_.count(object) ? reference : parsed(object, number);
    }

  private:
    struct Stream {
        int number = 0;
        std::string description;
        std::shared_ptr<Buffer> data;
        std::shared_ptr<InputSource> input;
        std::unordered_map<int, qpdf_offset_t> offsets; // of each object in the data
    };
    // The streams last read: the objects of a few pages lie in a few.
    static constexpr std::size_t kStreamsKept = 4;

    QPDFObjectHandle parsed(const QPDFObjGen& object, int number)
    {
        Stream& stream = streamNumbered(number);
        auto found = stream.offsets.find(object.getObj());
        if (found == stream.offsets.end())
            throw std::runtime_error("an object is not in its object stream");
        stream.input->seek(found->second, SEEK_SET);
        bool empty = false;
        QPDFObjectHandle parsed =
            QPDFObjectHandle::parse(stream.input, stream.description, tokenizer_, empty, nullptr, &qpdf_);
        if (empty || parsed.isIndirect())
            throw std::runtime_error("an object of an object stream is not read as it is");
        return parsed;
    }

    Stream& streamNumbered(int number)
    {
        for (Stream& stream : streams_)
            if (stream.number == number)
                return stream;
        if (streams_.size() == kStreamsKept)
            streams_.pop_back();
        Stream& stream = streams_.emplace_front();
        stream.number = number;
        stream.description = "object stream " + std::to_string(number);
        QPDFObjectHandle object = qpdf_.getObjectByID(number, 0);
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : QPDFObjectHandle::newNull();
        QPDFObjectHandle count = dict.getKey("/N"), first = dict.getKey("/First");
        if (!object.isStream() || !dict.isDictionaryOfType("/ObjStm") || !count.isInteger() || !first.isInteger() ||
            count.getIntValue() < 0 || first.getIntValue() < 0)
            throw std::runtime_error("an object stream is not read as it is");
        stream.data = object.getStreamData(qpdf_dl_specialized);
        stream.input = std::make_shared<BufferInputSource>(stream.description, stream.data.get());
        // Pairs of an object's number and its offset after /First; the last
        // pair of a number counts, as in qpdf.
        for (long long i = 0; i < count.getIntValue(); ++i) {
            QPDFTokenizer::Token objectNumber = tokenizer_.readToken(stream.input, stream.description, true);
            QPDFTokenizer::Token offset = tokenizer_.readToken(stream.input, stream.description, true);
            if (!objectNumber.isInteger() || !offset.isInteger())
                throw std::runtime_error("an object stream's header is not read as it is");
            const long long objectAt = QUtil::string_to_ll(objectNumber.getValue().c_str());
            const long long at = QUtil::string_to_ll(offset.getValue().c_str()) + first.getIntValue();
            if (objectAt == number || objectAt < 0 || objectAt > INT_MAX || at < 0 || at > INT_MAX)
                throw std::runtime_error("an object stream's header is not read as it is");
            stream.offsets[static_cast<int>(objectAt)] = at;
        }
        return stream;
    }

    QPDF& qpdf_;
    const StreamTable& table_;
    QPDFTokenizer tokenizer_;
    std::deque<Stream> streams_; // the latest first
    std::unordered_set<QPDFObjGen, ObjGenHash> picked_;
};

} // namespace tanu::platform
