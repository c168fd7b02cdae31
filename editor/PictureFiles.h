#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "character/CharacterTable.h"

namespace pomvella {

// Whether a file is one the editor adds as a picture (PNG, JPEG or BMP),
// told by its extension in any case.
bool IsPictureFileName(const std::filesystem::path& file);

// The name a row gives a picture file: relative to the table's folder when
// it lies under it, with "/" between folders as tables are shared between
// systems; else its absolute path. tableFile is empty for a table in no
// file yet.
std::string PictureFileNameFor(const std::filesystem::path& file, const std::filesystem::path& tableFile);

// The picture files the table's rows name, each once, in the rows' order.
std::vector<std::string> PictureFilesOf(const CharacterTable& table);

// Where a row's first fill rectangle goes: its picture's rightmost column,
// where the built-in face paints its edge.
Rect NewFill(const TableRow& row);

}  // namespace pomvella
