/*
 * A byte buffer that grows only through Reserve, which turns every allocation failure into the
 * out-of-memory Error.
 */
#include "base/MemoryStream.h"

#include <algorithm>
#include <new>

namespace pomvella {

MutableByteSpan MemoryStream::Reserve(std::size_t count)
{
    // This check keeps position_ + count from wrapping past SIZE_MAX into a small end.
    if (position_ > SIZE_MAX - count)
        throw OutOfMemoryError();
    const std::size_t end = position_ + count;
    try {
        // resize fills new bytes with zeros: with 4 bytes held, Seek(10) and a 2-byte write leave
        // 12 bytes, with bytes 4 through 9 zero.
        if (end > bytes_.size())
            bytes_.resize(end);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    } catch (const std::length_error&) {
        throw OutOfMemoryError();
    }
    return MutableByteSpan(bytes_).subspan(position_, count);
}

void MemoryStream::Write(ByteSpan bytes)
{
    // An empty write returns before Reserve, so it never grows the buffer.
    if (bytes.empty())
        return;
    std::copy(bytes.begin(), bytes.end(), Reserve(bytes.size()).begin());
    position_ += bytes.size();
}

void MemoryStream::Read(MutableByteSpan out)
{
    if (position_ > bytes_.size() || bytes_.size() - position_ < out.size())
        throw ReadError();
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), out.size(), out.begin());
    position_ += out.size();
}

void MemoryStream::CopyFrom(InputFile& file, std::size_t count)
{
    // Checked before growing, so a size taken from a file never allocates more
    // than that file holds.
    const std::uint64_t fileSize = file.Size();
    if (file.Position() > fileSize || fileSize - file.Position() < count)
        throw ReadError();
    file.Read(Reserve(count));
    // The position moves only once the read has returned.
    position_ += count;
}

}  // namespace pomvella
