#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "base/Platform.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

#if !defined(_WIN32)

// Sets PATH for one test and puts the old value back.
class PathVariable {
public:
    PathVariable()
    {
        if (const char* value = std::getenv("PATH"))
            saved_ = value;
    }
    ~PathVariable()
    {
        if (saved_)
            setenv("PATH", saved_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    PathVariable(const PathVariable&) = delete;
    PathVariable& operator=(const PathVariable&) = delete;

    void Set(const std::string& value) { setenv("PATH", value.c_str(), 1); }
    void Unset() { unsetenv("PATH"); }

private:
    std::optional<std::string> saved_;
};

void MakeFile(const std::filesystem::path& path, std::filesystem::perms mode)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    std::filesystem::permissions(path, mode);
}

// The folders in PATH order: none holds a wine, one holds a wine nobody may
// run, one a folder called wine, then two runnable ones. The first runnable
// one wins; an empty entry (the current folder) is never searched.
TEST(FindOnPathTest, TheFirstRunnableFileOfThatNameInPathOrder)
{
    testing::TempFolder folder;
    using std::filesystem::perms;
    MakeFile(folder / "plain" / "wine", perms::owner_read | perms::owner_write);
    std::filesystem::create_directories(folder / "folder" / "wine");
    std::filesystem::create_directories(folder / "nothing");
    MakeFile(folder / "first" / "wine", perms::owner_all);
    MakeFile(folder / "second" / "wine", perms::owner_all);

    PathVariable path;
    const std::string entries = ":" + (folder / "nothing").string() + ":" + (folder / "plain").string() +
                                "::" + (folder / "folder").string() + ":" + (folder / "first").string() + ":" +
                                (folder / "second").string() + ":";
    path.Set(entries);
    EXPECT_EQ(platform::FindOnPath("wine"), folder / "first" / "wine");
    EXPECT_EQ(platform::FindOnPath("wine-not-here"), std::filesystem::path());

    path.Set((folder / "plain").string() + ":" + (folder / "folder").string());
    EXPECT_EQ(platform::FindOnPath("wine"), std::filesystem::path());
    path.Set("");
    EXPECT_EQ(platform::FindOnPath("wine"), std::filesystem::path());
    path.Unset();
    EXPECT_EQ(platform::FindOnPath("wine"), std::filesystem::path());
}

#endif

}  // namespace
}  // namespace pomvella
