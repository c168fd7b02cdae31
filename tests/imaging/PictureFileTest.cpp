/*
 * Tests ReadPictureFile and DecodePictureFile on PNG, JPEG and BMP fixtures from the test data
 * folder. Decoded pictures are compared with a raw companion file. A .rgba file, loaded by
 * Expected, holds width, height and RGBA bytes, and Difference compares it within a per-case
 * tolerance. A .rgb file holds three bytes per pixel of the picture composed onto a background.
 * The other tests check failures: the message for each broken, unsupported or unreadable file, the
 * pixel bound given to ReadPictureFile, refusal from a header alone, a cap on JPEG scans, and
 * every truncation of good files. Each failure's text, taken through ErrorText, is compared with
 * an Error's what().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/InputFile.h"
#include "imaging/ComposeOnBackground.h"
#include "imaging/PictureFile.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::ErrorText;

// The fixtures and what they decode to come from tests/imaging/make_picture_fixtures.py.
std::filesystem::path Fixture(const std::string& name)
{
    // Fixtures sit in a pictures subfolder of the directory given by POMVELLA_TEST_DATA_DIR.
    return std::filesystem::path(POMVELLA_TEST_DATA_DIR) / "pictures" / name;
}

// Reads name.rgba. LoadU32 takes the width at offset 0 and the height at offset 4, and every byte
// from offset 8 to the end is pixel data, four bytes per pixel.
RgbaPicture Expected(const std::string& name)
{
    const Bytes bytes = ReadWholeFile(Fixture(name + ".rgba"));
    RgbaPicture picture;
    picture.width = static_cast<int>(LoadU32(bytes, 0));
    picture.height = static_cast<int>(LoadU32(bytes, 4));
    picture.pixels.assign(bytes.begin() + 8, bytes.end());
    return picture;
}

// The first pixel and channel where two pictures differ by more than tolerance, or "".
std::string Difference(const RgbaPicture& actual, const RgbaPicture& expected, int tolerance)
{
    // Sizes and byte counts are checked first, so the loop below never indexes past the end of
    // either picture.
    if (actual.width != expected.width || actual.height != expected.height)
        return "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height);
    if (actual.pixels.size() != expected.pixels.size())
        return "pixel bytes " + std::to_string(actual.pixels.size());
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        // Byte i belongs to pixel i / 4, channel i % 4; for example, i = 9 is pixel 2, channel 1.
        if (std::abs(actual.pixels[i] - expected.pixels[i]) > tolerance)
            return "pixel " + std::to_string(i / 4) + " channel " + std::to_string(i % 4) + ": " +
                   std::to_string(actual.pixels[i]) + ", expected " + std::to_string(expected.pixels[i]);
    }
    // An empty result means the pictures match, so EXPECT_EQ against "" prints the first mismatch
    // when the test fails.
    return "";
}

TEST(PictureFileTest, DecodesEveryKindToWhatPillowOrTheSamplesSay)
{
    struct Case {
        const char* file;
        int tolerance;  // JPEG: decoders may round a level or two apart
    };
    const Case cases[] = {
        {"palette-transparent.png", 0},
        {"palette-4bit.png", 0},
        {"grey-alpha.png", 0},
        {"colour-key.png", 0},
        {"rgba8.png", 0},
        {"rgba16.png", 0},
        {"grey-alpha16.png", 0},
        {"rgb16.png", 0},
        {"interlaced.png", 0},
        {"grey1-interlaced.png", 0},
        {"progressive.jpg", 2},
        {"grey-baseline.jpg", 2},
        {"rgba32.bmp", 0},
        {"rgbx32.bmp", 0},
        {"bitfields-v4.bmp", 0},
        {"rgb24.bmp", 0},
        {"palette8.bmp", 0},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the file name to every failure raised in this loop body.
        SCOPED_TRACE(c.file);
        const RgbaPicture decoded = ReadPictureFile(Fixture(c.file));
        EXPECT_EQ(Difference(decoded, Expected(c.file), c.tolerance), "");
    }
}

TEST(PictureFileTest, ComposesOntoTheBackgroundAsTheOracleDoes)
{
    struct Case {
        const char* file;
        Rgb background;
        const char* suffix;
    };
    const Case cases[] = {
        {"palette-transparent.png", kWhite, ".on-ffffff.rgb"},
        {"palette-transparent.png", Rgb{12, 200, 90}, ".on-0cc85a.rgb"},
        {"grey-alpha.png", kWhite, ".on-ffffff.rgb"},
        {"rgba8.png", kBlack, ".on-000000.rgb"},
        {"rgba32.bmp", kWhite, ".on-ffffff.rgb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.suffix));
        // ComposeOnBackground turns the decoded RGBA picture into a Picture, whose format is
        // asserted to be Bgr24 before any pixel is compared.
        const Picture composed = ComposeOnBackground(ReadPictureFile(Fixture(c.file)), c.background);
        const Bytes expected = ReadWholeFile(Fixture(c.file + std::string(c.suffix)));
        ASSERT_EQ(composed.Format(), PixelFormat::Bgr24);
        // The expected file is packed with no row padding: exactly width·height·3 bytes.
        ASSERT_EQ(static_cast<std::size_t>(composed.Width()) * composed.Height() * 3, expected.size());
        for (int y = 0; y < composed.Height(); ++y) {
            for (int x = 0; x < composed.Width(); ++x) {
                // Pixel (x, y) starts at (y·width + x)·3 in the packed file, with rows stored top
                // to bottom.
                const std::size_t at = (static_cast<std::size_t>(y) * composed.Width() + x) * 3;
                ASSERT_EQ(composed.PixelAt(x, y), (Rgb{expected[at], expected[at + 1], expected[at + 2]}))
                    << "at " << x << ", " << y;
            }
        }
    }
}

TEST(PictureFileTest, ComposeKeepsOpaqueColoursAndGivesTheBackgroundWhereTransparent)
{
    // Row 0 holds 256 opaque pixels and row 1 the same colours fully transparent. The channels run
    // v, 255 − v, v, so no two pixels in a row are alike.
    RgbaPicture picture{256, 2, {}};
    for (int alpha : {255, 0}) {
        for (int c = 0; c < 256; ++c) {
            const auto v = static_cast<std::uint8_t>(c);
            picture.pixels.insert(picture.pixels.end(),
                                  {v, static_cast<std::uint8_t>(255 - c), v, static_cast<std::uint8_t>(alpha)});
        }
    }
    // For each of three backgrounds, alpha 255 must keep the colour exactly and alpha 0 must give
    // exactly the background, with no rounding.
    for (const Rgb background : {kBlack, kWhite, Rgb{1, 128, 254}}) {
        const Picture composed = ComposeOnBackground(picture, background);
        for (int x = 0; x < 256; ++x) {
            const auto v = static_cast<std::uint8_t>(x);
            ASSERT_EQ(composed.PixelAt(x, 0), (Rgb{v, static_cast<std::uint8_t>(255 - x), v}));
            ASSERT_EQ(composed.PixelAt(x, 1), background);
        }
    }
}

TEST(PictureFileTest, BadFilesGiveTheirMessageNamingTheFile)
{
    testing::TempFolder folder;
    // A directory named like a PNG gives a path that exists but cannot be read as a file. It must
    // give the same FileOpenError as a missing path.
    std::filesystem::create_directory(folder / "a folder.png");
    struct Case {
        std::filesystem::path file;
        Error expected;
    };
    const Case cases[] = {
        {Fixture("bad-huge-header.png"),
         PictureTooLargeError(Fixture("bad-huge-header.png"), 100000, 100000, kMaxPicturePixels)},
        {Fixture("bad-truncated.png"), PictureBrokenError(Fixture("bad-truncated.png"))},
        {Fixture("bad-crc.png"), PictureBrokenError(Fixture("bad-crc.png"))},
        {Fixture("bad-truncated.jpg"), PictureBrokenError(Fixture("bad-truncated.jpg"))},
        {Fixture("bad-truncated32.bmp"), PictureBrokenError(Fixture("bad-truncated32.bmp"))},
        {Fixture("bad-gif.gif"), PictureFormatError(Fixture("bad-gif.gif"), "GIF")},
        {Fixture("bad-16bit.bmp"), PictureFormatError(Fixture("bad-16bit.bmp"), "16 ﾋﾞｯﾄの BMP")},
        {Fixture("bad-text.txt"), NotAPictureError(Fixture("bad-text.txt"))},
        {Fixture("bad-empty.png"), NotAPictureError(Fixture("bad-empty.png"))},
        {folder / "missing.png", FileOpenError(folder / "missing.png")},
        {folder / "a folder.png", FileOpenError(folder / "a folder.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PathText(c.file));
        // The message must equal the expected Error's text exactly and must contain the path as
        // PathText renders it.
        EXPECT_EQ(ErrorText([&] { ReadPictureFile(c.file); }), c.expected.what());
        EXPECT_NE(std::string(c.expected.what()).find(PathText(c.file)), std::string::npos);
    }
}

TEST(PictureFileTest, ThePixelBoundHoldsExactlyForEveryFormat)
{
    // 13 × 9 = 117 pixels (39 × 27 = 1053 for the JPEG).
    struct Case {
        const char* file;
        std::uint64_t width;
        std::uint64_t height;
    };
    const Case cases[] = {
        {"rgba8.png", 13, 9}, {"interlaced.png", 13, 9}, {"progressive.jpg", 39, 27}, {"grey-baseline.jpg", 39, 27},
        {"rgb24.bmp", 13, 9}, {"palette8.bmp", 13, 9},   {"rgba32.bmp", 13, 9},       {"bitfields-v4.bmp", 13, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // At exactly width·height pixels the file decodes. One pixel less must fail with the sizes
        // and the lowered bound in the message: for 13 × 9, a bound of 117 passes and 116 fails.
        const std::uint64_t pixels = c.width * c.height;
        EXPECT_EQ(ReadPictureFile(Fixture(c.file), pixels).width, static_cast<int>(c.width));
        EXPECT_EQ(ErrorText([&] { ReadPictureFile(Fixture(c.file), pixels - 1); }),
                  PictureTooLargeError(Fixture(c.file), c.width, c.height, pixels - 1).what());
    }
}

// A file whose header declares a size over the bound is refused from the
// header alone: the rest of it, cut away here, is never needed.
TEST(PictureFileTest, ADeclaredSizeOverTheBoundIsRefusedFromTheHeaderAlone)
{
    struct Case {
        const char* file;
        std::size_t sizeField;  // offset of the size fields
        Bytes sizeBytes;        // the new size, as the format stores it
        // Each file is cut at keep bytes; for the BMPs that is 54 = 14 + 40 header bytes.
        std::size_t keep;       // bytes kept from the start
        std::uint64_t width;
        std::uint64_t height;
    };
    const Case cases[] = {
        // IHDR: width, height, big-endian.
        {"rgba8.png", 16, {0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0}, 33, 100000, 100000},
        // BMP info header: width, then height (negative: top-down), little-endian.
        {"rgb24.bmp", 18, {0xa0, 0x86, 1, 0, 0x60, 0x79, 0xfe, 0xff}, 54, 100000, 100000},
        {"rgba32.bmp", 18, {0, 0x40, 0, 0, 0, 0x20, 0, 0}, 54, 16384, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Bytes file = ReadWholeFile(Fixture(c.file));
        // The new size is written over the old one in place. The file is then cut short, so the
        // size error can only appear if the decoder checks the size before it needs any pixel
        // data.
        std::copy(c.sizeBytes.begin(), c.sizeBytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.sizeField));
        file.resize(c.keep);
        EXPECT_EQ(ErrorText([&] { DecodePictureFile(file, c.file); }),
                  PictureTooLargeError(c.file, c.width, c.height, kMaxPicturePixels).what());
    }

    // JPEG: the start-of-frame segment (progressive: FF C2) holds height, then width.
    Bytes jpeg = ReadWholeFile(Fixture("progressive.jpg"));
    // Scans from byte 2, past the start-of-image marker, for FF C2. The loop stops one byte short
    // of the end so that frame + 1 is always a valid index.
    std::size_t frame = 2;
    while (frame + 1 < jpeg.size() && !(jpeg[frame] == 0xff && jpeg[frame + 1] == 0xc2))
        ++frame;
    // After the FF C2 marker come a 2-byte length and a 1-byte precision. The height sits at frame
    // + 5 and the width at frame + 7, so the frame must reach frame + 9.
    ASSERT_LT(frame + 9, jpeg.size());
    const std::uint8_t size[] = {0xff, 0xdc, 0xff, 0xdc};  // 65500 × 65500
    std::copy(std::begin(size), std::end(size), jpeg.begin() + static_cast<std::ptrdiff_t>(frame + 5));
    // The file is cut right after the width field, so nothing past the frame header is left.
    jpeg.resize(frame + 10);
    EXPECT_EQ(ErrorText([&] { DecodePictureFile(jpeg, "progressive.jpg"); }),
              PictureTooLargeError("progressive.jpg", 65500, 65500, kMaxPicturePixels).what());
}

// A progressive JPEG may repeat its last scan: a hundred more still decode,
// past a thousand scans the file is one built to cost and is refused.
TEST(PictureFileTest, AJpegOfMoreThanAThousandScansIsRefused)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the scan limit is libjpeg-turbo's side; the Windows Imaging Component keeps its own";
#endif
    const Bytes jpeg = ReadWholeFile(Fixture("progressive.jpg"));
    ASSERT_GE(jpeg.size(), 4u);
    // Searches backwards from the end-of-image marker for FF DA, the start of the last scan.
    std::size_t lastScan = jpeg.size() - 2;  // the end-of-image marker
    while (lastScan > 0 && !(jpeg[lastScan] == 0xff && jpeg[lastScan + 1] == 0xda))
        --lastScan;
    ASSERT_GT(lastScan, 0u);
    // The last scan runs from its marker up to, but not including, the final FF D9.
    const Bytes scan(jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan), jpeg.end() - 2);
    // Builds the file without its end marker, appends the last scan the given number of times,
    // then restores FF D9.
    const auto repeated = [&](int times) {
        Bytes file(jpeg.begin(), jpeg.end() - 2);
        for (int i = 0; i < times; ++i)
            file.insert(file.end(), scan.begin(), scan.end());
        file.insert(file.end(), {0xff, 0xd9});
        return file;
    };
    // 100 extra scans still decode, to the fixture's width of 39.
    EXPECT_EQ(DecodePictureFile(repeated(100), "scans.jpg").width, 39);
    // 1100 extra scans must fail as a broken picture, not with a size or format error.
    EXPECT_EQ(ErrorText([&] { DecodePictureFile(repeated(1100), "scans.jpg"); }),
              PictureBrokenError("scans.jpg").what());
}

TEST(PictureFileTest, EveryCutOfAGoodFileDecodesOrGivesAPictureError)
{
    const char* const files[] = {"palette-transparent.png", "rgba16.png", "interlaced.png",   "progressive.jpg",
                                 "grey-baseline.jpg",       "rgba32.bmp", "bitfields-v4.bmp", "palette8.bmp"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const Bytes whole = ReadWholeFile(Fixture(file));
        const std::string broken = PictureBrokenError(file).what();
        const std::string notAPicture = NotAPictureError(file).what();
        // Tries every prefix length, from 0 up to one byte short of the whole file.
        // ByteSpan(whole).first(size) gives the first size bytes.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::string text = ErrorText([&] { DecodePictureFile(ByteSpan(whole).first(size), file); });
            // A PNG cut after its last pixel row still decodes whole.
            if (text == "(no error)")
                continue;
            // Any other text fails the test and reports the cut length, such as a format or size
            // error, a file error, or a message from an exception that is not an Error.
            ASSERT_TRUE(text == broken || text == notAPicture) << "cut at " << size << ": " << text;
        }
    }
}

}  // namespace
}  // namespace pomvella
