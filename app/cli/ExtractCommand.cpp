#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/PackArchiveText.h"
#include "app/cli/StandardStreams.h"
#include "app/run/RunCommand.h"
#include "archive/DataPath.h"
#include "archive/PackArchive.h"
#include "archive/TextureBmp.h"
#include "base/BmpLayout.h"
#include "base/Bytes.h"
#include "base/Utf8Path.h"

namespace pomvella::cli {
namespace {

struct ExtractArguments {
    std::string indexPath;
    std::string name;
    std::optional<std::string> outPath;
};

std::optional<ExtractArguments> ParseExtractArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::string> positional;
    std::optional<std::string> outPath;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "-o") {
            if (i + 1 == arguments.size() || outPath)
                return std::nullopt;
            outPath = arguments[++i];
        } else {
            positional.push_back(arguments[i]);
        }
    }
    if (positional.size() != 2)
        return std::nullopt;
    return ExtractArguments{positional[0], positional[1], outPath};
}

}  // namespace

// extract INDEX NAME [-o OUT]: converts the entry NAME the way the temporary
// texture file is made. Every record up to the count is read and the last
// record carrying NAME wins, as in the conversion, where later records
// replace the files of earlier ones.
int RunExtractCommand(const Invocation& invocation)
{
    const std::optional<ExtractArguments> arguments = ParseExtractArguments(invocation.arguments);
    if (!arguments)
        return UsageError(invocation);

    const std::filesystem::path indexPath = PathFromUtf8(arguments->indexPath);
    const std::unique_ptr<PackArchive> archive = PackArchive::OpenPackArchive(indexPath, DataPathForIndex(indexPath));
    if (!archive) {
        invocation.err << MessageTextOf(RunMessage::NotPackArchive).text << '\n';
        return kNotPackArchive;
    }

    std::optional<PackEntry> found;
    for (int i = 1; i <= archive->EntryCount(); ++i) {
        PackEntry entry = archive->ReadPackEntry(i);
        if (NameMatches(entry.name, arguments->name))
            found = std::move(entry);
    }
    if (!found) {
        invocation.err << "pomvella-cli: no entry named " << PrintableEntryName(arguments->name) << '\n';
        return kUsage;
    }

    Bytes bmp = ReadTextureBmp(archive->DataStream(), *found);
    archive->ClosePackArchive();
    // Inside a build the texture file keeps the entry's bfSize, which only the
    // tool reads; a file handed to a person says its own length, or viewers
    // refuse it. The header block is 1078 bytes, so the field is there.
    StoreU32(bmp, bmp::kFileSizeField, static_cast<std::uint32_t>(bmp.size()));
    const std::string out = arguments->outPath.value_or(arguments->name + ".bmp");
    WriteOutput(out, bmp);
    if (out != kStandardStream)
        invocation.out << PathText(PathFromUtf8(out)) << '\n';
    return kDone;
}

}  // namespace pomvella::cli
