#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/InputFile.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpRowReader.h"
#include "tests/imaging/BmpFixture.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::BmpFields;
using testing::BuildBmp;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

// Every row the streamed reader hands over, top row first.
std::vector<Bytes> StreamedRows(BmpRowReader& reader)
{
    std::vector<Bytes> rows;
    reader.ForEachRow([&](std::span<const std::uint8_t> row) { rows.emplace_back(row.begin(), row.end()); });
    return rows;
}

std::vector<Bytes> PictureRows(const Picture& picture)
{
    std::vector<Bytes> rows;
    for (int y = 0; y < picture.Height(); ++y)
        rows.emplace_back(picture.Row(y).begin(), picture.Row(y).end());
    return rows;
}

struct StreamCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;  // negative: top-down
    std::uint16_t bitCount;
    bool lastRowUnpadded;  // the file ends right after the last row's pixels
};

// Pictures of 7 rows read in bands of one row, two rows, three rows (the last
// band is then short) and the default band, which holds them all: every way
// must give the whole reader's rows, in the same order, twice over.
TEST(BmpRowReaderTest, BandsOfAnySizeGiveTheWholeReadersRows)
{
    const StreamCase cases[] = {
        {"24-bit bottom-up", 5, 7, 24, false},
        {"24-bit top-down", 5, -7, 24, false},
        {"24-bit bottom-up, last row unpadded", 5, 7, 24, true},
        {"24-bit top-down, last row unpadded", 5, -7, 24, true},
        {"8-bit bottom-up", 6, 7, 8, false},
        {"8-bit top-down", 6, -7, 8, true},
    };
    testing::TempFolder folder;
    std::mt19937 random(11);
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields fields;
        fields.width = c.width;
        fields.height = c.height;
        fields.bitCount = c.bitCount;
        const std::size_t stride = (static_cast<std::size_t>(c.width) * c.bitCount + 31) / 32 * 4;
        const std::size_t rowCount = static_cast<std::size_t>(c.height < 0 ? -c.height : c.height);
        if (c.bitCount == 8) {
            fields.coloursUsed = 9;
            for (int i = 0; i < 9 * 4; ++i)
                fields.table.push_back(static_cast<std::uint8_t>(random()));
        }
        // Padding bytes are random too: they must never show up in a row.
        for (std::size_t i = 0; i < stride * rowCount; ++i)
            fields.rows.push_back(static_cast<std::uint8_t>(random()));
        Bytes file = BuildBmp(fields);
        if (c.lastRowUnpadded)
            file.resize(file.size() - (stride - static_cast<std::size_t>(c.width) * c.bitCount / 8));
        const std::filesystem::path path = folder / "picture.bmp";
        WriteFile(path, file);
        const Picture whole = DecodeBmp(file);

        for (const std::size_t bandBytes : {std::size_t{1}, 2 * stride, 3 * stride, BmpRowReader::kDefaultBandBytes}) {
            SCOPED_TRACE("band of " + std::to_string(bandBytes) + " bytes");
            BmpRowReader reader(path, bandBytes);
            EXPECT_EQ(reader.Width(), whole.Width());
            EXPECT_EQ(reader.Height(), whole.Height());
            EXPECT_EQ(reader.Format(), whole.Format());
            EXPECT_EQ(reader.Palette(), whole.Palette());  // none for 24 bits
            EXPECT_EQ(StreamedRows(reader), PictureRows(whole));
            EXPECT_EQ(StreamedRows(reader), PictureRows(whole)) << "second pass";
        }
    }
}

TEST(BmpRowReaderTest, PicturesWithoutPixelsHaveNoRowsToVisit)
{
    testing::TempFolder folder;
    BmpFields noColumns;
    noColumns.width = 0;
    noColumns.height = 1'000'000'000;  // claimed: no byte of it is stored
    const std::filesystem::path path = folder / "empty.bmp";
    WriteFile(path, BuildBmp(noColumns));
    BmpRowReader reader(path);
    EXPECT_EQ(reader.Height(), 1'000'000'000);
    EXPECT_TRUE(StreamedRows(reader).empty());
}

// The files of tests/data/bmp-bad and a missing file: the streamed reader
// refuses each with the whole reader's error, raised by the same check.
TEST(BmpRowReaderTest, RefusesWhatTheWholeReaderRefusesWithTheSameError)
{
    testing::TempFolder folder;
    std::vector<std::filesystem::path> files = {folder / "missing.bmp"};
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(POMVELLA_TEST_DATA_DIR) / "bmp-bad"))
        files.push_back(entry.path());
    ASSERT_GT(files.size(), 20u);
    for (const std::filesystem::path& file : files) {
        std::string expected;
        std::string_view expectedReason;
        try {
            LoadBmpFile(file);
        } catch (const Error& error) {
            expected = error.what();
            expectedReason = error.Reason();
        }
        ASSERT_FALSE(expected.empty()) << file << " was read";
        try {
            BmpRowReader reader(file);
            ADD_FAILURE() << file << " was opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), expected) << file;
            EXPECT_EQ(error.Reason(), expectedReason) << file;
        }
    }
}

}  // namespace
}  // namespace pomvella
