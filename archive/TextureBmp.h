#pragma once

#include <filesystem>
#include <string_view>

#include "archive/PackEntry.h"
#include "base/ByteSource.h"
#include "base/Bytes.h"
#include "base/InputFile.h"

namespace pomvella {

// A BM2 texture entry (little-endian):
//   entry offset  size        content
//   0             54          BMP file header and info header, fields rewritten
//   54            10          further header bytes, dropped
//   64            1024        palette: 256 x (red, green, blue, alpha), block-interleaved
//   1088          size - 1088 pixel rows, one byte a pixel, top row first
// The BMP file made of it is 10 bytes shorter: the 54 header bytes, 256
// RGBQUADs (blue, green, red, 0) at 1078 - 1024 = 54, and the rows from 1078
// on, bottom row first.
inline constexpr std::size_t kTextureEntryMinimumSize = 1088;

// The check that refused an entry: the Reason() of the read error it raises,
// so a test or a developer can tell which one failed while the user sees the
// same message for all of them.
namespace texture_reason {
inline constexpr std::string_view kNegativeOffsetOrSize = "entry offset or size below 0";
inline constexpr std::string_view kPastDataFile = "entry reaches past the end of the data file";
inline constexpr std::string_view kNoHeaderBlock = "entry of 64 bytes or fewer: no header past the dropped bytes";
inline constexpr std::string_view kShortHeaderBlock = "entry of 65 to 1087 bytes: header and palette cut short";
inline constexpr std::string_view kRowsPastEnd = "pixel rows reach past the end of the entry";
inline constexpr std::string_view kReadPastFile = "read past the end of the converted file";
}  // namespace texture_reason

// Reads the entry's bytes from the data file and converts them into the
// bytes of the 8-bit BMP file. The entry's offset and size are checked against
// the data file before anything is allocated: a negative offset or size, or an
// entry that reaches past the end of the file, raises the read error. Entries
// shorter than 1088 bytes and pixel data shorter than its rows (with two rows
// or more) raise the read error too.
Bytes ReadTextureBmp(InputFile& dataStream, const PackEntry& entry);

// The one conversion of an entry into its BMP file, read part by part: the
// 1078-byte header block is made up front, a pixel byte is fetched from the
// entry only when asked for, so memory stays small whatever the entry's size.
// The constructors raise the read errors of the functions above; reads past
// the file raise the read error.
class TextureBmpSource : public ByteSource {
public:
    // Straight from the data file, which must outlive the source.
    TextureBmpSource(InputFile& dataStream, const PackEntry& entry);

    std::uint64_t Size() override { return fileSize_; }
    void ReadAt(std::uint64_t offset, MutableByteSpan out) override;
    // The whole BMP file.
    Bytes ReadAll();

private:
    void ReadHeaderBlock();
    void ReadEntry(std::uint64_t entryOffset, MutableByteSpan out);

    FileRangeSource entry_;  // the entry in the data file
    std::uint64_t entrySize_ = 0;
    std::uint64_t fileSize_ = 0;
    Bytes headerBlock_;
    std::uint32_t rowLength_ = 0;      // low 16 bits of biWidth
    std::uint64_t reversedBytes_ = 0;  // rows * rowLength when two rows or more exchange places
    // A window of the entry, so that short rows are not fetched one by one.
    Bytes window_;
    std::uint64_t windowStart_ = 0;
};

// textureFolder / (entry name + ".bmp"); a name with "/", "\\" or ":" would
// leave the folder and raises "ﾌｧｲﾙ %s を作成できません".
std::filesystem::path TextureFilePath(const std::filesystem::path& textureFolder, const std::string& entryName);

// The same check alone, for a run that refuses such an entry before it
// writes anything.
void CheckTextureFileName(const std::filesystem::path& textureFolder, const std::string& entryName);

}  // namespace pomvella
