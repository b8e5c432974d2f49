/*
 * Checks how a typed page range such as "1-3, 5" becomes a list of page indices, and which error
 * comes back when it cannot. Tables of expressions go through the parser with a fixed page count,
 * followed by documents without pages and the largest possible count.
 */
#include "core/Engine/PDFPageRangeParser.h"
#include "core/Models/VORUdovarError.h"

#include <gtest/gtest.h>

using tanu::core::PDFPageRangeParser;
using tanu::core::VORUdovarError;
using Indices = std::vector<std::int64_t>;

TEST(PDFPageRangeParser, ValidExpressionsOfATenPageDocument)
{
    struct Case {
        const char* expression;
        Indices expected;
    };
    // Pages count from one and indices from zero. The order of first mention is kept and repeats
    // are dropped: "4, 1-5" gives 3 first, then 0, 1, 2 and 4.
    const Case cases[] = {
        {"1-3, 5, 7-9", {0, 1, 2, 4, 6, 7, 8}},
        {"5, 1-3", {4, 0, 1, 2}},
        {"1-3, 2-5", {0, 1, 2, 3, 4}},
        {"4, 1-5", {3, 0, 1, 2, 4}},
        {"3, 3, 3", {2}},
        {"2-2", {1}},
        {" 1 - 3 ", {0, 1, 2}},
        {"1\t-\t3", {0, 1, 2}},
        {"1 ,2", {0, 1}},
        {"1, \n2", {0, 1}},
        {"+4", {3}},
        {"007", {6}},
        {"1-10", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"10", {9}},
        {"+1-+2", {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PDFPageRangeParser::parse(c.expression, 10), c.expected) << c.expression;
}

TEST(PDFPageRangeParser, FaultsCarryTheExpressionAsGiven)
{
    // A line break is accepted after a comma but not before a dash, where a tab is fine. Only
    // ASCII digits and the plain hyphen count. Numbers too big for 64 bits fail like those beyond
    // page 10.
    const char* bad[] = {"0",
                         "0-2",
                         "11",
                         "3-1",
                         "1-2-3",
                         "1--3",
                         "-3",
                         "3-",
                         "1,",
                         ",1",
                         "1,,2",
                         "1\n-3",
                         "1.0",
                         "99999999999999999999",
                         "1-99999999999999999999",
                         "   ",
                         "",
                         "a",
                         "1–3",
                         "١",
                         "++1",
                         "-",
                         "1 2",
                         "9223372036854775807",
                         "1-9223372036854775807"};
    for (const char* e : bad) {
        try {
            PDFPageRangeParser::parse(e, 10);
            ADD_FAILURE() << "accepted " << e;
        } catch (const VORUdovarError& error) {
            // The error has to carry the expression unchanged, including the one made only of
            // spaces.
            EXPECT_EQ(error, VORUdovarError::invalidPageRange(e)) << e;
        }
    }
}

TEST(PDFPageRangeParser, AnEmptyDocumentFailsFirst)
{
    // The page count is checked before the text, so even the valid "1" gives the empty document
    // error. A negative count is treated like zero.
    for (std::int64_t count : {0, -1})
        for (const char* e : {"", "1", "x"}) {
            try {
                PDFPageRangeParser::parse(e, count);
                ADD_FAILURE();
            } catch (const VORUdovarError& error) {
                EXPECT_EQ(error, VORUdovarError::emptyDocument());
            }
        }
}

TEST(PDFPageRangeParser, LargestPageCounts)
{
    // The last page number is the largest 64-bit value, so its index is one less.
    EXPECT_EQ(PDFPageRangeParser::parse("9223372036854775807", INT64_MAX), Indices{INT64_MAX - 1});
    // The range ends at the largest value, so stepping past its end would overflow; exactly two
    // indices must come back.
    EXPECT_EQ(PDFPageRangeParser::parse("9223372036854775806-9223372036854775807", INT64_MAX),
              (Indices{INT64_MAX - 2, INT64_MAX - 1}));
}
