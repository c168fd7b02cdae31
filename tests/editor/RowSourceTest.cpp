// A row's source: read from and put into a row, and decoded by whichever
// decoder of the open sources holds it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "editor/RowSource.h"

namespace pomvella {
namespace {

// Holds one name and decodes it to a 1 x 1 picture of its colour.
class OneName : public SourceDecoder {
public:
    OneName(std::string name, Rgb colour) : name_(std::move(name)), colour_(colour) { }
    std::optional<Picture> Decode(const RowSource& source) override
    {
        if (source.name != name_)
            return std::nullopt;
        Picture picture(PixelFormat::Bgr24, 1, 1);
        picture.SetPixel(0, 0, colour_);
        return picture;
    }

private:
    std::string name_;
    Rgb colour_;
};

TEST(RowSourceTest, ARowsSourceGoesInAndOut)
{
    TableRow row = BuiltInCharacterTable().rows[2];
    EXPECT_EQ(SourceOf(row), (RowSource{SourceKind::ArchiveEntry, "C00210130.BM2"}));
    PutSource(row, RowSource{SourceKind::ArchiveEntry, "OTHER.BM2"});
    EXPECT_EQ(row.entry, "OTHER.BM2");
    EXPECT_EQ(SourceOf(row).name, "OTHER.BM2");

    // A picture file takes the entry's place, and the row's background goes with it.
    row.background = kWhite;
    PutSource(row, RowSource{SourceKind::PictureFile, "pose.png"});
    EXPECT_TRUE(row.entry.empty());
    EXPECT_EQ(row.file, "pose.png");
    EXPECT_EQ(row.background, kWhite);
    EXPECT_EQ(SourceOf(row), (RowSource{SourceKind::PictureFile, "pose.png", kWhite}));
    // And back: an entry row has a crop again.
    row.wholePicture = true;
    PutSource(row, RowSource{SourceKind::ArchiveEntry, "C00210130.BM2"});
    EXPECT_TRUE(row.file.empty());
    EXPECT_FALSE(row.wholePicture);
    EXPECT_EQ(SourceOf(row), (RowSource{SourceKind::ArchiveEntry, "C00210130.BM2"}));
}

TEST(RowSourceTest, TheFirstDecoderThatHoldsASourceDecodesIt)
{
    OneName red("A", Rgb{255, 0, 0});
    OneName blue("B", Rgb{0, 0, 255});
    OneName alsoA("A", Rgb{1, 2, 3});
    SourceDecoders decoders;
    EXPECT_FALSE(decoders.Decode(RowSource{SourceKind::ArchiveEntry, "A"}).has_value());
    decoders.Add(red);
    decoders.Add(blue);
    decoders.Add(alsoA);
    struct Case {
        const char* name;
        std::optional<Rgb> colour;
    };
    const Case cases[] = {{"A", Rgb{255, 0, 0}}, {"B", Rgb{0, 0, 255}}, {"C", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = decoders.Decode(RowSource{SourceKind::ArchiveEntry, c.name});
        ASSERT_EQ(picture.has_value(), c.colour.has_value());
        if (picture) {
            EXPECT_EQ(picture->PixelAt(0, 0), *c.colour);
        }
    }
}

}  // namespace
}  // namespace pomvella
