// The crop files' folder: beside the program when it can be written, else the
// user's cache folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "base/CropFileFolder.h"
#include "base/Platform.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

namespace fs = std::filesystem;

bool IsEmptyFolder(const fs::path& folder) { return fs::is_directory(folder) && fs::is_empty(folder); }

TEST(CropFileFolderTest, AWritableProgramFolderIsUsedAndNoTrialFileStays)
{
    testing::TempFolder folder;
    fs::create_directories(folder / "bin");
    EXPECT_EQ(ChooseCropFileFolder(folder / "bin", folder / "cache" / "pomvella"), folder / "bin");
    EXPECT_TRUE(IsEmptyFolder(folder / "bin"));
    EXPECT_FALSE(fs::exists(folder / "cache")) << "the cache folder is made only when it is used";
}

// Cases root's permission bits cannot show: the child-process test as
// another user covers a program folder that exists but is not writable.
TEST(CropFileFolderTest, AProgramFolderThatCannotTakeFilesGivesWayToTheCacheFolder)
{
    struct Case {
        const char* what;
        bool programIsAFile;  // else the program folder is missing
        bool cacheCanBeMade;  // else a file stands where its parent should be
        bool cacheNamed = true;
    };
    const Case cases[] = {
        {"missing program folder", false, true},
        {"a file in place of the program folder", true, true},
        {"cache folder cannot be made either", false, false},
        {"no cache folder known", false, true, false},
    };
    for (const Case& c : cases) {
        testing::TempFolder folder;
        const fs::path program = folder / "bin";
        if (c.programIsAFile)
            std::ofstream(program) << "x";
        if (!c.cacheCanBeMade)
            std::ofstream(folder / "home") << "x";
        const fs::path cache = c.cacheNamed ? folder / "home" / ".cache" / "pomvella" : fs::path();
        const fs::path chosen = ChooseCropFileFolder(program, cache);
        if (c.cacheCanBeMade && c.cacheNamed) {
            EXPECT_EQ(chosen, cache) << c.what;
            EXPECT_TRUE(IsEmptyFolder(cache)) << c.what;
        } else {
            // The first crop file then fails beside the program with its own error.
            EXPECT_EQ(chosen, program) << c.what;
        }
    }
}

#if !defined(_WIN32)
// Sets or clears an environment variable for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const char* value)
    {
        if (value != nullptr)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CropFileFolderTest, TheCacheFolderFollowsTheBaseDirectoryVariables)
{
    struct Case {
        const char* cacheHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/cache-of/me", "/home/me", "/var/cache-of/me/pomvella"},
        {nullptr, "/home/me", "/home/me/.cache/pomvella"},
        {"", "/home/me", "/home/me/.cache/pomvella"},
        {"relative/cache", "/home/me", "/home/me/.cache/pomvella"},  // not absolute: ignored
        {"/var/cache-of/me", nullptr, "/var/cache-of/me/pomvella"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        const ScopedVariable cacheHome("XDG_CACHE_HOME", c.cacheHome);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(platform::UserCacheFolder(), fs::path(c.expected))
            << "XDG_CACHE_HOME=" << (c.cacheHome ? c.cacheHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}
#endif

}  // namespace
}  // namespace pomvella
