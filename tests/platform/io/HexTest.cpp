/*
 * Checks hexadecimal reading and writing, first at the edges of the digit ranges and then by a
 * round trip over all 256 byte values. A value of -1 stands for a character or pair that is not
 * hexadecimal.
 */
#include "platform/io/Hex.h"

#include <gtest/gtest.h>

#include <string>

using namespace tanu::platform;

TEST(Hex, DigitsAreReadInBothCasesAndNothingBesideTheirRanges)
{
    // The characters next to each range of digits are not digits.
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'/', -1},   {':', -1},
                 {'`', -1}, {'g', -1}, {'@', -1}, {'G', -1}, {' ', -1}, {'\0', -1}, {'\xC3', -1}};
    for (const auto& c : cases)
        EXPECT_EQ(hexDigitValue(c.c), c.value) << int(static_cast<unsigned char>(c.c));
    // One bad digit spoils the pair, whichever side it is on.
    EXPECT_EQ(hexByteValue('4', 'g'), -1);
    EXPECT_EQ(hexByteValue('x', '4'), -1);
}

TEST(Hex, EveryByteIsWrittenAsTwoDigitsThatReadBackAsIt)
{
    std::string lower, upper;
    for (int byte = 0; byte < 256; ++byte) {
        lower.clear();
        upper.clear();
        appendHexByte(lower, static_cast<unsigned char>(byte), HexLetters::lower);
        appendHexByte(upper, static_cast<unsigned char>(byte), HexLetters::upper);
        // Stops the test before the indexing below could reach past a short string.
        ASSERT_EQ(lower.size(), 2u);
        EXPECT_EQ(hexByteValue(lower[0], lower[1]), byte) << lower;
        EXPECT_EQ(hexByteValue(upper[0], upper[1]), byte) << upper;
    }
    // Both strings still hold byte 255 from the last round. The round trip cannot tell the letter
    // cases apart, so they are compared here.
    EXPECT_EQ(lower, "ff");
    EXPECT_EQ(upper, "FF");
}
