/*
 * Exercises the platform file layer with names that stress encoding: UTF-8 path conversion,
 * creating a file only when none exists, renaming over a file, paths far past 260 characters and,
 * on Windows, command-line quoting. Files are written through ReplaceFileAtomically and CreateNew
 * and read back with plain streams. Each check therefore compares the bytes on disk with what was
 * written.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/AtomicFile.h"
#include "base/InputFile.h"
#include "base/Platform.h"
#include "base/Utf8Path.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

// Reads in binary mode so line endings come back exactly as stored.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Japanese, 表 and ソ (whose second byte in code page 932 is the separator
// 0x5C), characters outside code page 932 (é, 𠮷 outside the BMP), spaces.
const char* const kNames[] = {"ゲーム データ", "表ソ", "café 𠮷", "trailing.dot.txt"};

TEST(Utf8PathTest, NamesSurviveTheRoundTripAndNameTheFileOnDisk)
{
    testing::TempFolder folder;
    for (const char* name : kNames) {
        const std::filesystem::path path = PathFromUtf8(name);
        EXPECT_EQ(Utf8FromPath(path), name);
        // The path must hold the very UTF-8 bytes of the name, not a round trip through a local
        // code page.
        EXPECT_TRUE(path.u8string() == std::u8string(reinterpret_cast<const char8_t*>(name))) << name;
        // Each file holds its own name as content, so the listing below can tie every name on disk
        // to the right file.
        ReplaceFileAtomically(folder.Path() / path, BytesOf(name));
    }
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = Utf8FromPath(entry.path().filename());
        EXPECT_EQ(ReadText(entry.path()), name);
        ++found;
    }
    // A name mangled into another file's name would leave fewer entries than names.
    EXPECT_EQ(found, static_cast<int>(std::size(kNames)));
}

TEST(PlatformTest, CreateNewFailsOnAnExistingFileAndLeavesItAlone)
{
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "表 existing.bmp";
    std::ofstream(path, std::ios::binary) << "earlier content";
    // errno is cleared first so EEXIST can only have come from CreateNew.
    errno = 0;
    std::FILE* file = platform::CreateNew(path);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(errno, EEXIST);
    if (file != nullptr)
        std::fclose(file);
    EXPECT_EQ(ReadText(path), "earlier content");

    std::FILE* fresh = platform::CreateNew(folder / "表 new.bmp");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::fwrite("a\r\nb\n", 1, 5, fresh), 5u);
    std::fclose(fresh);
    EXPECT_EQ(ReadText(folder / "表 new.bmp"), "a\r\nb\n");  // binary: no line-end rewriting
}

TEST(PlatformTest, RenameOverReplacesAnExistingFile)
{
    testing::TempFolder folder;
    std::ofstream(folder / "new", std::ios::binary) << "new";
    std::ofstream(folder / "ソ target", std::ios::binary) << "old";
    EXPECT_TRUE(platform::RenameOver(folder / "new", folder / "ソ target"));
    EXPECT_EQ(ReadText(folder / "ソ target"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "new"));
    // A failed rename returns false and leaves the target as it was.
    EXPECT_FALSE(platform::RenameOver(folder / "missing", folder / "ソ target"));
    EXPECT_EQ(ReadText(folder / "ソ target"), "new");
}

TEST(PlatformTest, PathsLongerThanTheOld260CharacterLimitWork)
{
    testing::TempFolder folder;
    std::filesystem::path deep = folder.Path();
    for (int i = 0; i < 10; ++i)
        deep /= PathFromUtf8("長いフォルダ名 a long folder name " + std::to_string(i));
    // Guards that the nested names really pass 300 characters, so the test cannot shrink below the
    // limit it must cross.
    ASSERT_GT(deep.native().size(), 300u);
    // std::filesystem makes the folders; the tool's own calls write and read.
    std::filesystem::create_directories(deep);
    const std::filesystem::path file = deep / PathFromUtf8("001.BMP");
    ReplaceFileAtomically(file, BytesOf("first"));
    ReplaceFileAtomically(file, BytesOf("second"));
    EXPECT_EQ(ReadWholeFile(file), BytesOf("second"));
    // CreateNew refuses the existing file even at this depth.
    EXPECT_EQ(platform::CreateNew(file), nullptr);
}

#if defined(_WIN32)
TEST(PlatformTest, ArgumentsAreQuotedForTheWindowsCommandLine)
{
    // A trailing backslash is doubled so it cannot escape the closing quote. Inner quotes get a
    // backslash, and backslashes just before a quote are doubled too.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"plain", L"plain"},
        {L"", L"\"\""},
        {L"C:\\Program FIles\\Ruvelle\\Ruvelle.exe", L"\"C:\\Program FIles\\Ruvelle\\Ruvelle.exe\""},
        {L"C:\\no spaces\\", L"\"C:\\no spaces\\\\\""},  // a trailing backslash before the closing quote
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"a\\\"b c", L"\"a\\\\\\\"b c\""},
        {L"C:\\path\\plain", L"C:\\path\\plain"},  // backslashes alone stay as they are
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(platform::QuotedArgument(argument), quoted) << Utf8FromPath(argument);
}
#endif

}  // namespace
}  // namespace pomvella
