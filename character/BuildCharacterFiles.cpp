#include "character/BuildCharacterFiles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "archive/PackArchive.h"
#include "archive/TextureBmp.h"
#include "base/AtomicFile.h"
#include "base/Utf8Path.h"
#include "character/NadFile.h"
#include "character/NadHeader.h"
#include "character/WantedEntry.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/PictureOps.h"
#include "imaging/ShellThumbnail.h"

namespace pomvella {
namespace {

constexpr std::uint32_t kThumbnailFlags = kThumbnailNoBorder | kThumbnailQuality;  // 768

// The files of one wanted entry's turn: the crop beside the executable, then
// the output in the character folder.
struct EntryFiles {
    bool crop = false;
    bool output = false;
};

// The checks of one turn that come before its first write: the texture's
// read errors and the picture's load errors. Reads the headers only.
void CheckWantedEntry(const CharacterJob& job, InputFile& dataStream, const PackEntry& record)
{
    TextureFilePath(job.textureFolder, record.name);
    TextureBmpSource texture(dataStream, record);
    InspectBmp(texture);
}

// One wanted entry's turn: texture, crop, scale, fills, output. The entry is
// read straight from the data file and the crop scaled as made in memory,
// so the turn depends on nothing but its own record; the crop file is
// written for those who look at it. Files in skip are left as they are;
// written records what has been written.
void ProcessWantedEntry(const CharacterJob& job, InputFile& dataStream, const PackEntry& record,
                        const WantedEntry& wanted, EntryFiles skip, EntryFiles& written)
{
    const std::filesystem::path texturePath = TextureFilePath(job.textureFolder, record.name);
    Picture crop(PixelFormat::Bgr24, wanted.cropWidth, wanted.cropHeight);
    {
        TextureBmpSource texture(dataStream, record);
        const Picture source = DecodeBmp(texture);
        CopyRect(source, wanted.sourceRect, crop, Rect{0, 0, wanted.cropWidth, wanted.cropHeight});
    }
    if (!skip.crop)
        SaveBmp24(crop, texturePath);
    written.crop = true;

    // A freshly sized picture is white: if scaling fails, the white picture
    // goes on through the fills and is saved all the same.
    Picture scaled(PixelFormat::Bgr24, wanted.scaledWidth, wanted.scaledHeight);
    FillRect(scaled, Rect{0, 0, wanted.scaledWidth, wanted.scaledHeight}, kWhite);
    GetShellThumbnail(crop, scaled, kThumbnailFlags);

    for (const Point& seed : wanted.seeds)
        FloodFill(scaled, seed.x, seed.y, kLime);
    if (wanted.extraFill)
        FillRect(scaled, *wanted.extraFill, kLime);

    if (!skip.output) {
        const std::filesystem::path outputPath = job.outputDir / PathFromUtf8(wanted.outputName);
        if (wanted.isNadPicture)
            WriteNadFile(scaled, kNadHeaderTemplate, kNadTrailerTemplate, outputPath);
        else
            SaveBmp24(scaled, outputPath);
    }
    written.output = true;
}

// The character files that the run will replace: those of the wanted
// entries that the directory holds.
std::vector<std::filesystem::path> OutputPathsOf(const CharacterJob& job,
                                                 const std::map<const WantedEntry*, std::size_t>& lastRecordOf)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& [wanted, index] : lastRecordOf)
        paths.push_back(job.outputDir / PathFromUtf8(wanted->outputName));
    return paths;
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

    void HoldBack(const WantedEntry& wanted, std::size_t index) { held_[&wanted] = index; }
    void Replaced(const WantedEntry& wanted) { held_.erase(&wanted); }

    // The run stops: the files of the failing entry (failing, with what it had
    // written) are kept, everything else held back is written in directory
    // order. A write failing now changes nothing about the error reported.
    void WriteBeforeStopping(const WantedEntry* failing, EntryFiles failingWrote)
    {
        std::vector<std::pair<std::size_t, const WantedEntry*>> order;
        for (const auto& [wanted, index] : held_)
            order.emplace_back(index, wanted);
        std::sort(order.begin(), order.end());
        for (const auto& [index, wanted] : order) {
            const EntryFiles skip = wanted == failing ? failingWrote : EntryFiles{};
            EntryFiles ignored;
            try {
                ProcessWantedEntry(job_, dataStream_, records_[index], *wanted, skip, ignored);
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
    std::map<const WantedEntry*, std::size_t> held_;
};

}  // namespace

int BuildCharacterFiles(const CharacterJob& job)
{
    const std::unique_ptr<PackArchive> archive = PackArchive::OpenPackArchive(job.indexPath, job.dataPath);
    if (!archive)
        return kBuildNotPackArchive;

    // Every record is read, also after all four names have been seen: a later
    // record of the same name replaces the earlier one's files. An index that
    // ends early stops the run at the first missing record, once the records
    // before it have had their turn.
    std::vector<PackEntry> records;
    std::optional<Error> directoryError;
    const int entryCount = archive->EntryCount();
    records.reserve(static_cast<std::size_t>(entryCount));
    for (int i = 1; i <= entryCount; ++i) {
        try {
            records.push_back(archive->ReadPackEntry(i));
        } catch (const Error& error) {
            directoryError = error;
            break;
        }
    }
    std::map<const WantedEntry*, std::size_t> lastRecordOf;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (const WantedEntry* wanted = FindWantedEntry(records[index].name))
            lastRecordOf[wanted] = index;
    }
    // A file that a running Ruvelle holds stops the run before anything changes.
    EnsureReplaceable(OutputPathsOf(job, lastRecordOf));

    InputFile& dataStream = archive->DataStream();
    HeldBackRecords heldBack(job, dataStream, records);
    for (std::size_t index = 0; index < records.size(); ++index) {
        const WantedEntry* wanted = FindWantedEntry(records[index].name);
        if (wanted == nullptr)
            continue;
        EntryFiles written;
        try {
            if (lastRecordOf[wanted] != index) {
                CheckWantedEntry(job, dataStream, records[index]);
                heldBack.HoldBack(*wanted, index);
                continue;
            }
            ProcessWantedEntry(job, dataStream, records[index], *wanted, EntryFiles{}, written);
            heldBack.Replaced(*wanted);
        } catch (...) {
            heldBack.WriteBeforeStopping(wanted, written);
            throw;
        }
    }
    if (directoryError)
        throw *directoryError;
    archive->ClosePackArchive();
    return kBuildDone;
}

}  // namespace pomvella
