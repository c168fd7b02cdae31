// The character sheet shows where a table's crop lies on the texture and
// where its seeds lie on the finished picture; rows whose entry the archive
// lacks get a note and no pictures.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "character/CharacterSheet.h"
#include "tests/archive/PackFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella {
namespace {

namespace fs = std::filesystem;
using namespace sheet_colours;

// A 40 x 30 texture: black with a white block, and one pixel of a colour
// found nowhere else at (0, 0), which gives away where the texture is drawn.
constexpr Rgb kMarker{1, 2, 3};

Bytes MarkedTexture()
{
    sample::SampleTexture texture;
    texture.width = 40;
    texture.height = 30;
    const std::uint8_t colours[3][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {1, 2, 3, 255}};
    for (int i = 0; i < 3; ++i)
        std::copy(colours[i], colours[i] + 4, texture.palette.begin() + 4 * i);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            texture.pixels.push_back(x == 0 && y == 0 ? 2 : (x >= 10 && x < 20 && y >= 10 && y < 20) ? 1 : 0);
    }
    return sample::MakeTextureEntry(texture, 7);
}

// The places where the marker colour stands alone (the texture, shown at
// its size) and where it fills a 2 x 2 block (the finished picture at 2x).
struct Markers {
    std::vector<Point> single;
    std::vector<Point> block;
};

Markers FindMarkers(const Picture& sheet)
{
    Markers found;
    auto is = [&sheet](int x, int y) {
        return x >= 0 && y >= 0 && x < sheet.Width() && y < sheet.Height() && sheet.PixelAt(x, y) == kMarker;
    };
    for (int y = 0; y < sheet.Height(); ++y) {
        for (int x = 0; x < sheet.Width(); ++x) {
            if (!is(x, y) || is(x - 1, y) || is(x, y - 1))
                continue;
            if (is(x + 1, y) && is(x, y + 1) && is(x + 1, y + 1))
                found.block.push_back({x, y});
            else
                found.single.push_back({x, y});
        }
    }
    return found;
}

class CharacterSheetTest : public ::testing::Test {
protected:
    std::optional<Picture> Sheet(const std::string& tableText)
    {
        const Bytes texture = MarkedTexture();
        testing::IndexBuilder index("PACK", 1);
        index.Record("T.BM2", 0, static_cast<std::int32_t>(texture.size()));
        testing::WriteFile(folder_ / "a.000", index.Data());
        testing::WriteFile(folder_ / "a.001", texture);
        testing::WriteFile(folder_ / "t.toml", Bytes(tableText.begin(), tableText.end()));
        return MakeCharacterSheet(folder_ / "a.000", folder_ / "a.001", LoadCharacterTable(folder_ / "t.toml"));
    }

    testing::TempFolder folder_;
};

TEST_F(CharacterSheetTest, TheCropIsOutlinedWhereTheTablePutsIt)
{
    // One crop inside the texture, one reaching past its top-left corner.
    for (const Rect crop : {Rect{5, 4, 25, 20}, Rect{-6, -3, 12, 15}}) {
        SCOPED_TRACE(crop.left);
        const std::string table = "[[picture]]\noutput = \"o.bmp\"\nentry = \"T.BM2\"\ncrop = [" +
                                  std::to_string(crop.left) + ", " + std::to_string(crop.top) + ", " +
                                  std::to_string(crop.right) + ", " + std::to_string(crop.bottom) +
                                  "]\nsize = [20, 16]\nseeds = []\n";
        const std::optional<Picture> sheet = Sheet(table);
        ASSERT_TRUE(sheet);
        const Markers markers = FindMarkers(*sheet);
        ASSERT_EQ(markers.single.size(), 1u);
        const Point origin = markers.single[0];  // texture pixel (0, 0)
        auto at = [&](int x, int y) { return sheet->PixelAt(origin.x + x, origin.y + y); };
        // The outline runs one pixel outside the crop on all four sides ...
        for (int x = crop.left - 1; x <= crop.right; ++x) {
            EXPECT_EQ(at(x, crop.top - 1), kCropOutline) << x;
            EXPECT_EQ(at(x, crop.bottom), kCropOutline) << x;
        }
        for (int y = crop.top - 1; y <= crop.bottom; ++y) {
            EXPECT_EQ(at(crop.left - 1, y), kCropOutline) << y;
            EXPECT_EQ(at(crop.right, y), kCropOutline) << y;
        }
        // ... and nowhere inside it or two pixels out.
        for (int y = crop.top - 2; y <= crop.bottom + 1; ++y) {
            for (int x = crop.left - 2; x <= crop.right + 1; ++x) {
                const bool onOutline =
                    (x == crop.left - 1 || x == crop.right || y == crop.top - 1 || y == crop.bottom) &&
                    x >= crop.left - 1 && x <= crop.right && y >= crop.top - 1 && y <= crop.bottom;
                if (!onOutline) {
                    EXPECT_NE(at(x, y), kCropOutline) << x << ", " << y;
                }
            }
        }
        // The texture itself: its white block where it is.
        EXPECT_EQ(at(15, 15), kWhite);
        // Where the crop reaches past the texture, the panel says so.
        if (crop.left < 0) {
            EXPECT_EQ(at(-3, 2), kOutsideTexture);
        }
    }
}

TEST_F(CharacterSheetTest, TheSeedsAreMarkedWhereTheyAreOnThePictureAtTwiceItsSize)
{
    // A 1:1 crop that starts at the texture's corner: the finished picture's
    // pixel (0, 0) carries the marker colour, shown as a 2 x 2 block.
    const std::optional<Picture> sheet =
        Sheet("[[picture]]\noutput = \"o.bmp\"\nentry = \"T.BM2\"\ncrop = [0, 0, 40, 30]\nsize = [40, 30]\n"
              "seeds = [[3, 1], [15, 15], [30, 25]]\n");
    ASSERT_TRUE(sheet);
    const Markers markers = FindMarkers(*sheet);
    ASSERT_EQ(markers.block.size(), 1u);
    const Point origin = markers.block[0];
    for (const Point seed : {Point{3, 1}, Point{15, 15}, Point{30, 25}}) {
        SCOPED_TRACE(seed.x);
        // The cross is centred on the seed's pixel as shown (the top-left of
        // its 2 x 2 block plus one) and reaches five pixels each way.
        const int cx = origin.x + 2 * seed.x + 1;
        const int cy = origin.y + 2 * seed.y + 1;
        for (int d = -5; d <= 5; ++d) {
            EXPECT_EQ(sheet->PixelAt(cx + d, cy), kSeedMark) << d;
            EXPECT_EQ(sheet->PixelAt(cx, cy + d), kSeedMark) << d;
        }
        EXPECT_NE(sheet->PixelAt(cx + 3, cy + 3), kSeedMark);
    }
    // The fills happened: the background, black in the texture, is lime away
    // from the marks, and the white block is white.
    EXPECT_EQ(sheet->PixelAt(origin.x + 2 * 36, origin.y + 2 * 5), kLime);
    EXPECT_EQ(sheet->PixelAt(origin.x + 2 * 12, origin.y + 2 * 12), kWhite);
}

TEST_F(CharacterSheetTest, ARowWhoseEntryIsMissingGetsANoteAndNoPictures)
{
    const std::string missing =
        "[[picture]]\noutput = \"m.bmp\"\nentry = \"NONE.BM2\"\ncrop = [0, 0, 4, 4]\nsize = [4, 4]\nseeds = []\n";
    const std::optional<Picture> onlyMissing = Sheet(missing);
    ASSERT_TRUE(onlyMissing);
    EXPECT_TRUE(FindMarkers(*onlyMissing).single.empty());
    bool noted = false;
    for (int y = 0; y < onlyMissing->Height() && !noted; ++y) {
        for (int x = 0; x < onlyMissing->Width() && !noted; ++x)
            noted = onlyMissing->PixelAt(x, y) == kMissingText;
    }
    EXPECT_TRUE(noted);
    EXPECT_LT(onlyMissing->Height(), 100);

    testing::IndexBuilder notPack("PACk", 0);
    testing::WriteFile(folder_ / "b.000", notPack.Data());
    testing::WriteFile(folder_ / "b.001", Bytes{});
    EXPECT_FALSE(MakeCharacterSheet(folder_ / "b.000", folder_ / "b.001", BuiltInCharacterTable()));
}

}  // namespace
}  // namespace pomvella
