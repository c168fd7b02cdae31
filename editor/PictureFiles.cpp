/*
 * Helpers for a row's picture files. They recognise picture extensions, name a chosen file
 * relative to the table's folder, list the files the rows name, and place a first fill rectangle.
 */
#include "editor/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/Utf8Path.h"

namespace pomvella {

bool IsPictureFileName(const std::filesystem::path& file)
{
    std::string extension = Utf8FromPath(file.extension());
    // Lower-cased byte by byte, so "PHOTO.JPG" gives ".jpg".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".bmp";
}

std::string PictureFileNameFor(const std::filesystem::path& file, const std::filesystem::path& tableFile)
{
    std::error_code failed;
    const std::filesystem::path picture = std::filesystem::absolute(file, failed).lexically_normal();
    if (failed)
        return Utf8FromPath(file);
    if (!tableFile.empty()) {
        const std::filesystem::path folder =
            std::filesystem::absolute(tableFile.parent_path(), failed).lexically_normal();
        const std::filesystem::path relative = picture.lexically_relative(folder);
        // An empty result means no relative path exists, and a leading ".." means the file lies
        // outside the folder. Example: table in /t, picture /t/a/b.png gives "a/b.png", while
        // /u/b.png gives "../u/b.png" and so falls back to the absolute path.
        if (!failed && !relative.empty() && *relative.begin() != ".." && relative.is_relative()) {
            std::string name = Utf8FromPath(relative);
            if constexpr (std::filesystem::path::preferred_separator != '/')
                std::replace(name.begin(), name.end(), static_cast<char>(std::filesystem::path::preferred_separator),
                             '/');
            return name;
        }
    }
    return Utf8FromPath(picture);
}

std::vector<std::string> PictureFilesOf(const CharacterTable& table)
{
    std::vector<std::string> files;
    for (const TableRow& row : table.rows) {
        if (!row.file.empty() && std::find(files.begin(), files.end(), row.file) == files.end())
            files.push_back(row.file);
    }
    return files;
}

// For a 160 x 160 row this is {159, 0, 160, 160}: one column wide, full height.
Rect NewFill(const TableRow& row) { return Rect{row.width - 1, 0, row.width, row.height}; }

}  // namespace pomvella
