#pragma once

#include <filesystem>
#include <optional>

#include "editor/RowSource.h"

namespace pomvella {

// The decoder of picture files: the file read as the build reads it
// (ReadPictureFile) and composed onto the source's background, so that the
// preview is the build's output. Relative names are relative to folder, the
// table's folder.
class PictureFileDecoder : public SourceDecoder {
public:
    explicit PictureFileDecoder(std::filesystem::path folder) : folder_(std::move(folder)) { }

    // Nothing for a source of another kind; the picture file's errors, naming
    // it, for one that cannot be read or decoded.
    std::optional<Picture> Decode(const RowSource& source) override;

private:
    std::filesystem::path folder_;
};

}  // namespace pomvella
