/*
 * Reads a pack archive's index into the list of directory records the editor shows, and answers
 * three questions about it: which records a search text matches, which record a run takes for an
 * entry name, and which records a table's rows use. Open is the only way to make a catalog. The
 * other methods work on records_ as Open left it, so a catalog of a cut-short index answers only
 * for the records it managed to read.
 */
#include "editor/ArchiveCatalog.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "archive/DataPath.h"
#include "archive/PackArchive.h"
#include "base/InputFile.h"

namespace pomvella {
namespace {

char FoldAscii(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// foldedText must already be upper-cased; only name's characters are folded during the comparison.
// An empty text is also accepted when name is empty, where search returns end.
bool HoldsIgnoringAsciiCase(std::string_view name, std::string_view foldedText)
{
    const auto found = std::search(name.begin(), name.end(), foldedText.begin(), foldedText.end(),
                                   [](char a, char b) { return FoldAscii(a) == b; });
    return found != name.end() || foldedText.empty();
}

}  // namespace

std::optional<ArchiveCatalog> ArchiveCatalog::Open(const std::filesystem::path& indexPath)
{
    InputFile index(indexPath);
    const std::optional<std::uint16_t> count = ReadPackHeader(index);
    if (!count)
        return std::nullopt;
    ArchiveCatalog catalog;
    catalog.indexPath_ = indexPath;
    catalog.dataPath_ = DataPathForIndex(indexPath);
    // The directory in one read where the file holds it all; an index cut
    // short is read record by record up to the fault, as a run reads it.
    const std::uint64_t wanted = kPackRecordSize * std::uint64_t{*count};
    catalog.records_.reserve(*count);
    // Example: a count of 10 needs kPackHeaderSize + 10 * kPackRecordSize bytes; one byte fewer
    // sends the read down the record-by-record path.
    if (index.Size() >= kPackHeaderSize + wanted) {
        index.Seek(kPackHeaderSize);
        const Bytes directory = index.Read(static_cast<std::size_t>(wanted));
        for (std::size_t i = 0; i < *count; ++i)
            catalog.records_.push_back(
                ParsePackEntry(ByteSpan(directory).subspan(i * kPackRecordSize, kPackRecordSize)));
        return catalog;
    }
    // ReadPackEntry numbers records from 1; the first record that raises ends the loop, and the
    // records read so far are kept.
    for (int i = 1; i <= *count; ++i) {
        try {
            catalog.records_.push_back(ReadPackEntry(index, i));
        } catch (const Error& error) {
            catalog.directoryError_ = error;
            break;
        }
    }
    return catalog;
}

std::vector<std::size_t> ArchiveCatalog::Filter(std::string_view text) const
{
    std::string folded(text);
    // The search text is folded once here, so the per-record comparison folds only the record
    // names.
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (HoldsIgnoringAsciiCase(records_[i].name, folded))
            shown.push_back(i);
    }
    return shown;
}

std::optional<std::size_t> ArchiveCatalog::RecordFor(std::string_view entry) const
{
    // Scans from the end, so of several records with matching names the last in file order is
    // returned; NameMatches decides what counts as a match.
    for (std::size_t i = records_.size(); i-- > 0;) {
        if (NameMatches(records_[i].name, entry))
            return i;
    }
    return std::nullopt;
}

std::vector<bool> ArchiveCatalog::UsedBy(const CharacterTable& table) const
{
    std::vector<bool> used(records_.size(), false);
    for (const TableRow& row : table.rows) {
        if (row.IsFileRow())
            continue;  // a picture file uses no record, not even one without a name
        // An entry that no record carries marks nothing, and several rows of one entry mark the
        // same single record.
        if (const auto record = RecordFor(row.entry))
            used[*record] = true;
    }
    return used;
}

}  // namespace pomvella
