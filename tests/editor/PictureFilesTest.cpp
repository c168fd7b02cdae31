// The picture files a table names: which files count as pictures, the name
// a row gives an added one, and the list the sources show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Utf8Path.h"
#include "editor/PictureFiles.h"

namespace pomvella {
namespace {

TEST(PictureFilesTest, PicturesAreToldByTheirExtensionInAnyCase)
{
    struct Case {
        const char* file;
        bool picture;
    };
    const Case cases[] = {
        {"pose.png", true},      {"POSE.PNG", true},    {"a/b/face.jpg", true}, {"face.JPEG", true},
        {"old.Bmp", true},       {"table.toml", false}, {"TH2Data.000", false}, {"png", false},
        {"pose.png.txt", false}, {"pose.", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPictureFileName(c.file), c.picture) << c.file;
}

TEST(PictureFilesTest, AnAddedPictureIsNamedFromTheTablesFolderWhenItLiesUnderIt)
{
    const std::filesystem::path home = std::filesystem::current_path() / "home";
    const std::filesystem::path table = home / "chars" / "mine.toml";
    struct Case {
        std::filesystem::path picture;
        std::filesystem::path tableFile;
        std::string name;
    };
    const Case cases[] = {
        {home / "chars" / "pose.png", table, "pose.png"},
        // Folders below the table's are joined by "/" on every system.
        {home / "chars" / "poses" / "smile.png", table, "poses/smile.png"},
        {home / "chars" / "." / "poses" / ".." / "pose.png", table, "pose.png"},
        // Outside the table's folder, and with no table file: the absolute path.
        {home / "other" / "pose.png", table, Utf8FromPath((home / "other" / "pose.png").lexically_normal())},
        {home / "chars" / "pose.png", {}, Utf8FromPath((home / "chars" / "pose.png").lexically_normal())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFileNameFor(c.picture, c.tableFile), c.name) << Utf8FromPath(c.picture);
}

TEST(PictureFilesTest, TheTablesPictureFilesAreListedOnceInTheRowsOrder)
{
    CharacterTable table = BuiltInCharacterTable();
    EXPECT_TRUE(PictureFilesOf(table).empty());
    for (const char* file : {"b.png", "a.jpg", "b.png"}) {
        TableRow row = table.rows.front();
        row.entry.clear();
        row.file = file;
        table.rows.push_back(row);
    }
    EXPECT_EQ(PictureFilesOf(table), (std::vector<std::string>{"b.png", "a.jpg"}));
}

TEST(PictureFilesTest, ANewFillIsThePicturesRightmostColumn)
{
    TableRow row;
    row.width = 160;
    row.height = 120;
    EXPECT_EQ(NewFill(row), (Rect{159, 0, 160, 120}));
}

}  // namespace
}  // namespace pomvella
