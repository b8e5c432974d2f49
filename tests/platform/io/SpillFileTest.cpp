/*
 * Appends byte runs to a spill file, then reads them back by offset and size, out of order and
 * across the border between two runs. Reads that reach beyond the appended bytes must throw
 * FileError.
 */
#include "platform/io/SpillFile.h"

#include "platform/io/FileIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tanu::platform;

namespace {
// The callback may run several times for one read, so the chunks are joined in the order they
// arrive.
std::vector<std::uint8_t> readBack(const SpillFile& file, std::uint64_t offset, std::size_t size)
{
    std::vector<std::uint8_t> out;
    file.read(offset, size, [&](const void* data, std::size_t n) {
        auto p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + n);
    });
    return out;
}
} // namespace

TEST(SpillFile, GivesBackWhatWasSetAsideInAnyOrderAndRefusesWhatWasNot)
{
    auto file = SpillFile::create();
    ASSERT_TRUE(file);
    // Pieces larger and smaller than what one read hands over.
    std::vector<std::vector<std::uint8_t>> pieces;
    for (std::size_t size : {std::size_t(3), std::size_t(700000), std::size_t(0), std::size_t(1) << 18}) {
        std::vector<std::uint8_t> piece(size);
        // Adding the piece's index gives each piece a different first byte, so a read from the
        // wrong offset shows up.
        for (std::size_t i = 0; i < size; ++i)
            piece[i] = static_cast<std::uint8_t>(i * 31 + pieces.size());
        pieces.push_back(piece);
    }
    std::vector<std::uint64_t> offsets;
    for (const auto& piece : pieces)
        offsets.push_back(file->append(piece.data(), piece.size()));
    // Each offset is the sum of the sizes before it: 0, 0 + 3, 3 + 700000. The empty piece takes
    // no room, so the last one shares its offset.
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 3, 700003, 700003}));
    for (std::size_t i : {3u, 1u, 0u, 2u, 1u})
        EXPECT_EQ(readBack(*file, offsets[i], pieces[i].size()), pieces[i]);
    EXPECT_EQ(readBack(*file, 2, 2), (std::vector<std::uint8_t>{pieces[0][2], pieces[1][0]}));

    const std::uint64_t end = 700003 + (1u << 18);
    EXPECT_THROW(readBack(*file, end, 1), FileError);
    EXPECT_THROW(readBack(*file, end - 1, 2), FileError);
    // Size zero does not excuse an offset past the end, while an empty read exactly at the end is
    // allowed.
    EXPECT_THROW(readBack(*file, end + 1, 0), FileError);
    EXPECT_TRUE(readBack(*file, end, 0).empty());
}
