/*
 * Reads a range from either source: a copy out of the span in memory, or a seek to the range's
 * start plus the offset and a read.
 */
#include "base/ByteSource.h"

#include <algorithm>

namespace pomvella {

void SpanSource::ReadAt(std::uint64_t offset, MutableByteSpan out)
{
    const ByteSpan part = bytes_.subspan(static_cast<std::size_t>(offset), out.size());
    std::copy(part.begin(), part.end(), out.begin());
}

void FileRangeSource::ReadAt(std::uint64_t offset, MutableByteSpan out)
{
    file_.Seek(offset_ + offset);
    file_.Read(out);
}

}  // namespace pomvella
