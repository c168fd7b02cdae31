/*
 * Sorts the files an editor start was given into a pack index and a table by their first four
 * bytes.
 */
#include "app/editor-form/EditorStart.h"

#include <array>
#include <fstream>

namespace pomvella {

bool BeginsLikePackIndex(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::array<char, 4> magic{};
    if (!stream.read(magic.data(), magic.size()))
        return false;
    // A file shorter than four bytes, or one that cannot be read, counts as no index and lands in
    // table; with several of a kind, the last wins.
    return magic == std::array<char, 4>{'P', 'A', 'C', 'K'};
}

EditorStartFiles ClassifyStartFiles(const std::vector<std::filesystem::path>& arguments)
{
    EditorStartFiles files;
    for (const std::filesystem::path& argument : arguments) {
        if (BeginsLikePackIndex(argument))
            files.index = argument;
        else
            files.table = argument;
    }
    return files;
}

}  // namespace pomvella
