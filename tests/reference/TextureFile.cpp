#include "tests/reference/TextureFile.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "archive/TextureBmp.h"
#include "base/AtomicFile.h"
#include "base/InputFile.h"

namespace pomvella {
namespace {

// A folder of this process's own for the entries converted from memory,
// removed at exit.
class EntryFolder {
public:
    EntryFolder()
    {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("pomvella-entries-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~EntryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    EntryFolder(const EntryFolder&) = delete;
    EntryFolder& operator=(const EntryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

Bytes ConvertTextureEntry(ByteSpan entry)
{
    // The product reads an entry only from its data file: the entry becomes
    // a data file of its own.
    static const EntryFolder folder;
    const std::filesystem::path path = folder.Path() / "entry.001";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
    }
    InputFile data(path);
    TextureBmpSource source(data, PackEntry{"", 0, static_cast<std::int32_t>(entry.size())});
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
