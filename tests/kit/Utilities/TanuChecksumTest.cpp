/*
 * Checks the whole-file SHA-256 and the cheaper partial fingerprint against digests computed in
 * memory. Test files with known bytes are written to a temporary folder, hashed by path, and
 * compared with Sha256::hexDigest of the bytes that should have been fed in. The fingerprint tests
 * thereby fix its exact input layout: size, head sample, tail sample.
 */
#include "kit/Utilities/TanuChecksum.h"

#include "platform/crypto/Sha256.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using tanu::kit::TanuChecksum;
using tanu::platform::Sha256;
using namespace tanu::test;

namespace {
// Returns the path so that a file can be written inside the call that hashes it.
std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    auto path = dir / name;
    writeFileBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return path;
}

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    // The values repeat only every 251 bytes, which does not divide 65536, so successive chunks
    // differ and a swapped or repeated chunk would change the hash.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}
} // namespace

TEST(TanuChecksumTest, WholeFileHashDoesNotDependOnTheChunkSize)
{
    auto dir = makeTempDir("sum");
    auto empty = writeFile(dir, "empty", "");
    EXPECT_EQ(TanuChecksum::sha256(empty), Sha256::hexDigest(""));
    EXPECT_EQ(TanuChecksum::sha256(empty, 1), Sha256::hexDigest(""));

    std::string content = pattern(200'003);
    auto file = writeFile(dir, "data", content);
    // 200,003 bytes leave a short last read for chunks of 7 (6 bytes) and 65536 (3395 bytes), and
    // 1 << 20 is larger than the file.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{65536}, std::size_t{1} << 20})
        EXPECT_EQ(TanuChecksum::sha256(file, chunk), Sha256::hexDigest(content)) << chunk;
}

TEST(TanuChecksumTest, FingerprintHashesSizeHeadAndTail)
{
    auto dir = makeTempDir("fp");
    // With no content, only the eight zero bytes of the size are hashed.
    EXPECT_EQ(TanuChecksum::partialFingerprint(writeFile(dir, "empty", "")), Sha256::hexDigest(std::string(8, '\0')));

    // Size 10 written least significant byte first, then the whole file once
    // (it is not longer than one sample).
    std::string small = "0123456789";
    // The explicit length 8 keeps the zero bytes; without it the string would end after \x0a.
    EXPECT_EQ(TanuChecksum::partialFingerprint(writeFile(dir, "small", small), 10),
              Sha256::hexDigest(std::string("\x0a\0\0\0\0\0\0\0", 8) + small));
    // Longer than one sample but shorter than two: head and tail overlap and both are hashed.
    EXPECT_EQ(TanuChecksum::partialFingerprint(writeFile(dir, "overlap", small), 6),
              Sha256::hexDigest(std::string("\x0a\0\0\0\0\0\0\0", 8) + "012345" + "456789"));

    std::string a = pattern(10'000);
    std::string b = a;
    // With samples of 1024 bytes, the head covers offsets 0 to 1023 and the tail 8976 to 9999.
    b[5000] = static_cast<char>(b[5000] ^ 0x55); // outside both samples
    std::string c = a + "x";                     // longer
    std::string d = a;
    d[9999] = static_cast<char>(d[9999] ^ 0x55); // inside the tail sample
    auto fa = TanuChecksum::partialFingerprint(writeFile(dir, "a", a), 1024);
    // Equal fingerprints do not prove equal files: a change between the samples goes unnoticed.
    EXPECT_EQ(fa, TanuChecksum::partialFingerprint(writeFile(dir, "b", b), 1024));
    EXPECT_NE(fa, TanuChecksum::partialFingerprint(writeFile(dir, "c", c), 1024));
    EXPECT_NE(fa, TanuChecksum::partialFingerprint(writeFile(dir, "d", d), 1024));
}

TEST(TanuChecksumTest, UnreadableFilesThrow)
{
    auto dir = makeTempDir("missing");
    EXPECT_THROW(TanuChecksum::sha256(dir / "nope"), std::filesystem::filesystem_error);
    EXPECT_THROW(TanuChecksum::partialFingerprint(dir / "nope"), std::filesystem::filesystem_error);
    // A folder opens but cannot be read.
    EXPECT_THROW(TanuChecksum::sha256(dir), std::filesystem::filesystem_error);
}
