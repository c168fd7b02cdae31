#include "character/NadFile.h"

#include <utility>

#include "base/AtomicFile.h"
#include "base/BmpLayout.h"
#include "base/MemoryStream.h"
#include "imaging/BmpWriter.h"
#include "quantize/ReduceColors.h"

namespace pomvella {
namespace {

// The embedded picture's 14-byte BMP file header lands on header bytes 209 to
// 222, which are zero in the template; writing the header again afterwards
// puts those zeros back.
constexpr std::size_t kEmbeddedBmpOffset = kNadHeaderSize - bmp::kFileHeaderSize;

}  // namespace

Picture ReduceNadPicture(const Picture& picture) { return std::move(*ReduceColors(picture, 256)); }

Bytes EncodeNadFile(const Picture& picture, const NadHeaderBytes& header, const NadTrailerBytes& trailer)
{
    const Bytes bmp = EncodeBmp8(ReduceNadPicture(picture));

    MemoryStream stream;
    stream.Write(header);
    stream.Seek(kEmbeddedBmpOffset);
    stream.Write(bmp);
    stream.Write(trailer);
    stream.Seek(0);
    stream.Write(header);
    return stream.TakeData();
}

void WriteNadFile(const Picture& picture, const NadHeaderBytes& header, const NadTrailerBytes& trailer,
                  const std::filesystem::path& path)
{
    ReplaceFileAtomically(path, EncodeNadFile(picture, header, trailer));
}

}  // namespace pomvella
