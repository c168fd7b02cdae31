/*
 * Tests for NAD files, which EncodeNadFile builds as a fixed-size header template, the picture
 * reduced to 256 colours and written as an 8-bit BMP without its 14-byte file header, and a
 * 12-byte trailer template. One test pins the header template's fixed words and zero ranges. The
 * others check the layout for several colour counts, that the templates passed in are the ones
 * used, and that a non-24-bit picture is refused.
 */
#include <gtest/gtest.h>

#include "base/Bytes.h"
#include "character/NadFile.h"
#include "imaging/BmpWriter.h"
#include "quantize/ReduceColors.h"

namespace pomvella {
namespace {

Picture FacePicture(int colours)
{
    Picture picture(PixelFormat::Bgr24, 200, 186);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // With 255 colours the sum x/10 + y/10 never passes 19 + 18 = 37 (pixel 199, 185), so
            // at most 38 bands appear.
            const int band = (x / 10 + y / 10) % colours;
            picture.SetPixel(x, y, Rgb{static_cast<std::uint8_t>(band * 40), 255, static_cast<std::uint8_t>(band * 7)});
        }
    }
    return picture;
}

TEST(NadHeaderTest, TemplateHoldsTheFixedNumbers)
{
    const NadHeaderBytes& header = kNadHeaderTemplate;
    EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "NANI");
    struct Word {
        std::size_t offset;
        std::uint32_t value;
    };
    const Word words[] = {
        {4, 11},      {8, 38499},   {60, 223},    {64, 1287}, {68, 186},  {72, 0},      {76, 220}, {80, 3},  {92, 223},
        {108, 38487}, {140, 38490}, {172, 38493}, {188, 223}, {196, 186}, {204, 38496}, {208, 3},  {212, 0}, {216, 0},
    };
    for (const Word& word : words)
        EXPECT_EQ(LoadU32(header, word.offset), word.value) << "offset " << word.offset;
    for (std::size_t offset = 12; offset < 60; ++offset)
        EXPECT_EQ(header[offset], 0) << offset;
    // Starts at 209 because byte 208 is the low byte of the little-endian word 3; bytes 209 to 211
    // are its zero upper bytes.
    for (std::size_t offset = 209; offset < kNadHeaderSize; ++offset)
        EXPECT_EQ(header[offset], 0) << offset;
}

// The file is the template, the reduced picture as an 8-bit BMP without its
// file header, and the trailer, whatever the number of colours.
TEST(NadFileTest, LayoutIsHeaderEmbeddedPictureAndTrailer)
{
    for (const int colours : {1, 3, 255}) {
        SCOPED_TRACE(colours);
        const Picture picture = FacePicture(colours);
        const Bytes file = EncodeNadFile(picture, kNadHeaderTemplate, kNadTrailerTemplate);
        // 38499 = 223 header bytes + 40 info header + 1024 palette + 37200 pixels + 12 trailer
        // bytes.
        ASSERT_EQ(file.size(), 38499u);

        EXPECT_TRUE(std::equal(kNadHeaderTemplate.begin(), kNadHeaderTemplate.end(), file.begin()));
        const Bytes bmp = EncodeBmp8(*ReduceColors(picture, 256));
        // 37200 = 186 rows of 200 bytes each; 200 is already a multiple of four, so the rows need
        // no padding.
        ASSERT_EQ(bmp.size(), 14u + 40 + 1024 + 37200);
        EXPECT_TRUE(std::equal(bmp.begin() + 14, bmp.end(), file.begin() + 223));
        EXPECT_TRUE(std::all_of(file.end() - 12, file.end(), [](std::uint8_t b) { return b == 0; }));

        EXPECT_EQ(LoadU32(file, 223), 40u);
        EXPECT_EQ(LoadU32(file, 227), 200u);
        EXPECT_EQ(LoadU32(file, 231), 186u);
        EXPECT_EQ(LoadU16(file, 235), 1);
        EXPECT_EQ(LoadU16(file, 237), 8);
        EXPECT_EQ(LoadU32(file, 243), 37200u);
        // Offset 255 is 223 + 32, the colour-count field of the BMP info header; it reads 256 even
        // when the picture has one colour.
        EXPECT_EQ(LoadU32(file, 255), 256u) << "the colour table always has 256 entries";
    }
}

TEST(NadFileTest, UsesTheTemplatesItIsGiven)
{
    NadHeaderBytes header{};
    header.fill(0xAB);
    NadTrailerBytes trailer{};
    trailer.fill(0xCD);
    const Bytes file = EncodeNadFile(FacePicture(2), header, trailer);
    // The header is written last, over the embedded BMP file header too.
    EXPECT_TRUE(std::all_of(file.begin(), file.begin() + 223, [](std::uint8_t b) { return b == 0xAB; }));
    EXPECT_TRUE(std::all_of(file.end() - 12, file.end(), [](std::uint8_t b) { return b == 0xCD; }));
}

TEST(NadFileTest, RefusesAPictureThatIsNot24Bit)
{
    const Picture indexed(PixelFormat::Indexed8, 200, 186);
    try {
        EncodeNadFile(indexed, kNadHeaderTemplate, kNadTrailerTemplate);
        FAIL() << "an 8-bit picture must be refused";
    } catch (const Error& error) {
        // The refusal surfaces as an Error carrying a failed assertion's text, so the test pins
        // that exact text.
        EXPECT_STREQ(error.what(), "Assertion failure (Octree.cpp, 172 行)");
    }
}

}  // namespace
}  // namespace pomvella
