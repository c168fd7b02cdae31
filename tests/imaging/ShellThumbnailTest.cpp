/*
 * Checks GetShellThumbnail against files on disk. On any path it cannot read (a missing file, a
 * folder, or a malformed bitmap) it must return false and leave the picture exactly as it was. On
 * a readable bitmap it must replace the picture with the file area-averaged to the picture's own
 * width and height. Expected results come from ScaleAreaAverage applied to the picture that was
 * written, and rewriting the same file checks that each call reads it again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "imaging/BmpWriter.h"
#include "imaging/Scaler.h"
#include "imaging/ShellThumbnail.h"
#include "tests/imaging/PictureFixture.h"
#include "tests/reference/ShellThumbnailFile.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::RandomPicture;

TEST(ShellThumbnailTest, UnreadableFilesLeaveThePictureAsItWas)
{
    testing::TempFolder folder;
    const std::filesystem::path bad = std::filesystem::path(POMVELLA_TEST_DATA_DIR) / "bmp-bad";
    const std::filesystem::path paths[] = {
        folder / "missing.bmp",
        folder.Path(),  // a folder, not a file
        bad / "not-bm.bmp",     bad / "short-pixels.bmp", bad / "huge-dimensions.bmp",
    };
    const Picture before = RandomPicture(PixelFormat::Indexed8, 6, 5, 1, 12);
    for (const auto& path : paths) {
        // Each path gets a fresh copy, so a change made by one failed call cannot be masked by the
        // next.
        Picture picture = before;
        EXPECT_FALSE(GetShellThumbnail(path, picture)) << path;
        EXPECT_EQ(picture, before) << path;
    }
}

TEST(ShellThumbnailTest, ScalesTheFileToThePictureSizeAsBgr24)
{
    testing::TempFolder folder;
    const Picture colour = RandomPicture(PixelFormat::Bgr24, 37, 29, 2);
    const Picture indexed = RandomPicture(PixelFormat::Indexed8, 23, 31, 3, 200);
    // One file is written as a 24-bit bitmap, the other as an encoded 8-bit bitmap, so both decode
    // paths are read.
    SaveBmp24(colour, folder / "colour.bmp");
    ReplaceFileAtomically(folder / "indexed.bmp", EncodeBmp8(indexed));

    // Only the width and height on entry choose the output size: here 37x29 is scaled down to
    // 16x11.
    Picture picture(PixelFormat::Bgr24, 16, 11);
    ASSERT_TRUE(GetShellThumbnail(folder / "colour.bmp", picture));
    EXPECT_EQ(picture, ScaleAreaAverage(colour, 16, 11));

    // The picture's format on entry does not matter: the result is Bgr24.
    Picture fromIndexed(PixelFormat::Indexed8, 9, 40);
    ASSERT_TRUE(GetShellThumbnail(folder / "indexed.bmp", fromIndexed));
    EXPECT_EQ(fromIndexed, ScaleAreaAverage(indexed, 9, 40));

    // Nothing is cached: the file rewritten gives the new content.
    const Picture replacement = RandomPicture(PixelFormat::Bgr24, 37, 29, 4);
    SaveBmp24(replacement, folder / "colour.bmp");
    ASSERT_TRUE(GetShellThumbnail(folder / "colour.bmp", picture));
    EXPECT_EQ(picture, ScaleAreaAverage(replacement, 16, 11));
}

}  // namespace
}  // namespace pomvella
