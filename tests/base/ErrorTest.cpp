/*
 * Pins the exact user-facing text of each error type. A developer-only reason travels with an
 * error without touching that text. ErrorBoxText decides whether to add a closing full stop.
 */
#include <gtest/gtest.h>

#include "base/Error.h"

namespace pomvella {
namespace {

TEST(ErrorTest, MessagesCarryThePathWhereTheyNameAFile)
{
    // Messages that name a file embed the path exactly as passed, with no quoting.
    EXPECT_STREQ(FileOpenError("/data/TH2Data.000").what(), "ﾌｧｲﾙ /data/TH2Data.000 は開けません");
    EXPECT_STREQ(FileCreateError("out/B/001.BMP").what(), "ﾌｧｲﾙ out/B/001.BMP を作成できません");
    EXPECT_STREQ(ReadError().what(), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
    EXPECT_STREQ(WriteError().what(), "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
    EXPECT_STREQ(OutOfMemoryError().what(), "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました");
    EXPECT_STREQ(InvalidBitmapError().what(), "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
    EXPECT_STREQ(AssertionFailure("Octree.cpp", 171).what(), "Assertion failure (Octree.cpp, 171 行)");
}

// The reason is for developers: the user's text stays exactly as it was, and
// the reason survives being thrown and caught as the error type.
TEST(ErrorTest, AReasonTravelsWithTheErrorAndLeavesItsTextAlone)
{
    EXPECT_TRUE(InvalidBitmapError().Reason().empty());
    try {
        throw InvalidBitmapError().WithReason("negative width");
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), InvalidBitmapError().what());
        EXPECT_EQ(error.Reason(), "negative width");
        EXPECT_EQ(ErrorBoxText(error.what()), ErrorBoxText(InvalidBitmapError().what()));
    }
}

TEST(ErrorTest, ErrorBoxAppendsAFullStopOnlyAfterBytesAboveIt)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // A full stop is added only when the last byte sorts above '.'. Multi-byte katakana, letters,
    // digits and '/' get one. A message ending in '.' or '-', and an empty message, stay
    // unchanged.
    const Case cases[] = {
        {"ｽﾄﾘｰﾑからの読み込みｴﾗｰ", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ."},
        {"done.", "done."},
        {"ends in a dash -", "ends in a dash -"},   // '-' sorts below '.'
        {"ends in a slash/", "ends in a slash/."},  // '/' sorts above '.'
        {"line 7", "line 7."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace pomvella
