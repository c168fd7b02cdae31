#pragma once

#include <optional>
#include <string>
#include <vector>

#include "character/CharacterTable.h"
#include "imaging/Picture.h"

namespace pomvella {

// Where a row's picture comes from. An archive's texture entry is one kind;
// a picture file beside the table is its peer, decoded by a decoder of its
// own, with nothing else in the editor told apart by kind.
enum class SourceKind {
    ArchiveEntry,  // name: the entry's name in the archive's directory
    PictureFile,   // name: the row's file as the table writes it
};

struct RowSource {
    SourceKind kind = SourceKind::ArchiveEntry;
    std::string name;
    // What a picture file is composed onto: its row's background. The
    // composed picture is the source, so another background is another one.
    Rgb background = kBlack;
    friend bool operator==(const RowSource&, const RowSource&) = default;
};

RowSource SourceOf(const TableRow& row);
// The row takes source's kind and name (the other kind's is cleared); its
// background stays, as it is a value of the row.
void PutSource(TableRow& row, const RowSource& source);

// Turns the sources of one kind into pictures. Decoding may be slow: the
// windows call it off their thread, one decoder per thread.
class SourceDecoder {
public:
    virtual ~SourceDecoder() = default;
    // The source's picture as the build decodes it, as Bgr24; nothing when
    // the decoder does not hold the source (another kind, an entry the
    // archive lacks). A source that is there but cannot be decoded raises
    // the decoding's error.
    virtual std::optional<Picture> Decode(const RowSource& source) = 0;
};

// The decoders of every kind of source the editor has open, asked in turn:
// a row's picture comes from whichever holds its source.
class SourceDecoders : public SourceDecoder {
public:
    // decoder must outlive this list.
    void Add(SourceDecoder& decoder) { decoders_.push_back(&decoder); }
    std::optional<Picture> Decode(const RowSource& source) override;

private:
    std::vector<SourceDecoder*> decoders_;
};

}  // namespace pomvella
