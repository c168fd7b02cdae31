#include "character/BuildCharacterFiles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/PackArchive.h"
#include "archive/TextureBmp.h"
#include "base/AtomicFile.h"
#include "base/Utf8Path.h"
#include "character/NadFile.h"
#include "character/NadHeader.h"
#include "character/RowPicture.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"

namespace pomvella {
namespace {

// The paths a turn has written (or must leave alone).
using FileSet = std::set<std::filesystem::path>;

// The rows of one entry name, in table order: one turn makes them all.
using EntryRows = std::vector<const TableRow*>;

// The finished picture into the row's output: the character file or a BMP file.
void WriteOutput(const TableRow& row, const Picture& finished, const std::filesystem::path& outputPath)
{
    if (row.IsNadPicture())
        WriteNadFile(finished, kNadHeaderTemplate, kNadTrailerTemplate, outputPath);
    else
        SaveBmp24(finished, outputPath);
}

// The checks of one turn that come before its first write: the texture's
// read errors and the picture's load errors. Reads the headers only.
void CheckRowsOfRecord(const CharacterJob& job, InputFile& dataStream, const PackEntry& record)
{
    CheckTextureFileName(job.textureFolder, record.name);
    TextureBmpSource texture(dataStream, record);
    InspectBmp(texture);
}

// One row of a turn: crop, scale, fills, output. The crop is scaled as made
// in memory, so the turn depends on nothing but its own record; the crop file
// is written for those who look at it (the entry's last row's crop is what
// stays). Files in skip are left as they are; written records what has been
// written.
void MakeRow(const CharacterJob& job, const PackEntry& record, const Picture& texture, const TableRow& row,
             const FileSet& skip, FileSet& written)
{
    const std::filesystem::path texturePath = TextureFilePath(job.textureFolder, record.name);
    const Picture crop = CropPicture(texture, row);
    if (!skip.contains(texturePath))
        SaveBmp24(crop, texturePath);
    written.insert(texturePath);

    const Picture scaled = FinishedPicture(crop, row);

    const std::filesystem::path outputPath = job.outputDir / PathFromUtf8(row.output);
    if (!skip.contains(outputPath))
        WriteOutput(row, scaled, outputPath);
    written.insert(outputPath);
}

// A file row's finished picture, made before the run changes anything.
struct FinishedFileRow {
    const TableRow* row;
    Picture finished;
};

// Every file row's picture read, cropped, scaled and filled: a missing or
// broken picture stops the run before any file changes. The finished
// pictures are kept (each at most the row's size), the pictures themselves not.
std::vector<FinishedFileRow> FinishFileRows(const CharacterTable& table)
{
    std::vector<FinishedFileRow> finished;
    for (const TableRow& row : table.rows) {
        if (row.IsFileRow())
            finished.push_back(
                FinishedFileRow{&row, FinishedPicture(CropPicture(ReadRowPicture(table, row), row), row)});
    }
    return finished;
}

// File rows write their outputs only: the user's picture is already a file,
// so no crop file goes beside the program.
void WriteFileRows(const CharacterJob& job, const std::vector<FinishedFileRow>& rows)
{
    for (const FinishedFileRow& made : rows)
        WriteOutput(*made.row, made.finished, job.outputDir / PathFromUtf8(made.row->output));
}

// A turn: the entry is read straight from the data file and decoded once for
// all of its rows.
void MakeRowsOfRecord(const CharacterJob& job, InputFile& dataStream, const PackEntry& record, const EntryRows& rows,
                      const FileSet& skip, FileSet& written)
{
    CheckTextureFileName(job.textureFolder, record.name);
    TextureBmpSource source(dataStream, record);
    const Picture texture = DecodeBmp(source);
    for (const TableRow* row : rows)
        MakeRow(job, record, texture, *row, skip, written);
}

// Records whose files a later record of the same name replaces are only
// checked, not written: the later record's files are what the run leaves.
// Should the run stop before those are written, the held-back records are
// written then, so an error leaves exactly what writing every record in
// turn would have left. This keeps an index that repeats the wanted names
// from costing a full turn, and disk writes, per record.
class HeldBackRecords {
public:
    HeldBackRecords(const CharacterJob& job, InputFile& dataStream, const std::vector<PackEntry>& records)
        : job_(job), dataStream_(dataStream), records_(records)
    {
    }

    void HoldBack(const EntryRows& rows, std::size_t index) { held_[&rows] = index; }
    void Replaced(const EntryRows& rows) { held_.erase(&rows); }

    // The run stops: the files of the failing entry (failing, with what it had
    // written) are kept, everything else held back is written in directory
    // order. A write failing now changes nothing about the error reported.
    void WriteBeforeStopping(const EntryRows* failing, const FileSet& failingWrote)
    {
        std::vector<std::pair<std::size_t, const EntryRows*>> order;
        for (const auto& [rows, index] : held_)
            order.emplace_back(index, rows);
        std::sort(order.begin(), order.end());
        for (const auto& [index, rows] : order) {
            const FileSet skip = rows == failing ? failingWrote : FileSet{};
            FileSet ignored;
            try {
                MakeRowsOfRecord(job_, dataStream_, records_[index], *rows, skip, ignored);
            } catch (...) {
                break;
            }
        }
        held_.clear();
    }

private:
    const CharacterJob& job_;
    InputFile& dataStream_;
    const std::vector<PackEntry>& records_;
    std::map<const EntryRows*, std::size_t> held_;
};

// The archive's directory records, in order. Every record is read, also
// after every entry has been seen: a later record of the same name replaces
// the earlier one's files. An index that ends early stops the run at the
// first missing record (error), once the records before it have had their
// turn.
struct Directory {
    std::vector<PackEntry> records;
    std::optional<Error> error;
};

Directory ReadDirectory(PackArchive& archive)
{
    Directory directory;
    const int entryCount = archive.EntryCount();
    directory.records.reserve(static_cast<std::size_t>(entryCount));
    for (int i = 1; i <= entryCount; ++i) {
        try {
            directory.records.push_back(archive.ReadPackEntry(i));
        } catch (const Error& error) {
            directory.error = error;
            break;
        }
    }
    return directory;
}

// Each entry name's rows, in table order (the rows of a name are one turn),
// and the last record that carries each name: the one whose files stay.
class RowsOfEntries {
public:
    RowsOfEntries(const CharacterTable& table, const std::vector<PackEntry>& records)
    {
        for (const TableRow& row : table.rows) {
            if (!row.IsFileRow())
                rowsOf_[row.entry].push_back(&row);
        }
        for (std::size_t index = 0; index < records.size(); ++index) {
            if (const EntryRows* rows = For(records[index].name))
                lastRecordOf_[rows] = index;
        }
    }

    const EntryRows* For(const std::string& name) const
    {
        const auto found = rowsOf_.find(name);
        return found == rowsOf_.end() ? nullptr : &found->second;
    }
    std::size_t LastRecordOf(const EntryRows& rows) const { return lastRecordOf_.at(&rows); }

private:
    std::map<std::string, EntryRows, std::less<>> rowsOf_;
    std::map<const EntryRows*, std::size_t> lastRecordOf_;
};

// The entry rows of the table that no record of the directory makes.
std::vector<TableRow> RowsWithoutEntry(const CharacterTable& table, const std::vector<PackEntry>& records)
{
    const std::vector<const TableRow*> made = RowsMadeFrom(table, records);
    std::vector<TableRow> missing;
    for (const TableRow& row : table.rows) {
        if (!row.IsFileRow() && std::find(made.begin(), made.end(), &row) == made.end())
            missing.push_back(row);
    }
    return missing;
}

}  // namespace

int BuildCharacterFiles(const CharacterJob& job)
{
    std::vector<TableRow> ignored;
    return BuildCharacterFiles(job, ignored);
}

int BuildCharacterFiles(const CharacterJob& job, std::vector<TableRow>& rowsWithoutEntry)
{
    rowsWithoutEntry.clear();
    // A table of picture files alone needs no archive.
    if (!job.table.HasEntryRows()) {
        const std::vector<FinishedFileRow> fileRows = FinishFileRows(job.table);
        EnsureReplaceable(OutputsWritten(job.table, {}, job.outputDir));
        WriteFileRows(job, fileRows);
        return kBuildDone;
    }

    const std::unique_ptr<PackArchive> archive = PackArchive::OpenPackArchive(job.indexPath, job.dataPath);
    if (!archive)
        return kBuildNotPackArchive;
    const Directory directory = ReadDirectory(*archive);
    const std::vector<PackEntry>& records = directory.records;
    const RowsOfEntries rowsOf(job.table, records);
    rowsWithoutEntry = RowsWithoutEntry(job.table, records);

    const std::vector<FinishedFileRow> fileRows = FinishFileRows(job.table);
    // A file that a running Ruvelle holds stops the run before anything changes.
    EnsureReplaceable(OutputsWritten(job.table, records, job.outputDir));
    WriteFileRows(job, fileRows);

    InputFile& dataStream = archive->DataStream();
    HeldBackRecords heldBack(job, dataStream, records);
    for (std::size_t index = 0; index < records.size(); ++index) {
        const EntryRows* rows = rowsOf.For(records[index].name);
        if (rows == nullptr)
            continue;
        FileSet written;
        try {
            if (rowsOf.LastRecordOf(*rows) != index) {
                CheckRowsOfRecord(job, dataStream, records[index]);
                heldBack.HoldBack(*rows, index);
                continue;
            }
            MakeRowsOfRecord(job, dataStream, records[index], *rows, FileSet{}, written);
            heldBack.Replaced(*rows);
        } catch (...) {
            heldBack.WriteBeforeStopping(rows, written);
            throw;
        }
    }
    if (directory.error)
        throw *directory.error;
    archive->ClosePackArchive();
    return kBuildDone;
}

}  // namespace pomvella
