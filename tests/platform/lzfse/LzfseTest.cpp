#include "platform/lzfse/Lzfse.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

using tanu::platform::Bytes;
using tanu::platform::lzfse::decompress;
using tanu::platform::lzfse::LzfseError;

namespace {

Bytes fixture(const std::string& name)
{
    auto b = tanu::test::readFileBytes(tanu::test::fixturePath("lzfse/" + name));
    return Bytes(b.begin(), b.end());
}

Bytes bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kEnd = bytes({'b', 'v', 'x', '$'});

// An LZVN block around the given opcodes (eos appended).
Bytes lzvn(std::uint32_t rawBytes, Bytes ops)
{
    Bytes eos = bytes({0x06, 0, 0, 0, 0, 0, 0, 0});
    ops.insert(ops.end(), eos.begin(), eos.end());
    auto n = static_cast<std::uint32_t>(ops.size());
    Bytes h = bytes({'b', 'v', 'x', 'n'});
    for (auto v : {rawBytes, n})
        for (int i = 0; i < 4; ++i)
            h.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return concat({h, ops, kEnd});
}

// A v1 LZFSE block with empty frequency tables, the given counts and an
// eight-byte zero match payload, then the end marker.
Bytes lzfseV1(std::uint32_t rawBytes, std::uint32_t literals, std::uint32_t matches)
{
    Bytes h(772, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    h[0] = 'b', h[1] = 'v', h[2] = 'x', h[3] = '1';
    put(4, rawBytes);
    put(8, 8); // payload bytes: literal payload 0 + match payload 8
    put(12, literals);
    put(16, matches);
    put(24, 8);
    return concat({h, Bytes(8, 0), kEnd});
}

} // namespace

TEST(Lzfse, DecodesEveryReferenceFileToItsOriginal)
{
    for (const char* name : {"small.json", "medium.json", "large.json"}) {
        auto plain = fixture(name);
        EXPECT_EQ(decompress(fixture(std::string(name) + ".lzfse")), plain) << name;
    }
}

TEST(Lzfse, TruncatedAndDamagedInputFailsCleanly)
{
    EXPECT_THROW(decompress(fixture("large.json.truncated.lzfse")), LzfseError);
    EXPECT_THROW(decompress(Bytes{}), LzfseError);
    EXPECT_THROW(decompress(bytes({'b', 'v', 'x', '?'})), LzfseError);
    EXPECT_EQ(decompress(kEnd), Bytes{});

    // Every prefix of every file either fails or (for the whole file) decodes.
    for (const char* name : {"small.json.lzfse", "medium.json.lzfse"}) {
        auto data = fixture(name);
        for (std::size_t n = 0; n + 1 < data.size(); ++n)
            EXPECT_THROW(decompress(data.data(), n), LzfseError) << name << " cut at " << n;
    }
    auto large = fixture("large.json.lzfse");
    for (std::size_t n = 0; n < large.size(); n += 97)
        EXPECT_THROW(decompress(large.data(), n), LzfseError);
}

TEST(Lzfse, HostileBlockCountsFailAtTheHeader)
{
    // A few hundred bytes claiming billions of literals or matches that
    // produce nothing: refused at once, not decoded for a minute.
    EXPECT_EQ(decompress(lzfseV1(0, 0, 0)), Bytes{});
    EXPECT_THROW(decompress(lzfseV1(0, 0xFFFFFFFC, 0)), LzfseError);
    EXPECT_THROW(decompress(lzfseV1(0, 0, 0xFFFFFFFF)), LzfseError);
}

TEST(Lzfse, RandomCorruptionNeverReadsOrWritesOutOfBounds)
{
    std::mt19937 rng(12345);
    for (const char* name : {"medium.json.lzfse", "large.json.lzfse"}) {
        auto original = fixture(name);
        for (int round = 0; round < 300; ++round) {
            auto data = original;
            int flips = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < flips; ++i)
                data[rng() % data.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            try {
                auto out = decompress(data);
                EXPECT_LE(out.size(), 1u << 20);
            } catch (const LzfseError&) {
            }
        }
    }
}

TEST(Lzfse, LzvnOpcodes)
{
    // Literals "abc", then a match of 6 at distance 3 (small distance form: L=0, M=6 → 0b00'011'000, D=3).
    EXPECT_EQ(decompress(lzvn(9, concat({bytes({0xE3, 'a', 'b', 'c'}), bytes({0x18, 0x03})}))),
              bytes({'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}));
    // A match again at the previous distance (1111MMMM) and a no-operation.
    EXPECT_EQ(decompress(lzvn(7, bytes({0xE1, 'x', 0x0E, 0x00, 0x01, 0xF3}))), Bytes(7, 'x'));
    // A large literal run (11100000 LLLLLLLL: 16 + n).
    Bytes run(20, 'q');
    EXPECT_EQ(decompress(lzvn(20, concat({bytes({0xE0, 4}), run}))), run);
    // A distance reaching before the output's start, a zero distance, a
    // match longer than the block, an undefined opcode, a missing end.
    EXPECT_THROW(decompress(lzvn(9, bytes({0xE1, 'a', 0x18, 0x02}))), LzfseError);
    EXPECT_THROW(decompress(lzvn(4, bytes({0xE1, 'a', 0xF3}))), LzfseError);
    EXPECT_THROW(decompress(lzvn(3, bytes({0xE1, 'a', 0x18, 0x01}))), LzfseError);
    EXPECT_THROW(decompress(lzvn(1, bytes({0x70}))), LzfseError);
    EXPECT_THROW(decompress(lzvn(5, bytes({0xE1, 'a'}))), LzfseError);
    Bytes noEos = lzvn(1, bytes({0xE1, 'a'}));
    noEos.erase(noEos.end() - 12, noEos.end() - 4);
    EXPECT_THROW(decompress(noEos), LzfseError);
}

TEST(Lzfse, RefusesOutputBeyondTheLimit)
{
    auto data = fixture("large.json.lzfse");
    EXPECT_THROW(decompress(data, 1000), LzfseError);
    EXPECT_EQ(decompress(data, 200059).size(), 200059u);
}
