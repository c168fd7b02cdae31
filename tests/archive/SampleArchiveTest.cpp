/*
 * Checks the sample-archive generator. Its output must depend only on the seed, wanted names and
 * decoys must land where intended, and header and layout options must be applied. The optional
 * small textures and character pictures must also survive ConvertTextureEntry. EntriesOf passes
 * every generated record back through ParsePackEntry, so the tests read records the way the
 * archive reader does instead of trusting the generator's own fields. EntryBytes then finds each
 * entry's payload in the generated data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "archive/PackArchive.h"
#include "archive/TextureBmp.h"
#include "tests/reference/TextureFile.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella::sample {
namespace {

// Rebuilds each record's index bytes, the 24-byte name field followed by offset and size, and
// parses them as the reader would.
std::vector<PackEntry> EntriesOf(const SampleArchive& archive)
{
    std::vector<PackEntry> entries;
    for (const SampleRecord& record : archive.records) {
        Bytes bytes(record.nameField.begin(), record.nameField.end());
        ByteWriter out(bytes);
        out.I32(record.offset);
        out.I32(record.size);
        entries.push_back(ParsePackEntry(bytes));
    }
    return entries;
}

Bytes EntryBytes(const SampleArchive& archive, const PackEntry& entry)
{
    // Entry offsets count from the start of the written data file, which begins with padding bytes
    // not held in archive.data. The padding is therefore subtracted before indexing data.
    const auto begin = archive.data.begin() + static_cast<std::ptrdiff_t>(entry.offset - archive.padding);
    return Bytes(begin, begin + entry.size);
}

TEST(SampleArchiveTest, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers)
{
    SampleArchiveOptions options;
    options.seed = 11;
    options.decoys = true;
    const SampleArchive first = MakeSampleArchive(options);
    const SampleArchive second = MakeSampleArchive(options);
    EXPECT_EQ(first.index, second.index);
    EXPECT_EQ(first.data, second.data);
    options.seed = 12;
    // A different seed must change the data bytes, not just the index.
    EXPECT_NE(MakeSampleArchive(options).data, first.data);
}

TEST(SampleArchiveTest, WantedRecordsKeepTheirOrderAndDecoysNeverMatch)
{
    SampleArchiveOptions options;
    options.seed = 3;
    options.recordCount = 200;
    options.wanted = {"C00210071.BM2", "C00200120.BM2", "C00210071.BM2"};
    options.decoys = true;
    options.nulGarbage = true;
    const SampleArchive archive = MakeSampleArchive(options);
    ASSERT_EQ(archive.records.size(), 200u);
    // recordCount sets both the number of records and the header's count at byte 4.
    EXPECT_EQ(LoadU16(archive.index, 4), 200);

    std::vector<std::string> matched;
    std::vector<Bytes> duplicates;
    std::size_t nearMisses = 0;
    for (std::size_t i = 0; i < archive.records.size(); ++i) {
        const PackEntry entry = EntriesOf(archive)[i];
        // A record counts as wanted when it matches any name in kWantedNames; which records match
        // is then compared with options.wanted.
        const bool wanted = std::any_of(kWantedNames.begin(), kWantedNames.end(),
                                        [&](std::string_view name) { return NameMatches(entry.name, name); });
        if (wanted) {
            matched.push_back(entry.name);
            // NUL, then other bytes
            EXPECT_EQ(archive.records[i].nameField[entry.name.size()], 0);
            EXPECT_NE(archive.records[i].nameField[23], 0);
            if (entry.name == "C00210071.BM2")
                duplicates.push_back(EntryBytes(archive, entry));
        } else if (entry.name.size() >= 13 && (entry.name[0] == 'c' || entry.name.substr(0, 4) == "C002")) {
            ++nearMisses;
        }
    }
    // Wanted records appear in the order given by options.wanted, with the repeated name kept
    // twice.
    EXPECT_EQ(matched, options.wanted);
    ASSERT_EQ(duplicates.size(), 2u);
    // The two records with the repeated name point at different payloads, so they can be told
    // apart.
    EXPECT_NE(duplicates[0], duplicates[1]);
    EXPECT_EQ(nearMisses, 16u);
}

TEST(SampleArchiveTest, HeaderAndLayoutOptionsAreApplied)
{
    SampleArchiveOptions options;
    options.seed = 5;
    options.recordCount = 10;
    // headerCount overrides the count written into the header independently of recordCount, so
    // here the header claims two records more than exist.
    options.headerCount = 12;
    options.magic = {'p', 'a', 'c', 'k'};
    options.padding = 1u << 20;
    options.wanted = {};
    const SampleArchive archive = MakeSampleArchive(options);
    // The index is 8 header bytes plus 32 per record: 8 + 320 = 328.
    EXPECT_EQ(archive.index.size(), 8u + 32u * 10u);
    EXPECT_EQ(std::string(archive.index.begin(), archive.index.begin() + 4), "pack");
    EXPECT_EQ(LoadU16(archive.index, 4), 12);
    for (const PackEntry& entry : EntriesOf(archive))
        EXPECT_GE(entry.offset, 1 << 20);

    testing::TempFolder folder;
    WriteSampleArchive(archive, folder / "a.000", folder / "a.001");
    EXPECT_EQ(ReadWholeFile(folder / "a.000"), archive.index);
    // The written data file holds the padding bytes followed by data.
    EXPECT_EQ(std::filesystem::file_size(folder / "a.001"), options.padding + archive.data.size());

    // 65535 is the largest count the 16-bit header holds; one more throws std::logic_error instead
    // of wrapping to 0.
    options.recordCount = 65535;
    options.headerCount.reset();
    EXPECT_EQ(LoadU16(MakeSampleArchive(options).index, 4), 65535);
    options.recordCount = 65536;
    EXPECT_THROW(MakeSampleArchive(options), std::logic_error);
}

TEST(SampleArchiveTest, SmallTexturesTakeThePlaceOfTheRandomRecords)
{
    SampleArchiveOptions options;
    options.seed = 5;
    options.recordCount = 200;
    const SampleArchive plain = MakeSampleArchive(options);
    options.smallTextures = true;
    const SampleArchive textures = MakeSampleArchive(options);
    ASSERT_EQ(textures.records.size(), 200u);
    const std::vector<PackEntry> entries = EntriesOf(textures);
    int wanted = 0;
    for (const PackEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        // Every record, wanted or not, must convert without error; only the non-wanted ones are
        // checked in detail.
        const Bytes bmp = ConvertTextureEntry(EntryBytes(textures, entry));
        const bool isWanted = std::find(kWantedNames.begin(), kWantedNames.end(), entry.name) != kWantedNames.end();
        wanted += isWanted ? 1 : 0;
        if (isWanted)
            continue;
        ASSERT_GE(entry.name.size(), 4u);
        EXPECT_EQ(entry.name.substr(entry.name.size() - 4), ".BM2");
        const std::int32_t width = LoadI32(bmp, 18);
        EXPECT_EQ(LoadI32(bmp, 22), width);
        EXPECT_GE(width, 16);
        EXPECT_LE(width, 32);
        // Rows are stored unpadded, so only a width of a multiple of 4 makes a
        // BMP file a reader takes.
        EXPECT_EQ(width % 4, 0);
        // 1078 is 54 header bytes plus a 1024-byte palette, and each pixel is one byte: width 20
        // gives 1078 + 400 = 1478.
        EXPECT_EQ(bmp.size(), 1078u + static_cast<std::size_t>(width * width));
        // Something to see in a thumbnail: more than one colour.
        const std::set<std::uint8_t> indices(bmp.begin() + 1078, bmp.end());
        EXPECT_GT(indices.size(), 1u);
    }
    // The default wanted list places four matching records among the 200.
    EXPECT_EQ(wanted, 4);
    // Without the option, the records are random bytes too short for a texture.
    for (const PackEntry& entry : EntriesOf(plain)) {
        if (std::find(kWantedNames.begin(), kWantedNames.end(), entry.name) == kWantedNames.end()) {
            // 1088 is the size of a texture entry with no pixels at all, so every random record is
            // too short to convert.
            EXPECT_LT(entry.size, 1088) << entry.name;
        }
    }
}

TEST(SampleArchiveTest, TexturesConvertBackIntoTheirPictures)
{
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // Widths 416, 420 and 424 are multiples of 4, and height 387 is odd, so the middle row
        // stays in place when the rows are reversed.
        const SampleTexture texture = MakeCharacterPicture(seed, 412 + 4 * static_cast<int>(seed), 384 + 3);
        const Bytes bmp = ConvertTextureEntry(MakeTextureEntry(texture, seed));
        ASSERT_EQ(bmp.size(), 1078 + texture.pixels.size());
        const auto w = static_cast<std::size_t>(texture.width);
        const auto h = static_cast<std::size_t>(texture.height);
        // BMP rows run bottom-up.
        for (std::size_t y = 0; y < h; ++y) {
            // Picture row y must appear unchanged at file row h - 1 - y, which starts at 1078 + (h
            // - 1 - y) * w because rows are unpadded.
            ASSERT_TRUE(std::equal(texture.pixels.begin() + static_cast<std::ptrdiff_t>(y * w),
                                   texture.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * w),
                                   bmp.begin() + static_cast<std::ptrdiff_t>(1078 + (h - 1 - y) * w)))
                << "row " << y;
        }
        std::set<int> alphas;
        for (int i = 0; i < 256; ++i) {
            // The palette is stored as red, green, blue and alpha. Entries with alpha of 128 or
            // more pass through unscaled, so for these only the exchange of red and blue is
            // checked.
            const int alpha = texture.palette[4 * i + 3];
            alphas.insert(alpha);
            if (alpha >= 128) {
                EXPECT_EQ(bmp[54 + 4 * i], texture.palette[4 * i + 2]);
                EXPECT_EQ(bmp[54 + 4 * i + 2], texture.palette[4 * i]);
            }
        }
        // The generator must include 0, 1, 127, 128 and 255, the alphas at the edges of the
        // scaling rule.
        for (int alpha : {0, 1, 127, 128, 255})
            EXPECT_TRUE(alphas.count(alpha)) << alpha;
        // Black background, several colours in the figure.
        EXPECT_EQ(texture.pixels.front(), 0);
        EXPECT_GE(std::set<int>(texture.pixels.begin(), texture.pixels.end()).size(), 8u);
    }
}

}  // namespace
}  // namespace pomvella::sample
