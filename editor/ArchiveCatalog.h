#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/PackEntry.h"
#include "base/Error.h"
#include "character/CharacterTable.h"

namespace pomvella {

// The editor's list of an archive: every directory record, in file order.
// Opening reads the index only; the data file is opened by whoever decodes
// a record, and read a record at a time.
class ArchiveCatalog {
public:
    // Nothing when the index is not a pack archive. Raises "ﾌｧｲﾙ %s は開けません"
    // when the index cannot be opened and the read error when it is shorter
    // than its header. An index that ends before its count keeps the records
    // before the first missing one, and the read error as DirectoryError.
    static std::optional<ArchiveCatalog> Open(const std::filesystem::path& indexPath);

    const std::filesystem::path& IndexPath() const { return indexPath_; }
    const std::filesystem::path& DataPath() const { return dataPath_; }
    const std::vector<PackEntry>& Records() const { return records_; }
    const std::optional<Error>& DirectoryError() const { return directoryError_; }

    // The positions of the records whose names hold text, ASCII letters in
    // either case, in file order; every record for an empty text.
    std::vector<std::size_t> Filter(std::string_view text) const;

    // The record a run takes for an entry name: the last that carries it.
    std::optional<std::size_t> RecordFor(std::string_view entry) const;

    // For each record, whether a row of table is made from it.
    std::vector<bool> UsedBy(const CharacterTable& table) const;

private:
    ArchiveCatalog() = default;

    std::filesystem::path indexPath_;
    std::filesystem::path dataPath_;
    std::vector<PackEntry> records_;
    std::optional<Error> directoryError_;
};

}  // namespace pomvella
