#pragma once

#include <filesystem>
#include <optional>

#include "editor/ArchiveCatalog.h"
#include "editor/RowSource.h"
#include "imaging/BmpReader.h"

namespace pomvella {

// The decoder of archive entries: the record a run takes for the name (the
// last that carries it), converted and decoded exactly as the run does.
// Holds its own handle of the data file, opened on first use, so each
// thread that decodes makes a decoder of its own.
class ArchiveEntryDecoder : public SourceDecoder {
public:
    // The catalog must outlive the decoder.
    explicit ArchiveEntryDecoder(const ArchiveCatalog& catalog);
    ~ArchiveEntryDecoder() override;

    // Raises "ﾌｧｲﾙ %s は開けません" when the data file cannot be opened, and
    // the texture's read and bitmap errors.
    std::optional<Picture> Decode(const RowSource& source) override;

private:
    const ArchiveCatalog& catalog_;
    std::optional<InputFile> data_;
};

// What a record is, read from its header block only: its picture's shape
// when it converts to a texture the reader takes, else nothing. Never
// raises: a record that cannot be read is no texture.
std::optional<BmpShape> InspectRecord(InputFile& data, const PackEntry& record);

// The record's texture scaled to fit side x side, keeping its shape (each
// side at least 1 pixel): the list's thumbnail. Nothing for a record that is
// no texture, or one of more than 64 Mi pixels. Never raises.
std::optional<Picture> MakeRecordThumbnail(InputFile& data, const PackEntry& record, int side);

}  // namespace pomvella
