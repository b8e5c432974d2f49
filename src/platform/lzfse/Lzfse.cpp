/*
 * Decodes a compressed buffer by walking its blocks from front to back and appending what they
 * yield to a single output, so a match can reach back into earlier blocks. The entry point at the
 * bottom reads a block's magic, checks the declared sizes against the remaining input and the
 * output limit, and hands the block to the matching decoder. An LZFSE block has its header
 * unpacked first; its frequencies are then expanded into state tables, its literals decoded in
 * full, and its triples run to interleave those literals with copied matches. LZVN blocks are
 * interpreted opcode by opcode. Malformed input found by a check ends the whole call with an
 * LzfseError, and no partial output is returned.
 */
#include "platform/lzfse/Lzfse.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

// A decoder for the LZFSE container format, written from its description.
// A stream is a sequence of blocks, each starting with a four-byte magic:
//   "bvx-" uncompressed: n_raw_bytes (u32), then the bytes
//   "bvxn" LZVN:         n_raw_bytes, n_payload_bytes (u32 each), then the LZVN stream
//   "bvx1" LZFSE:        a fixed header with raw frequency tables, then the payloads
//   "bvx2" LZFSE:        a packed header with variable-length frequency tables
//   "bvx$" end of stream
// All integers are little-endian. Every read and write is bounds-checked.
namespace tanu::platform::lzfse {

namespace {

// Puts the first character in the lowest byte, the way load32 reads the stream: "bvx-" becomes
// 0x2d787662. The array length of five is four characters plus the terminator, so a magic of
// another length does not compile.
constexpr std::uint32_t magic(const char (&s)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

constexpr std::uint32_t kEndOfStream = magic("bvx$");
constexpr std::uint32_t kUncompressed = magic("bvx-");
constexpr std::uint32_t kLzvn = magic("bvxn");
constexpr std::uint32_t kLzfseV1 = magic("bvx1");
constexpr std::uint32_t kLzfseV2 = magic("bvx2");

constexpr int kLSymbols = 20, kMSymbols = 20, kDSymbols = 64, kLiteralSymbols = 256;
// State counts must be powers of two, because forEachState takes their logarithm with highestBit
// and the bit counts follow from it.
constexpr int kLStates = 64, kMStates = 64, kDStates = 256, kLiteralStates = 1024;
// The frequencies start at byte 50 and take 360 two-byte entries, which ends at 770; two bytes of
// padding make 772.
constexpr std::size_t kV1HeaderSize = 772; // the fixed header, padded to four bytes
constexpr std::size_t kV2FixedHeaderSize = 32;

// A value is its symbol's base plus that many extra bits from the stream, and the ranges join
// without gaps. L symbol 16 has base 16 and 2 extra bits, so it covers 16 to 19, and symbol 17
// starts at 20. When changing a row, keep the extra bits and bases in step.
constexpr std::uint8_t kLExtraBits[kLSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
constexpr std::int32_t kLBase[kLSymbols] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
constexpr std::uint8_t kMExtraBits[kMSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
constexpr std::int32_t kMBase[kMSymbols] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 56, 312};
constexpr std::uint8_t kDExtraBits[kDSymbols] = {0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,
                                                 4,  4,  4,  4,  5,  5,  5,  5,  6,  6,  6,  6,  7,  7,  7,  7,
                                                 8,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10, 11, 11, 11, 11,
                                                 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15};
constexpr std::int32_t kDBase[kDSymbols] = {
    0,     1,     2,     3,     4,     6,     8,     10,     12,     16,     20,     24,    28,
    36,    44,    52,    60,    76,    92,    108,   124,    156,    188,    220,    252,   316,
    380,   444,   508,   636,   764,   892,   1020,  1276,   1532,   1788,   2044,   2556,  3068,
    3580,  4092,  5116,  6140,  7164,  8188,  10236, 12284,  14332,  16380,  20476,  24572, 28668,
    32764, 40956, 49148, 57340, 65532, 81916, 98300, 114684, 131068, 163836, 196604, 229372};

[[noreturn]] void fail(const std::string& why)
{
    throw LzfseError("invalid LZFSE data: " + why);
}

// Assembling from single bytes works at any alignment and on any host byte order. The caller must
// have checked that four bytes are there.
std::uint32_t load32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t load16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint64_t load64(const std::uint8_t* p)
{
    return static_cast<std::uint64_t>(load32(p)) | static_cast<std::uint64_t>(load32(p + 4)) << 32;
}

// The width must stay below 64, since shifting by the full width is undefined; the widest field
// read here has 32 bits.
std::uint64_t field(std::uint64_t v, int offset, int bits)
{
    return (v >> offset) & ((std::uint64_t(1) << bits) - 1);
}

// The two outer cases keep the shift defined: 64 or more keeps the whole value, zero or less gives
// 0.
std::uint64_t lowBits(std::uint64_t x, int n)
{
    return n >= 64 ? x : (n <= 0 ? 0 : x & ((std::uint64_t(1) << n) - 1));
}

// The rounded-down base-2 logarithm, so 5 gives 2 and 64 gives 6. Zero gives -1, which is why
// forEachState skips symbols with frequency 0 before asking.
int highestBit(std::uint32_t v)
{
    int n = -1;
    while (v) {
        v >>= 1;
        ++n;
    }
    return n;
}

// Appends n bytes copied from distance d back in the output, byte by byte
// (a match may overlap the bytes it produces).
void copyMatch(Bytes& out, std::size_t distance, std::size_t length)
{
    // The start is kept as an index because push_back may move the buffer. With distance 1 and
    // length 3, an output ending in "a" gains "aaa", each byte read after the previous one was
    // written. Callers must have checked that the distance lies between 1 and the current output
    // size.
    std::size_t from = out.size() - distance;
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(out[from + i]);
}

// Reserves room for a block, but never more than 16 MiB ahead on the word
// of a header alone: the output grows as the data proves itself.
void reserveFor(Bytes& out, std::size_t rawBytes)
{
    std::size_t wanted = out.size() + std::min<std::size_t>(rawBytes, std::size_t(1) << 24);
    // Growing to at least twice the old capacity keeps a stream of many small blocks from copying
    // the whole output again for every block.
    if (wanted > out.capacity())
        out.reserve(std::max(wanted, out.capacity() * 2));
}

// The backward bit stream of the FSE payloads: read from the payload's end
// towards its start; the first bits pulled are the highest of the last bytes.
class BackwardBitReader {
  public:
    // lowerBound is the first byte that may be read (the encoder's last
    // refill may look a few bytes below the payload, into the block header).
    BackwardBitReader(const std::uint8_t* lowerBound, const std::uint8_t* end, int initialBits)
        : begin_(lowerBound), pos_(end)
    {
        // Zero means the last byte is full; a negative count says how many of its top bits are
        // unused. With -3, eight bytes are loaded and 61 bits are valid; with 0, seven bytes give
        // 56.
        if (initialBits < -8 || initialBits > 0)
            fail("bit count out of range");
        std::size_t n = initialBits ? 8 : 7;
        if (static_cast<std::size_t>(pos_ - begin_) < n)
            fail("payload too short");
        pos_ -= n;
        accum_ = 0;
        for (std::size_t i = 0; i < n; ++i)
            accum_ |= static_cast<std::uint64_t>(pos_[i]) << (8 * i);
        // The unused top bits must be zero, because pull relies on accum_ having nothing set at or
        // above bits_.
        bits_ = initialBits + (initialBits ? 64 : 56);
        if (bits_ < 56 || bits_ >= 64 || (accum_ >> bits_) != 0)
            fail("bad stream start");
    }

    void refill()
    {
        // Takes as many whole bytes as fit while staying below 64 bits, so afterwards 56 to 63
        // bits are held. With 40 bits left, 23 rounds down to 16 and two bytes come in. Stopping
        // at 63 also keeps the shift by bits_ in pull defined.
        int nbits = (63 - bits_) & ~7;
        std::size_t nbytes = static_cast<std::size_t>(nbits >> 3);
        if (static_cast<std::size_t>(pos_ - begin_) < nbytes)
            fail("payload overrun");
        pos_ -= nbytes;
        std::uint64_t incoming = 0;
        for (std::size_t i = 0; i < nbytes; ++i)
            incoming |= static_cast<std::uint64_t>(pos_[i]) << (8 * i);
        // Incoming bytes lie earlier in memory and are pulled later, so they go in below the bits
        // still waiting.
        accum_ = nbits ? (accum_ << nbits) | incoming : accum_;
        bits_ += nbits;
    }

    std::uint64_t pull(int n)
    {
        // Pulling zero bits is valid and yields 0, which states with no bits to read depend on.
        // Callers must refill often enough; pull does not do so itself.
        if (n < 0 || n > bits_)
            fail("bit stream exhausted");
        bits_ -= n;
        std::uint64_t result = accum_ >> bits_;
        // Clears the bits just handed out, or they would show up on top of the next result.
        accum_ = lowBits(accum_, bits_);
        return result;
    }

  private:
    const std::uint8_t* begin_;
    // Bytes from here upwards are already in accum_; the next refill reads below it.
    const std::uint8_t* pos_;
    std::uint64_t accum_ = 0;
    // Number of valid low bits in accum_.
    int bits_ = 0;
};

// One state of the literal decoder: bits to read, symbol, base of the next state.
struct LiteralEntry {
    std::uint8_t k = 0;
    std::uint8_t symbol = 0;
    // Added to the k bits pulled, this gives the next state.
    std::int32_t delta = 0;
};

// One state of an L, M or D decoder.
struct ValueEntry {
    // State bits and extra value bits together, so that a single pull fetches both.
    std::uint8_t totalBits = 0;
    // How many of the low pulled bits belong to the value; the bits above them choose the next
    // state.
    std::uint8_t valueBits = 0;
    std::int32_t delta = 0;
    std::int32_t vbase = 0;
};

// Visits the states of every symbol in order: for symbol i with frequency f,
// f states with their bit count k and next-state base.
template <typename Visit> void forEachState(int nstates, const std::uint16_t* freq, int nsymbols, Visit visit)
{
    // A sum below nstates is accepted: the states left over are not visited and keep the default
    // entry, which reads no bits and leads to state 0. A larger sum has to be refused before
    // visiting, since the visitors index their tables by state.
    int sum = 0;
    for (int i = 0; i < nsymbols; ++i)
        sum += freq[i];
    if (sum > nstates)
        fail("frequency table overflows its states");
    int stateBits = highestBit(static_cast<std::uint32_t>(nstates));
    int state = 0;
    for (int i = 0; i < nsymbols; ++i) {
        int f = freq[i];
        if (f == 0)
            continue;
        // The f states of a symbol split the full range of next states between them. With 64
        // states and f = 5, k is 4 and j0 is 3: three states read 4 bits with bases 16, 32 and 48,
        // and two read 3 bits with bases 0 and 8, which covers 0 to 63 once. When f is a power of
        // two, j0 equals f and the shorter form is not used, so k - 1 cannot go negative.
        int k = stateBits - highestBit(static_cast<std::uint32_t>(f)); // nstates <= f << k < 2 * nstates
        int j0 = ((2 * nstates) >> k) - f;
        for (int j = 0; j < f; ++j, ++state) {
            if (j < j0)
                visit(state, i, k, ((f + j) << k) - nstates);
            else
                visit(state, i, k - 1, (j - j0) << (k - 1));
        }
    }
}

std::vector<LiteralEntry> literalTable(const std::uint16_t* freq)
{
    std::vector<LiteralEntry> t(kLiteralStates);
    forEachState(kLiteralStates, freq, kLiteralSymbols, [&](int s, int sym, int k, int delta) {
        t[static_cast<std::size_t>(s)] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(sym), delta};
    });
    return t;
}

// Adds the extra bits of the symbol to the state bits in each entry. The largest totals are 14
// bits for L, 17 for M and 23 for D, and the decoding loop counts on their sum fitting into one
// refill.
std::vector<ValueEntry> valueTable(int nstates, int nsymbols, const std::uint16_t* freq, const std::uint8_t* extraBits,
                                   const std::int32_t* base)
{
    std::vector<ValueEntry> t(static_cast<std::size_t>(nstates));
    forEachState(nstates, freq, nsymbols, [&](int s, int sym, int k, int delta) {
        t[static_cast<std::size_t>(s)] = {static_cast<std::uint8_t>(k + extraBits[sym]), extraBits[sym], delta,
                                          base[sym]};
    });
    return t;
}

// Splits one pull into the next state (high bits) and the value's extra bits (low bits). For an
// entry with 7 total bits, 3 value bits, delta 0 and vbase 20, pulling 46 gives state 5 and value
// 26. The incoming state must already be a valid index; the range check below keeps that true for
// the next call.
std::int32_t decodeValue(std::uint16_t& state, const std::vector<ValueEntry>& table, BackwardBitReader& in)
{
    const auto& e = table[state];
    auto bits = in.pull(e.totalBits);
    auto next = e.delta + static_cast<std::int64_t>(bits >> e.valueBits);
    if (next < 0 || next >= static_cast<std::int64_t>(table.size()))
        fail("state out of range");
    state = static_cast<std::uint16_t>(next);
    return e.vbase + static_cast<std::int32_t>(lowBits(bits, e.valueBits));
}

// The header fields of an LZFSE block, in the unpacked form.
struct LzfseHeader {
    std::uint32_t rawBytes = 0;
    std::uint32_t literals = 0;
    std::uint32_t matches = 0;
    std::uint32_t literalPayloadBytes = 0;
    std::uint32_t lmdPayloadBytes = 0;
    // Start offset for the BackwardBitReader of the literal payload, from -7 to 0 in a v2 header;
    // lmdBits is the same for the other payload.
    std::int32_t literalBits = 0;
    std::uint16_t literalState[4] = {};
    std::int32_t lmdBits = 0;
    std::uint16_t lState = 0, mState = 0, dState = 0;
    // l, m, d and literal frequencies, one after the other.
    std::array<std::uint16_t, kLSymbols + kMSymbols + kDSymbols + kLiteralSymbols> freq{};
};

// The variable-length code of one frequency in a v2 header.
int decodeFrequency(std::uint32_t bits, int& nbits)
{
    // Indexed by the low five bits, so a code shorter than five bits fills several slots. Slots
    // with 8 or 14 bits carry -1 as their value because it is computed below: low byte 0x57
    // selects slot 23, 8 bits long, and gives 8 + 5 = 13.
    static constexpr std::int8_t kBits[32] = {2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14,
                                              2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14};
    static constexpr std::int8_t kValue[32] = {0, 2, 1, 4, 0, 3, 1, -1, 0, 2, 1, 5, 0, 3, 1, -1,
                                               0, 2, 1, 6, 0, 3, 1, -1, 0, 2, 1, 7, 0, 3, 1, -1};
    std::uint32_t b = bits & 31;
    nbits = kBits[b];
    if (nbits == 8)
        return 8 + static_cast<int>((bits >> 4) & 0xf);
    if (nbits == 14)
        return 24 + static_cast<int>((bits >> 4) & 0x3ff);
    return kValue[b];
}

LzfseHeader parseV2Header(const std::uint8_t* p, std::size_t available, std::size_t& headerSize)
{
    if (available < kV2FixedHeaderSize)
        fail("truncated block header");
    LzfseHeader h;
    h.rawBytes = load32(p + 4);
    std::uint64_t v0 = load64(p + 8), v1 = load64(p + 16), v2 = load64(p + 24);
    h.literals = static_cast<std::uint32_t>(field(v0, 0, 20));
    h.literalPayloadBytes = static_cast<std::uint32_t>(field(v0, 20, 20));
    h.matches = static_cast<std::uint32_t>(field(v0, 40, 20));
    // Stored with a bias of 7, so the three-bit field maps to -7 up to 0, within the range the bit
    // reader accepts.
    h.literalBits = static_cast<std::int32_t>(field(v0, 60, 3)) - 7;
    for (int i = 0; i < 4; ++i)
        h.literalState[i] = static_cast<std::uint16_t>(field(v1, 10 * i, 10));
    h.lmdPayloadBytes = static_cast<std::uint32_t>(field(v1, 40, 20));
    h.lmdBits = static_cast<std::int32_t>(field(v1, 60, 3)) - 7;
    // Counts the fixed part and the packed frequencies together, so it also tells the caller where
    // the payload starts.
    headerSize = static_cast<std::size_t>(field(v2, 0, 32));
    // The state fields are ten bits wide and can hold more than the tables have states;
    // decodeLzfseBlock does the range check.
    h.lState = static_cast<std::uint16_t>(field(v2, 32, 10));
    h.mState = static_cast<std::uint16_t>(field(v2, 42, 10));
    h.dState = static_cast<std::uint16_t>(field(v2, 52, 10));
    if (headerSize < kV2FixedHeaderSize || headerSize > available)
        fail("bad block header size");

    const std::uint8_t* src = p + kV2FixedHeaderSize;
    const std::uint8_t* end = p + headerSize;
    // All frequencies stay zero, so the tables built from them hold default entries.
    if (src == end)
        return h; // frequency tables left out
    std::uint32_t accum = 0;
    int accumBits = 0;
    for (auto& f : h.freq) {
        // Tops up to at least 25 bits while input lasts, which is enough for the longest code of
        // 14 bits.
        while (src < end && accumBits + 8 <= 32) {
            accum |= static_cast<std::uint32_t>(*src++) << accumBits;
            accumBits += 8;
        }
        int nbits = 0;
        int value = decodeFrequency(accum, nbits);
        // Past the end of the header the missing bits read as zeros, so a code that needed them is
        // caught by its length.
        if (nbits > accumBits)
            fail("truncated frequency table");
        f = static_cast<std::uint16_t>(value);
        accum >>= nbits;
        accumBits -= nbits;
    }
    // Fewer than eight bits may remain as padding in the last byte. A whole unused byte means the
    // header size and the table disagree.
    if (accumBits >= 8 || src != end)
        fail("frequency table size mismatch");
    return h;
}

LzfseHeader parseV1Header(const std::uint8_t* p, std::size_t available)
{
    if (available < kV1HeaderSize)
        fail("truncated block header");
    LzfseHeader h;
    h.rawBytes = load32(p + 4);
    std::uint32_t payloadBytes = load32(p + 8);
    h.literals = load32(p + 12);
    h.matches = load32(p + 16);
    h.literalPayloadBytes = load32(p + 20);
    h.lmdPayloadBytes = load32(p + 24);
    // Taken as a full signed word here; the constructor of BackwardBitReader rejects values
    // outside its range.
    h.literalBits = static_cast<std::int32_t>(load32(p + 28));
    for (int i = 0; i < 4; ++i)
        h.literalState[i] = load16(p + 32 + 2 * i);
    h.lmdBits = static_cast<std::int32_t>(load32(p + 40));
    h.lState = load16(p + 44);
    h.mState = load16(p + 46);
    h.dState = load16(p + 48);
    for (std::size_t i = 0; i < h.freq.size(); ++i)
        h.freq[i] = load16(p + 50 + 2 * i);
    // Added in 64 bits, because two 32-bit sizes could wrap and appear to match.
    if (static_cast<std::uint64_t>(h.literalPayloadBytes) + h.lmdPayloadBytes != payloadBytes)
        fail("payload sizes disagree");
    // A v2 header holds these counts in 20 bits, and encoders write no larger
    // blocks; larger counts would only make the decoder spin and allocate.
    if (h.literals >= (1u << 20) || h.matches >= (1u << 20))
        fail("block counts out of range");
    return h;
}

// Decodes the payloads of one LZFSE block that starts at blockStart.
void decodeLzfseBlock(const LzfseHeader& h, const std::uint8_t* blockStart, const std::uint8_t* payload,
                      std::size_t available, Bytes& out, std::size_t maxOutput)
{
    // The first table lookups use these states directly as indexes, so they must be checked before
    // any decoding.
    if (h.lState >= kLStates || h.mState >= kMStates || h.dState >= kDStates)
        fail("bad initial state");
    for (auto s : h.literalState)
        if (s >= kLiteralStates)
            fail("bad literal state");
    if (static_cast<std::uint64_t>(h.literalPayloadBytes) + h.lmdPayloadBytes > available)
        fail("truncated payload");
    // The subtraction cannot wrap: every block is held to the limit before it adds output, so out
    // never grows past maxOutput.
    if (h.rawBytes > maxOutput - out.size())
        fail("decoded data exceeds the size limit");
    // The literals are bytes of this block's output, padded to a multiple of four.
    if (h.literals > static_cast<std::uint64_t>(h.rawBytes) + 3)
        fail("more literals than the block holds");

    // The order L, M, D, literals is fixed by the header layout, and each table starts where the
    // previous one ends.
    const std::uint16_t* lFreq = h.freq.data();
    const std::uint16_t* mFreq = lFreq + kLSymbols;
    const std::uint16_t* dFreq = mFreq + kMSymbols;
    const std::uint16_t* literalFreq = dFreq + kDSymbols;

    // Literals: four interleaved FSE states over one backward bit stream.
    std::vector<std::uint8_t> literals((static_cast<std::size_t>(h.literals) + 3) & ~std::size_t(3));
    {
        auto table = literalTable(literalFreq);
        std::uint16_t state[4] = {h.literalState[0], h.literalState[1], h.literalState[2], h.literalState[3]};
        BackwardBitReader in(blockStart, payload + h.literalPayloadBytes, h.literalBits);
        for (std::size_t i = 0; i < literals.size(); i += 4) {
            // One refill serves all four states: each reads at most 10 bits, 40 together, and at
            // least 56 are available.
            in.refill();
            for (int j = 0; j < 4; ++j) {
                const auto& e = table[state[j]];
                // The symbol belongs to the current state, so it is taken before moving on. The
                // four states share one stream and must pull in this order, state j supplying
                // every fourth byte from j.
                literals[i + static_cast<std::size_t>(j)] = e.symbol;
                auto next = e.delta + static_cast<std::int64_t>(in.pull(e.k));
                if (next < 0 || next >= kLiteralStates)
                    fail("literal state out of range");
                state[j] = static_cast<std::uint16_t>(next);
            }
        }
    }

    // Matches: (literal count, match length, distance) triples.
    auto lTable = valueTable(kLStates, kLSymbols, lFreq, kLExtraBits, kLBase);
    auto mTable = valueTable(kMStates, kMSymbols, mFreq, kMExtraBits, kMBase);
    auto dTable = valueTable(kDStates, kDSymbols, dFreq, kDExtraBits, kDBase);
    const std::uint8_t* lmd = payload + h.literalPayloadBytes;
    // This stream follows the literal payload directly, so its reader may look back into those
    // bytes but not into the header.
    BackwardBitReader in(payload, lmd + h.lmdPayloadBytes, h.lmdBits);
    std::uint16_t l = h.lState, m = h.mState, d = h.dState;
    std::size_t blockBegin = out.size();
    std::size_t blockEnd = blockBegin + h.rawBytes;
    std::size_t lit = 0;
    // Starts at 0 in each block, so a match that comes before any distance was given is refused
    // below.
    std::int64_t distance = 0;
    reserveFor(out, h.rawBytes);
    for (std::uint32_t n = 0; n < h.matches; ++n) {
        // One refill covers the whole triple: 14 + 17 + 23 is 54 bits at most.
        in.refill();
        auto L = static_cast<std::size_t>(decodeValue(l, lTable, in));
        auto M = static_cast<std::size_t>(decodeValue(m, mTable, in));
        auto newDistance = decodeValue(d, dTable, in);
        // A distance of zero means the previous one is used again.
        if (newDistance != 0)
            distance = newDistance;
        if (L > literals.size() - lit)
            fail("literal run past the literals");
        // Both run lengths are compared with the room left, not added to the size, so the
        // subtraction stays valid as long as out does not pass blockEnd.
        if (L > blockEnd - out.size())
            fail("output overrun");
        out.insert(out.end(), literals.begin() + static_cast<std::ptrdiff_t>(lit),
                   literals.begin() + static_cast<std::ptrdiff_t>(lit + L));
        lit += L;
        if (M == 0)
            continue;
        if (M > blockEnd - out.size())
            fail("output overrun");
        // Measured against the whole output after the literals were added, so a match may start in
        // an earlier block or in this triple's own literals.
        if (distance <= 0 || static_cast<std::uint64_t>(distance) > out.size())
            fail("match distance out of range");
        copyMatch(out, static_cast<std::size_t>(distance), M);
    }
    // Running out of triples early would leave the block short of the size its header declared.
    if (out.size() != blockEnd)
        fail("block size mismatch");
}

// LZVN: byte-oriented opcodes carrying literal runs and matches.
void decodeLzvnBlock(const std::uint8_t* src, std::size_t size, std::size_t rawBytes, Bytes& out)
{
    std::size_t blockEnd = out.size() + rawBytes;
    reserveFor(out, rawBytes);
    std::size_t pos = 0;
    std::size_t distance = 0;
    // Relies on pos not passing size; every advance below follows a check that covers it.
    auto need = [&](std::size_t n) {
        if (size - pos < n)
            fail("truncated LZVN stream");
    };
    // Copies the L bytes behind the opcode and moves pos past both. Distance bytes sit inside the
    // opcode, so callers read them before this call.
    auto literal = [&](std::size_t opcodeLength, std::size_t L) {
        need(opcodeLength + L);
        if (L > blockEnd - out.size())
            fail("output overrun");
        out.insert(out.end(), src + pos + opcodeLength, src + pos + opcodeLength + L);
        pos += opcodeLength + L;
    };
    // Leaves pos alone: the opcode must already have been stepped over, by literal or by the
    // caller.
    auto match = [&](std::size_t M) {
        if (M > blockEnd - out.size())
            fail("output overrun");
        if (distance == 0 || distance > out.size())
            fail("match distance out of range");
        copyMatch(out, distance, M);
    };
    for (;;) {
        need(1);
        std::uint8_t op = src[pos];
        std::size_t L = 0, M = 0;
        if (op == 0x06) { // end of stream: the opcode and seven padding bytes
            need(8);
            break;
        }
        if (op == 0x0e || op == 0x16) { // no operation
            ++pos;
            continue;
        }
        // 0x06, 0x0e and 0x16 also end in the bits 110 and would be refused here, so their tests
        // have to come first.
        if ((op >= 0x70 && op <= 0x7f) || (op >= 0xd0 && op <= 0xdf) || (op < 0x40 && (op & 7) == 6))
            fail("undefined LZVN opcode");
        // The ranges from here to 0xf0 must be tested before the general form at the end, which
        // would otherwise read their bits as a different layout. The bytes ab 0e 00 give L = 1, M
        // = (3 * 4 + 2) + 3 = 17 and distance 14 >> 2 = 3.
        if (op >= 0xa0 && op <= 0xbf) { // medium distance: 101LLMMM DDDDDDMM DDDDDDDD
            need(3);
            std::uint16_t next = load16(src + pos + 1);
            L = (op >> 3) & 3;
            M = (static_cast<std::size_t>(op & 7) << 2 | (next & 3)) + 3;
            std::size_t newDistance = next >> 2;
            literal(3, L);
            distance = newDistance;
            match(M);
        } else if (op >= 0xe0 && op <= 0xef) { // literals only
            // The short form holds up to 15 literals in the opcode; the long form adds 16 to the
            // next byte, giving 16 to 271.
            if (op == 0xe0) {
                need(2);
                L = static_cast<std::size_t>(src[pos + 1]) + 16;
                literal(2, L);
            } else {
                literal(1, op & 0x0f);
            }
        } else if (op >= 0xf0) { // match at the previous distance
            if (op == 0xf0) {
                need(2);
                M = static_cast<std::size_t>(src[pos + 1]) + 16;
                pos += 2;
            } else {
                M = op & 0x0f;
                pos += 1;
            }
            match(M);
        } else { // LLMMMDDD forms: small, previous or large distance
            // For the bytes 49 05, L is 1, M is 1 + 3 = 4 and the small distance is 1 * 256 + 5 =
            // 261. Literals are copied before the match because the distance counts back from the
            // end of the output including them.
            L = op >> 6;
            M = ((op >> 3) & 7) + 3;
            // At least one literal is present here, since the same low bits in an opcode below
            // 0x40 were handled or refused above.
            if ((op & 7) == 6) { // previous distance
                literal(1, L);
            } else if ((op & 7) == 7) { // large distance: 16 bits after the opcode
                need(3);
                std::size_t newDistance = load16(src + pos + 1);
                literal(3, L);
                distance = newDistance;
            } else { // small distance: 3 bits of the opcode and one byte
                need(2);
                // The low three bits are at most 5 in this branch, so small distances end at 1535.
                std::size_t newDistance = static_cast<std::size_t>(op & 7) << 8 | src[pos + 1];
                literal(2, L);
                distance = newDistance;
            }
            match(M);
        }
    }
    if (out.size() != blockEnd)
        fail("block size mismatch");
}

} // namespace

// Runs until the end marker and ignores whatever follows it; a stream holding just that marker
// yields an empty result. Input that stops without the marker is an error even if every block
// before it decoded.
Bytes decompress(const std::uint8_t* data, std::size_t size, std::size_t maxOutputSize)
{
    Bytes out;
    std::size_t pos = 0;
    auto remaining = [&] { return size - pos; };
    for (;;) {
        if (remaining() < 4)
            fail("missing end-of-stream marker");
        std::uint32_t m = load32(data + pos);
        if (m == kEndOfStream)
            return out;
        if (m == kUncompressed) {
            if (remaining() < 8)
                fail("truncated block header");
            std::size_t n = load32(data + pos + 4);
            // Compared by subtraction after the header length is known to fit, so a huge declared
            // size cannot wrap the check. The LZVN branch does the same.
            if (remaining() - 8 < n)
                fail("truncated block");
            if (n > maxOutputSize - out.size())
                fail("decoded data exceeds the size limit");
            out.insert(out.end(), data + pos + 8, data + pos + 8 + n);
            pos += 8 + n;
        } else if (m == kLzvn) {
            if (remaining() < 12)
                fail("truncated block header");
            std::size_t raw = load32(data + pos + 4), payload = load32(data + pos + 8);
            if (remaining() - 12 < payload)
                fail("truncated block");
            if (raw > maxOutputSize - out.size())
                fail("decoded data exceeds the size limit");
            decodeLzvnBlock(data + pos + 12, payload, raw, out);
            // Advances by the declared payload size, wherever in it the LZVN end opcode was.
            pos += 12 + payload;
        } else if (m == kLzfseV1 || m == kLzfseV2) {
            // Right as it stands for a v1 block; parseV2Header replaces it with the size read from
            // the block.
            std::size_t headerSize = kV1HeaderSize;
            LzfseHeader h = m == kLzfseV2 ? parseV2Header(data + pos, remaining(), headerSize)
                                          : parseV1Header(data + pos, remaining());
            // Both parsers refuse a header larger than the remaining input, so this subtraction
            // cannot wrap.
            decodeLzfseBlock(h, data + pos, data + pos + headerSize, remaining() - headerSize, out, maxOutputSize);
            // decodeLzfseBlock has verified that both payloads lie within the input, which keeps
            // pos at or below size.
            pos += headerSize + h.literalPayloadBytes + h.lmdPayloadBytes;
        } else {
            fail("unknown block type");
        }
    }
}

} // namespace tanu::platform::lzfse
