/*
 * Checks ConvertTextureEntry, which turns a texture entry into a BMP file. The entry holds 54
 * header bytes, 10 further bytes, a 1024-byte palette and the pixel rows; the file holds 1078
 * header and palette bytes and then the pixels. It also checks the helpers that read an entry from
 * a data file and write the converted file. MakeEntry builds entries field by field, so each test
 * varies one header value. Each test then checks the converted header, the palette order and
 * scaling, and the row order, or the error text and reason raised for a short entry, an entry
 * outside the data file, or a name that cannot be created.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "archive/TextureBmp.h"
#include "tests/archive/PackFixtures.h"
#include "tests/reference/TextureFile.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::ErrorReason;
using testing::ErrorText;
using testing::TempFolder;
using testing::WriteFile;

// Every read failure shares this one message; tests tell the causes apart by ErrorReason.
constexpr const char* kReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";

// A BM2 entry built field by field: 54 header bytes, 10 further bytes, the
// palette as given (entry order), then the pixel bytes as given.
struct EntryFields {
    std::int32_t width = 4;
    std::int32_t height = 3;
    // fileSize and sizeImage hold distinctive values so a test can tell a copied field from a
    // recomputed one. fileSize comes through unchanged, while sizeImage is replaced by the count
    // of pixel bytes.
    std::uint32_t fileSize = 0xA1B2C3D4;
    std::uint16_t reserved1 = 0x1111;
    std::uint16_t reserved2 = 0x2222;
    // 1088 is where the entry's pixels start (54 + 10 + 1024); the conversion subtracts ten to get
    // the file's 1078.
    std::uint32_t offBits = 1088;
    // The entry holds 50 here; the converted header always carries 40.
    std::uint32_t infoSize = 50;
    std::uint32_t sizeImage = 0xDEADBEEF;
    std::array<std::uint8_t, 1024> palette{};
    Bytes pixels;
};

Bytes MakeEntry(const EntryFields& fields)
{
    Bytes entry;
    ByteWriter out(entry);
    out.U8('B');
    out.U8('M');
    out.U32(fields.fileSize);
    out.U16(fields.reserved1);
    out.U16(fields.reserved2);
    out.U32(fields.offBits);
    out.U32(fields.infoSize);
    out.I32(fields.width);
    out.I32(fields.height);
    out.U16(1);
    out.U16(8);
    out.U32(0);
    out.U32(fields.sizeImage);
    // These four fields get distinct values so the header test sees each one copied unchanged to
    // its own offset.
    out.U32(3780);
    out.U32(3781);
    out.U32(256);
    out.U32(7);
    for (int i = 0; i < 10; ++i)
        out.U8(static_cast<std::uint8_t>(0xE0 + i));  // dropped by the conversion
    // The palette is written byte for byte: red, green, blue and alpha for each of 256 entries.
    out.Append(fields.palette);
    out.Append(fields.pixels);
    return entry;
}

// Values start at first and wrap modulo 256, so with the default first the bytes run 1 to 255,
// then 0, 1, and so on.
Bytes Sequence(std::size_t count, std::uint8_t first = 1)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// Row r of the converted pixels; rows are unpadded, so row 1 of a 4-wide picture starts at 1082.
ByteSpan Row(const Bytes& bmp, std::size_t width, std::size_t row)
{
    return ByteSpan(bmp).subspan(1078 + row * width, width);
}

TEST(TextureBmpTest, AFourByThreeEntryBecomesA1090ByteFileWithItsOuterRowsExchanged)
{
    EntryFields fields;
    fields.pixels = Sequence(12);
    const Bytes entry = MakeEntry(fields);
    // 54 + 10 + 1024 + 12 pixel bytes = 1100.
    ASSERT_EQ(entry.size(), 1100u);
    const Bytes bmp = ConvertTextureEntry(entry);

    // The ten extra bytes are dropped: 1100 - 10 = 1090.
    ASSERT_EQ(bmp.size(), 1090u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(LoadU32(bmp, 2), 0xA1B2C3D4u);  // bfSize is not recomputed
    // Both reserved fields come out as zero, whatever the entry held.
    EXPECT_EQ(LoadU16(bmp, 6), 0);
    EXPECT_EQ(LoadU16(bmp, 8), 0);
    EXPECT_EQ(LoadU32(bmp, 10), 1078u);
    EXPECT_EQ(LoadU32(bmp, 14), 40u);
    EXPECT_EQ(LoadI32(bmp, 18), 4);
    EXPECT_EQ(LoadI32(bmp, 22), 3);
    EXPECT_EQ(LoadU16(bmp, 26), 1);
    EXPECT_EQ(LoadU16(bmp, 28), 8);
    EXPECT_EQ(LoadU32(bmp, 30), 0u);
    // sizeImage becomes the 12 pixel bytes actually present.
    EXPECT_EQ(LoadU32(bmp, 34), 12u);
    EXPECT_EQ(LoadU32(bmp, 38), 3780u);
    EXPECT_EQ(LoadU32(bmp, 42), 3781u);
    EXPECT_EQ(LoadU32(bmp, 46), 256u);
    EXPECT_EQ(LoadU32(bmp, 50), 7u);
    // With three rows, rows 0 and 2 trade places and row 1 stays.
    EXPECT_EQ(Bytes(Row(bmp, 4, 0).begin(), Row(bmp, 4, 0).end()), (Bytes{9, 10, 11, 12}));
    EXPECT_EQ(Bytes(Row(bmp, 4, 1).begin(), Row(bmp, 4, 1).end()), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(Bytes(Row(bmp, 4, 2).begin(), Row(bmp, 4, 2).end()), (Bytes{1, 2, 3, 4}));
}

TEST(TextureBmpTest, PaletteColoursAreSwappedAndScaledByAlphaBelow128)
{
    struct Case {
        std::array<std::uint8_t, 4> entry;  // red, green, blue, alpha
        std::array<std::uint8_t, 4> file;   // blue, green, red, 0
    };
    // Below alpha 128 each channel becomes (c * alpha + 64) / 128 with integer division. For the
    // first case, red 200 gives 20064 / 128 = 156, green 100 gives 78 and blue 51 gives 40. At 128
    // and above the channels pass through unchanged and only their order flips.
    const Case cases[] = {
        {{200, 100, 51, 100}, {40, 78, 156, 0}}, {{192, 64, 1, 1}, {0, 1, 2, 0}},  // halves round upwards
        {{255, 255, 255, 0}, {0, 0, 0, 0}},      {{255, 255, 255, 127}, {253, 253, 253, 0}},
        {{10, 20, 30, 128}, {30, 20, 10, 0}},    {{10, 20, 30, 255}, {30, 20, 10, 0}},
        {{255, 0, 128, 64}, {64, 0, 128, 0}},  // (128*64+64)/128 = 64, (255*64+64)/128 = 128
    };
    // Entries 0..7 of a block keep their places, so case k sits at index k.
    EntryFields fields;
    // Zero width and height leave no pixel rows, so the entry is just its 1088-byte header block.
    fields.width = 0;
    fields.height = 0;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        std::copy(cases[k].entry.begin(), cases[k].entry.end(), fields.palette.begin() + 4 * k);
    const Bytes bmp = ConvertTextureEntry(MakeEntry(fields));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const ByteSpan colour = ByteSpan(bmp).subspan(54 + 4 * k, 4);
        EXPECT_EQ(std::vector<std::uint8_t>(colour.begin(), colour.end()),
                  std::vector<std::uint8_t>(cases[k].file.begin(), cases[k].file.end()))
            << "case " << k;
    }
}

TEST(TextureBmpTest, EntriesEightToFifteenOfEachBlockTradePlacesWithSixteenToTwentyThree)
{
    // Entry i holds red = i and alpha 128, so the file's entry j shows in its
    // red byte (its third) which entry it came from.
    EntryFields fields;
    fields.width = 0;
    fields.height = 0;
    for (int i = 0; i < 256; ++i) {
        fields.palette[4 * i] = static_cast<std::uint8_t>(i);
        fields.palette[4 * i + 3] = 128;
    }
    const Bytes bmp = ConvertTextureEntry(MakeEntry(fields));
    auto sourceOf = [&](int fileIndex) { return bmp[54 + 4 * fileIndex + 2]; };
    // For example, 232 is entry 8 of the block starting at 224, so it trades places with 240.
    const std::pair<int, int> exchanged[] = {{8, 16}, {15, 23}, {40, 48}, {239, 247}, {232, 240}};
    for (const auto& [a, b] : exchanged) {
        EXPECT_EQ(sourceOf(a), b);
        EXPECT_EQ(sourceOf(b), a);
    }
    // In every block of 32, entries 0 to 7 and 24 to 31 stay where they are, while 8 to 15 trade
    // places one for one with 16 to 23.
    for (int block = 0; block < 256; block += 32) {
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(sourceOf(block + j), block + j);
            EXPECT_EQ(sourceOf(block + 24 + j), block + 24 + j);
            EXPECT_EQ(sourceOf(block + 8 + j), block + 16 + j);
        }
    }
}

TEST(TextureBmpTest, OnlyTheLow16BitsOfOffBitsLoseTen)
{
    // Only the low 16 bits drop by ten, and they wrap without borrowing from the high half. 0x0005
    // gives 0xFFFB with 0x0001 kept above it, 0x000A gives 0x0000, and 0 gives 0xFFF6.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {1088, 1078}, {0x00010005, 0x0001FFFB}, {0xFFFF000A, 0xFFFF0000}, {0, 0xFFF6}};
    for (const auto& [entryValue, fileValue] : cases) {
        EntryFields fields;
        fields.offBits = entryValue;
        fields.pixels = Sequence(12);
        EXPECT_EQ(LoadU32(ConvertTextureEntry(MakeEntry(fields)), 10), fileValue) << entryValue;
    }
}

TEST(TextureBmpTest, RowReversalFollowsTheLow16BitsOfWidthAndHeight)
{
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::size_t pixelBytes;
        std::uint32_t rowBytes;  // w as the reversal sees it
        std::uint32_t rows;      // h as the reversal sees it
    };
    const Case cases[] = {
        {4, 0, 12, 4, 0},              // no rows: nothing moves
        {4, 1, 12, 4, 1},              // one row: nothing moves
        {3, 5, 17, 3, 5},              // odd height: the middle row stays, bytes after the rows stay
        {700, 4, 2800, 700, 4},        // rows longer than 641 bytes
        {0x10004, 0x20003, 12, 4, 3},  // only the low 16 bits count
        {5, -65534, 10, 5, 2},         // -65534 is 0xFFFF0002
        {0, 9, 5, 0, 9},               // empty rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EntryFields fields;
        fields.width = c.width;
        fields.height = c.height;
        fields.pixels = Sequence(c.pixelBytes);
        const Bytes bmp = ConvertTextureEntry(MakeEntry(fields));
        ASSERT_EQ(bmp.size(), 1078 + c.pixelBytes);
        // The expected bytes come from exchanging row r with row rows - 1 - r over the first half
        // of the rows. For 3 x 5 with 17 bytes, rows 0 and 4 and rows 1 and 3 trade places, while
        // row 2 and the last two bytes stay.
        Bytes expected = fields.pixels;
        for (std::uint32_t r = 0; r < c.rows / 2; ++r) {
            std::swap_ranges(expected.begin() + r * c.rowBytes, expected.begin() + (r + 1) * c.rowBytes,
                             expected.begin() + (c.rows - 1 - r) * c.rowBytes);
        }
        EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.end()), expected);
        // sizeImage is the count of pixel bytes present, not w * h.
        EXPECT_EQ(LoadU32(bmp, 34), c.pixelBytes);
    }
}

TEST(TextureBmpTest, EntriesTooShortForTheHeaderBlockOrTheRowsRaiseTheReadError)
{
    const Bytes full = [] {
        EntryFields fields;
        fields.pixels = Sequence(12);
        return MakeEntry(fields);
    }();
    struct Cut {
        std::size_t size;
        std::string_view reason;
    };
    // Up to 64 bytes (the 54-byte header plus the 10 extra bytes) there is no header block. From
    // 65 to 1087 bytes the palette is incomplete, which gives a different reason.
    const Cut cuts[] = {
        {0, texture_reason::kNoHeaderBlock},       {1, texture_reason::kNoHeaderBlock},
        {63, texture_reason::kNoHeaderBlock},      {64, texture_reason::kNoHeaderBlock},
        {65, texture_reason::kShortHeaderBlock},   {1000, texture_reason::kShortHeaderBlock},
        {1087, texture_reason::kShortHeaderBlock},
    };
    for (const Cut& cut : cuts) {
        const auto convert = [&] { ConvertTextureEntry(ByteSpan(full).first(cut.size)); };
        EXPECT_EQ(ErrorText(convert), kReadError) << cut.size;
        EXPECT_EQ(ErrorReason(convert), cut.reason) << cut.size;
    }
    // 1088 bytes: a header block and no pixels is fine while h < 2.
    EntryFields empty;
    empty.height = 1;
    // With h below 2 no rows trade places, so no pixel bytes are needed even for a width of 60000.
    empty.width = 60000;
    EXPECT_EQ(ConvertTextureEntry(MakeEntry(empty)).size(), 1078u);

    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::size_t pixelBytes;
    };
    // Each case has fewer pixel bytes than w * h, with w and h taken from their low 16 bits. For
    // example, 642 x 2 needs 1284 bytes, and -1 gives 65535 on each side, which needs 4294836225
    // bytes, a product that only fits in 32 bits unsigned.
    const Case shortRows[] = {
        {4, 3, 11},     {4, 2, 7}, {642, 2, 1283}, {65535, 65535, 100},  // h * w needs 32 bits
        {-1, -1, 4096},
    };
    for (const Case& c : shortRows) {
        EntryFields fields;
        fields.width = c.width;
        fields.height = c.height;
        fields.pixels = Sequence(c.pixelBytes);
        const auto convert = [&] { ConvertTextureEntry(MakeEntry(fields)); };
        EXPECT_EQ(ErrorText(convert), kReadError) << c.width << " x " << c.height;
        EXPECT_EQ(ErrorReason(convert), texture_reason::kRowsPastEnd) << c.width << " x " << c.height;
    }
}

// Puts the standard 1100-byte entry at offset 37 of a data file, with 0xAA bytes before it and
// five after. DataSize is 37 + 1100 + 5 = 1142, and reads must honour the entry's own offset and
// size.
struct DataFileFixture {
    TempFolder folder;
    std::filesystem::path dataPath = folder / "TH2Data.001";
    Bytes entry = [] {
        EntryFields fields;
        fields.pixels = Sequence(12);
        return MakeEntry(fields);
    }();
    std::int32_t entryOffset = 37;

    DataFileFixture()
    {
        // Other bytes before and after the entry.
        Bytes data(static_cast<std::size_t>(DataSize()), 0xAA);
        std::copy(entry.begin(), entry.end(), data.begin() + entryOffset);
        WriteFile(dataPath, data);
    }
    std::int32_t DataSize() const { return entryOffset + static_cast<std::int32_t>(entry.size()) + 5; }
};

TEST(WriteTextureBmpTest, WritesTheConvertedEntryNamedAfterItAndReplacesAnOldFile)
{
    DataFileFixture fixture;
    InputFile data(fixture.dataPath);
    const std::filesystem::path expectedPath = fixture.folder / "C00200120.BM2.bmp";
    // A 5000-byte file with the target name already exists; since the result must equal the 1090
    // converted bytes, it must be replaced whole, leaving no old bytes past the end.
    WriteFile(expectedPath, Bytes(5000, 1));

    const PackEntry entry{"C00200120.BM2", fixture.entryOffset, static_cast<std::int32_t>(fixture.entry.size())};
    // The output is named after the entry plus .bmp, placed in the given folder, and its path is
    // returned.
    EXPECT_EQ(WriteTextureBmp(data, entry, fixture.folder.Path()), expectedPath);
    EXPECT_EQ(ReadWholeFile(expectedPath), ConvertTextureEntry(fixture.entry));
    // ReadTextureBmp gives the same bytes without writing a file.
    EXPECT_EQ(ReadTextureBmp(data, entry), ConvertTextureEntry(fixture.entry));
}

TEST(WriteTextureBmpTest, AReadPastTheConvertedFileRaisesTheReadError)
{
    DataFileFixture fixture;
    InputFile data(fixture.dataPath);
    TextureBmpSource source(data, PackEntry{"A", fixture.entryOffset, static_cast<std::int32_t>(fixture.entry.size())});
    Bytes two(2);
    // A read must fit entirely inside the converted file. Two bytes at Size() - 1 cross the end by
    // one, and at UINT64_MAX the sum of offset and length overflows yet must still raise
    // kReadPastFile.
    for (const std::uint64_t offset : {source.Size() - 1, source.Size() + 1, std::uint64_t{UINT64_MAX}}) {
        SCOPED_TRACE(offset);
        const auto read = [&] { source.ReadAt(offset, two); };
        EXPECT_EQ(ErrorText(read), kReadError);
        EXPECT_EQ(ErrorReason(read), texture_reason::kReadPastFile);
    }
    // Two bytes ending exactly at the end are allowed.
    EXPECT_NO_THROW(source.ReadAt(source.Size() - 2, two));
}

TEST(WriteTextureBmpTest, EntriesOutsideTheDataFileRaiseTheReadErrorAndWriteNothing)
{
    DataFileFixture fixture;
    InputFile data(fixture.dataPath);
    const auto entrySize = static_cast<std::int32_t>(fixture.entry.size());
    struct Case {
        const char* what;
        std::int32_t offset;
        std::int32_t size;
        std::string_view reason;
    };
    // One byte past the end means offset 1142 - 1100 + 1 = 43, so the entry would end at 1143. A
    // negative offset or size gets its own reason. An empty or 64-byte entry inside the file fails
    // later, in the conversion, with the conversion's reason.
    const Case cases[] = {
        {"one byte past the end", fixture.DataSize() - entrySize + 1, entrySize, texture_reason::kPastDataFile},
        {"offset past the end", fixture.DataSize() + 1, 1100, texture_reason::kPastDataFile},
        {"huge size", 0, 2147483647, texture_reason::kPastDataFile},
        {"negative offset", -1, entrySize, texture_reason::kNegativeOffsetOrSize},
        {"most negative offset", -2147483647 - 1, entrySize, texture_reason::kNegativeOffsetOrSize},
        {"negative size", fixture.entryOffset, -1, texture_reason::kNegativeOffsetOrSize},
        {"empty entry", fixture.entryOffset, 0, texture_reason::kNoHeaderBlock},
        {"64 bytes", fixture.entryOffset, 64, texture_reason::kNoHeaderBlock},
        {"1087 bytes", fixture.entryOffset, 1087, texture_reason::kShortHeaderBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackEntry entry{"C00210020.BM2", c.offset, c.size};
        const auto write = [&] { WriteTextureBmp(data, entry, fixture.folder.Path()); };
        EXPECT_EQ(ErrorText(write), kReadError);
        EXPECT_EQ(ErrorReason(write), c.reason);
        // No output file appears on any failure.
        EXPECT_FALSE(std::filesystem::exists(fixture.folder / "C00210020.BM2.bmp"));
    }
    // The entry exactly up to the end of the file is fine.
    const PackEntry last{"C00210020.BM2", fixture.DataSize() - 5 - entrySize, entrySize + 5};
    EXPECT_NO_THROW(WriteTextureBmp(data, last, fixture.folder.Path()));
}

TEST(WriteTextureBmpTest, ANameThatWouldLeaveTheFolderOrAMissingFolderCannotBeCreated)
{
    DataFileFixture fixture;
    InputFile data(fixture.dataPath);
    const auto size = static_cast<std::int32_t>(fixture.entry.size());
    // A parent step, a slash, a backslash or a drive prefix each make the name unusable. The
    // message names the path the file would have had in the folder.
    for (const std::string name : {"../C00200120.BM2", "sub/x", "a\\b", "C:x"}) {
        const PackEntry entry{name, fixture.entryOffset, size};
        const std::string text = ErrorText([&] { WriteTextureBmp(data, entry, fixture.folder.Path()); });
        EXPECT_EQ(text, "ﾌｧｲﾙ " + PathText(fixture.folder.Path() / (name + ".bmp")) + " を作成できません");
        // The check alone, as a run makes it before writing anything.
        EXPECT_EQ(ErrorText([&] { CheckTextureFileName(fixture.folder.Path(), name); }), text) << name;
    }
    EXPECT_NO_THROW(CheckTextureFileName(fixture.folder.Path(), "C00200120.BM2"));
    const PackEntry entry{"C00200120.BM2", fixture.entryOffset, size};
    // A folder that does not exist gives the same message, naming the file inside it.
    const auto missing = fixture.folder / "missing";
    EXPECT_EQ(ErrorText([&] { WriteTextureBmp(data, entry, missing); }),
              "ﾌｧｲﾙ " + PathText(missing / "C00200120.BM2.bmp") + " を作成できません");
}

}  // namespace
}  // namespace pomvella
