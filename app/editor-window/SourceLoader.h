#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QThread>

#include "editor/ArchiveCatalog.h"
#include "editor/RowSource.h"
#include "imaging/Picture.h"

namespace pomvella {

// A decoded source, or the error that stopped its decoding.
struct LoadedSource {
    RowSource source;
    std::shared_ptr<const Picture> picture;  // null when the open sources lack it or it failed
    std::string error;                       // the failure's text, empty otherwise
};

// Decodes on a thread of its own, so that a slow file never blocks the
// window: the list's thumbnails and the rows' source pictures. Each answer
// arrives on receiver's thread, and none after the loader is destroyed.
class SourceLoader {
public:
    // catalog may be null (no archive open).
    SourceLoader(std::shared_ptr<const ArchiveCatalog> catalog, QObject* receiver);
    ~SourceLoader();
    SourceLoader(const SourceLoader&) = delete;
    SourceLoader& operator=(const SourceLoader&) = delete;

    // thumbnail is null for a record that is no texture.
    void RequestThumbnail(std::size_t record, int side, std::function<void(std::size_t, QImage)> done);
    // folder: the table's folder, which relative picture-file names start from.
    void RequestSource(const RowSource& source, const std::filesystem::path& folder,
                       std::function<void(LoadedSource)> done);

private:
    class Worker;
    QThread thread_;
    Worker* worker_;  // lives on thread_, deleted when it finishes
    QObject* receiver_;
};

}  // namespace pomvella
