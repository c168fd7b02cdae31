#include "tests/reference/TextureFile.h"

#include "archive/TextureBmp.h"
#include "base/AtomicFile.h"
#include "base/ByteSource.h"

namespace pomvella {

Bytes ConvertTextureEntry(ByteSpan entry)
{
    SpanSource bytes(entry);
    TextureBmpSource source(bytes);
    return source.ReadAll();
}

std::filesystem::path WriteTextureBmp(InputFile& dataStream, const PackEntry& entry,
                                      const std::filesystem::path& textureFolder)
{
    const std::filesystem::path path = TextureFilePath(textureFolder, entry.name);
    const Bytes bmp = ReadTextureBmp(dataStream, entry);
    ReplaceFileAtomically(path, bmp);
    return path;
}

}  // namespace pomvella
