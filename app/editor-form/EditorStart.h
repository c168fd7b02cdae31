#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace pomvella {

// What the editor opens with: pomvella-editor [TABLE] [INDEX], in either
// order, each told apart by what the file holds.
struct EditorStartFiles {
    std::optional<std::filesystem::path> table;
    std::optional<std::filesystem::path> index;
};

// A file that begins with a pack archive's magic is an index; anything else,
// a file that cannot be read included, is taken for a table, whose reading
// then reports what is wrong with it. Of two of one kind the later counts.
EditorStartFiles ClassifyStartFiles(const std::vector<std::filesystem::path>& arguments);

bool BeginsLikePackIndex(const std::filesystem::path& file);

}  // namespace pomvella
