#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "base/BmpLayout.h"
#include "base/Error.h"
#include "base/InputFile.h"
#include "character/BuildCharacterFiles.h"
#include "character/CharacterTable.h"
#include "character/NadHeader.h"
#include "fuzz/harness/Harness.h"
#include "imaging/BmpReader.h"
#include "tools/SampleArchive.h"

namespace pomvella::fuzz {
namespace {

// Small textures keep each run fast; the game's crop rectangles reach far
// past them, the small table's partly, and the conversion fills that with black.
sample::SampleArchive BaseArchive(std::uint8_t variant)
{
    sample::SampleArchiveOptions options;
    options.seed = 1 + variant % 4;
    options.recordCount = 8;
    options.textureWidth = 64;
    options.textureHeight = 48;
    switch (variant % 4) {
    case 1:
        options.decoys = true;
        options.nulGarbage = true;
        break;
    case 2:
        options.wanted = {"C00200120.BM2", "C00210020.BM2", "C00200120.BM2"};
        break;
    case 3:
        options.textureWidth = 13;  // rows that are not a multiple of 4
        options.textureHeight = 7;
        break;
    default:
        break;
    }
    return sample::MakeSampleArchive(options);
}

// The sample archive's files, made once per variant.
struct ArchiveFiles {
    Bytes index;
    Bytes data;
};

const ArchiveFiles& BaseFiles(std::uint8_t variant)
{
    static std::map<int, ArchiveFiles> cache;
    auto [entry, inserted] = cache.try_emplace(variant % 4);
    if (inserted) {
        const sample::SampleArchive archive = BaseArchive(variant);
        entry->second.index = archive.index;
        entry->second.data.assign(archive.padding, 0);
        entry->second.data.insert(entry->second.data.end(), archive.data.begin(), archive.data.end());
    }
    return entry->second;
}

// The game's three poses at an eighth of their sizes and its face at its own,
// keeping what sets them apart: crops inside the 64 x 48 textures or reaching
// past their right and bottom edges (black there), scaled pictures whose rows
// need padding, seeds in the corner and inside, and the face's fill reaching
// one column and row past its picture. The face stays 200 x 186, the only
// size a table may give the character file, scaled up from a crop of 50 x 47.
// A pose of the game's own size scales a 355 x 355 crop under coverage
// counters; these take a fraction of that, down the same paths.
const CharacterTable& SmallTable()
{
    static const CharacterTable table{
        "",
        {
            {"001.BMP", "C00210020.BM2", {0, 0, 44, 44}, 21, 20, {{0, 0}, {5, 13}, {3, 14}}, std::nullopt},
            {"002.BMP",
             "C00210071.BM2",
             {29, 8, 73, 52},
             21,
             20,
             {{0, 0}, {12, 13}, {6, 13}, {7, 12}, {11, 12}},
             std::nullopt},
            {"003.BMP", "C00210130.BM2", {5, 12, 49, 56}, 21, 20, {{0, 0}, {8, 12}}, std::nullopt},
            {"000.NAD",
             "C00200120.BM2",
             {7, 7, 57, 54},
             200,
             186,
             {{0, 0}, {138, 54}, {68, 84}, {121, 80}},
             Rect{199, 0, 201, 187}},
        }};
    return table;
}

// The table the harness builds is one a table file may give: printed and
// loaded, it is the same table. Checked once per process.
const CharacterTable& AcceptedSmallTable()
{
    static const bool accepted = [] {
        const std::filesystem::path file = ScratchFolder() / "small.toml";
        const std::string text = FormatCharacterTable(SmallTable());
        WriteInputFile(file, ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return LoadCharacterTable(file) == SmallTable();
    }();
    POMVELLA_FUZZ_CHECK(accepted);
    return SmallTable();
}

void ResetFolder(const std::filesystem::path& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

// The size of an entry's output when it is complete: a 24-bit BMP file, or
// the NAD header, the 8-bit picture's info header, colour table and rows, and
// the trailer.
std::uintmax_t OutputSize(const TableRow& row)
{
    const auto width = static_cast<std::uint64_t>(row.width);
    const auto height = static_cast<std::uint64_t>(row.height);
    if (row.IsNadPicture())
        return kNadHeaderSize + bmp::kInfoHeaderSize + nad_layout::kColourTableSize +
               bmp::StoredRowBytes(width, 8) * height + kNadTrailerSize;
    return bmp::kHeadersSize + bmp::StoredRowBytes(width, 24) * height;
}

// What may stand in the character folder: complete outputs only, whatever
// happened (an error leaves the files written before it, each whole).
void CheckOutputs(const CharacterTable& table, const std::filesystem::path& outputDir,
                  const std::filesystem::path& textureFolder)
{
    for (const auto& entry : std::filesystem::directory_iterator(outputDir)) {
        const std::string name = entry.path().filename().string();
        const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                      [&name](const TableRow& one) { return one.output == name; });
        POMVELLA_FUZZ_CHECK(row != table.rows.end());
        POMVELLA_FUZZ_CHECK(entry.file_size() == OutputSize(*row));
        if (!row->IsNadPicture()) {
            const Picture picture = LoadBmpFile(entry.path());
            POMVELLA_FUZZ_CHECK(picture.Width() == row->width && picture.Height() == row->height);
        }
    }
    // No temporary file of an atomic write outlives it.
    for (const auto& entry : std::filesystem::directory_iterator(textureFolder))
        POMVELLA_FUZZ_CHECK(entry.path().filename().string().front() != '.');
}

void RunBuild(ByteSpan input, const CharacterTable& table)
{
    if (input.size() < 2)
        return;
    const ArchiveFiles& base = BaseFiles(input[0]);
    Bytes index = base.index;
    Bytes data = base.data;
    // Byte 1 cuts the data file (0: whole). Then patches of 4 bytes: a 24-bit
    // offset whose top bit picks the index (1) or the data file (0), and the
    // byte to put there.
    if (input[1] != 0)
        data.resize(data.size() * input[1] / 256);
    for (std::size_t at = 2; at + 4 <= input.size(); at += 4) {
        const std::uint32_t offset = input[at] | (input[at + 1] << 8) | ((input[at + 2] & 0x7Fu) << 16);
        Bytes& file = (input[at + 2] & 0x80) ? index : data;
        if (!file.empty())
            file[offset % file.size()] = input[at + 3];
    }

    const std::filesystem::path& scratch = ScratchFolder();
    CharacterJob job;
    job.indexPath = scratch / "TH2Data.000";
    job.dataPath = scratch / "TH2Data.001";
    job.outputDir = scratch / "B";
    job.textureFolder = scratch / "textures";
    job.table = table;
    WriteInputFile(job.indexPath, index);
    WriteInputFile(job.dataPath, data);
    ResetFolder(job.outputDir);
    ResetFolder(job.textureFolder);

    const bool magic = index.size() >= 4 && index[0] == 'P' && index[1] == 'A' && index[2] == 'C' && index[3] == 'K';
    try {
        const int result = BuildCharacterFiles(job);
        POMVELLA_FUZZ_CHECK(result == (magic ? kBuildDone : kBuildNotPackArchive));
        if (result == kBuildNotPackArchive)
            POMVELLA_FUZZ_CHECK(std::filesystem::is_empty(job.outputDir));
    } catch (const Error&) {
    }
    CheckOutputs(table, job.outputDir, job.textureFolder);
}

}  // namespace

void FuzzBuild(ByteSpan input) { RunBuild(input, AcceptedSmallTable()); }

void FuzzBuildAtGameSizes(ByteSpan input)
{
    // The game's outputs, whatever the table says: 160 x 160 poses of 76,854
    // bytes and a NAD file of 38,499.
    for (const TableRow& row : BuiltInCharacterTable().rows) {
        POMVELLA_FUZZ_CHECK(OutputSize(row) == (row.IsNadPicture() ? 38499u : 76854u));
        POMVELLA_FUZZ_CHECK(row.IsNadPicture() || (row.width == 160 && row.height == 160));
    }
    RunBuild(input, BuiltInCharacterTable());
}

}  // namespace pomvella::fuzz
