#include "editor/RowSource.h"

namespace pomvella {

RowSource SourceOf(const TableRow& row) { return RowSource{SourceKind::ArchiveEntry, row.entry}; }

void PutSource(TableRow& row, const RowSource& source)
{
    switch (source.kind) {
    case SourceKind::ArchiveEntry:
        row.entry = source.name;
        break;
    }
}

std::optional<Picture> SourceDecoders::Decode(const RowSource& source)
{
    for (SourceDecoder* decoder : decoders_) {
        if (auto picture = decoder->Decode(source))
            return picture;
    }
    return std::nullopt;
}

}  // namespace pomvella
