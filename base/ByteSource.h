#pragma once

#include <cstdint>

#include "base/Bytes.h"
#include "base/InputFile.h"

namespace pomvella {

// Random access to bytes wherever they are kept: a reader takes only the parts
// it needs, so a file never has to be held whole.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() = 0;
    // Reads out.size() bytes from offset; the caller has checked the range.
    virtual void ReadAt(std::uint64_t offset, MutableByteSpan out) = 0;
};

// Bytes already in memory; they must outlive the source.
class SpanSource : public ByteSource {
public:
    explicit SpanSource(ByteSpan bytes) : bytes_(bytes) { }
    std::uint64_t Size() override { return bytes_.size(); }
    void ReadAt(std::uint64_t offset, MutableByteSpan out) override;

private:
    ByteSpan bytes_;
};

// size bytes of an open file from offset on; the file must outlive the source.
// The range is taken as given: whoever makes it checks it against the file.
class FileRangeSource : public ByteSource {
public:
    FileRangeSource(InputFile& file, std::uint64_t offset, std::uint64_t size)
        : file_(file), offset_(offset), size_(size)
    {
    }
    std::uint64_t Size() override { return size_; }
    void ReadAt(std::uint64_t offset, MutableByteSpan out) override;

private:
    InputFile& file_;
    std::uint64_t offset_;
    std::uint64_t size_;
};

}  // namespace pomvella
