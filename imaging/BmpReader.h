#pragma once

#include <cstdint>
#include <filesystem>

#include "base/ByteSource.h"
#include "base/Bytes.h"
#include "base/InputFile.h"
#include "imaging/Picture.h"

namespace pomvella {

// Reads an uncompressed BMP file: 8 bits per pixel with a colour table, or 24
// bits per pixel; rows bottom-up (positive height) or top-down (negative
// height), each padded to 4 bytes, the first row at bfOffBits; an info header
// of at least 40 bytes. An 8-bit picture comes back as Indexed8 with a palette
// of 256 entries: the file's biClrUsed colours (0 meaning 256), then black, so
// that indices past the file's table read as black.
//
// Raises "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です" for anything else (no "BM", compression, other
// bit counts or planes, headers or colour table cut short, impossible sizes)
// and "ｽﾄﾘｰﾑからの読み込みｴﾗｰ" when the pixel data ends before the last row.
Picture DecodeBmp(ByteSpan file);

// A BMP file on disk, read part by part. Its size is taken when it is opened:
// the checks and the reads agree on it, and a file cut meanwhile gives the
// read error.
class BmpFileSource : public ByteSource {
public:
    explicit BmpFileSource(const std::filesystem::path& path);
    std::uint64_t Size() override { return size_; }
    void ReadAt(std::uint64_t offset, MutableByteSpan out) override;

private:
    InputFile file_;
    std::uint64_t size_;
};

// The reader takes only the headers, the colour table and the rows of a
// source. What the headers say about a file that passed every check the reader makes
// before reading a row.
struct BmpShape {
    int width = 0;
    int height = 0;    // rows, whichever way they are stored
    int bitCount = 0;  // 8 or 24
};

// All the checks and errors of DecodeBmp that need no pixel row, in the same
// order: a file that passes decodes (memory permitting).
BmpShape InspectBmp(ByteSource& source);
Picture DecodeBmp(ByteSource& source);

// Raises "ﾌｧｲﾙ %s は開けません" when the file cannot be opened. Reads only the
// parts of the file that the picture needs.
Picture LoadBmpFile(const std::filesystem::path& path);

}  // namespace pomvella
