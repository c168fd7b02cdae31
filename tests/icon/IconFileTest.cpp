// Reads the icon file back field by field, independently of its writer, and
// compares every pixel and mask bit with the drawing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "app/form/ProgramIconPicture.h"
#include "app/win32-common/IconFile.h"
#include "base/Bytes.h"

namespace pomvella {
namespace {

std::size_t Padded(std::size_t bits) { return (bits + 31) / 32 * 4; }

TEST(IconFileTest, EveryImageShowsTheDrawingInSixteenColoursWithAMaskForTheClearPixels)
{
    const Bytes file = ProgramIconFile();
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(LoadU16(file, 0), 0u);
    EXPECT_EQ(LoadU16(file, 2), 1u);  // an icon
    const std::size_t count = LoadU16(file, 4);
    ASSERT_EQ(count, std::size(kProgramIconFileSizes));
    ASSERT_GE(file.size(), 6 + 16 * count);

    std::size_t expectedOffset = 6 + 16 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const int size = kProgramIconFileSizes[i];
        SCOPED_TRACE(size);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(file[entry], size == 256 ? 0 : size);
        EXPECT_EQ(file[entry + 1], size == 256 ? 0 : size);
        EXPECT_EQ(file[entry + 2], 16);  // colours
        EXPECT_EQ(LoadU16(file, entry + 4), 1u);
        EXPECT_EQ(LoadU16(file, entry + 6), 4u);
        const std::size_t length = LoadU32(file, entry + 8);
        const std::size_t offset = LoadU32(file, entry + 12);
        // The images follow each other without gaps, the last one ends the file.
        ASSERT_EQ(offset, expectedOffset);
        ASSERT_LE(length, file.size() - offset);
        expectedOffset += length;

        const ByteSpan image = ByteSpan(file).subspan(offset, length);
        ASSERT_GE(image.size(), 40u + 64);
        EXPECT_EQ(LoadU32(image, 0), 40u);
        EXPECT_EQ(LoadI32(image, 4), size);
        EXPECT_EQ(LoadI32(image, 8), size * 2);  // colour rows and mask rows
        EXPECT_EQ(LoadU16(image, 14), 4u);
        for (std::size_t c = 0; c < kProgramIconPalette.size(); ++c) {
            EXPECT_EQ(image[40 + 4 * c], kProgramIconPalette[c].blue);
            EXPECT_EQ(image[40 + 4 * c + 1], kProgramIconPalette[c].green);
            EXPECT_EQ(image[40 + 4 * c + 2], kProgramIconPalette[c].red);
        }
        const std::size_t colourRow = Padded(static_cast<std::size_t>(size) * 4);
        const std::size_t maskRow = Padded(static_cast<std::size_t>(size));
        const std::size_t colours = 40 + 64;
        const std::size_t mask = colours + colourRow * size;
        ASSERT_EQ(image.size(), mask + maskRow * size);
        int clear = 0;
        for (int y = 0; y < size; ++y) {
            const std::size_t row = static_cast<std::size_t>(size - 1 - y);  // bottom-up
            for (int x = 0; x < size; ++x) {
                const int drawn = ProgramIconPixel(x, y, size);
                const std::uint8_t pair = image[colours + row * colourRow + static_cast<std::size_t>(x) / 2];
                const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
                const bool masked = (image[mask + row * maskRow + static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(masked, drawn == kIconClear) << x << "," << y;
                if (drawn == kIconClear) {
                    ++clear;
                    ASSERT_EQ(index, 0) << x << "," << y;  // black under the mask
                } else {
                    ASSERT_EQ(index, drawn) << x << "," << y;
                }
            }
        }
        EXPECT_GT(clear, 0);  // the rounded corners
    }
    EXPECT_EQ(expectedOffset, file.size());
}

TEST(IconFileTest, TheDesignedPictureHasAllItsFeatures)
{
    // The eyes, the mouth, the hair and the lime background of the 32 x 32
    // picture appear at the same places in the larger samplings.
    struct Feature {
        int x, y, colour;
    };
    const Feature features[] = {{12, 12, 0}, {19, 13, 0}, {15, 16, 9}, {16, 7, 1}, {3, 16, 10}, {0, 0, kIconClear}};
    for (const int size : kProgramIconFileSizes) {
        for (const Feature& feature : features) {
            const int scale = size / kProgramIconSize;
            if (scale * kProgramIconSize != size)
                continue;  // 48: cells do not map onto whole pixels
            EXPECT_EQ(ProgramIconPixel(feature.x * scale, feature.y * scale, size), feature.colour)
                << size << ": " << feature.x << "," << feature.y;
        }
    }
}

}  // namespace
}  // namespace pomvella
