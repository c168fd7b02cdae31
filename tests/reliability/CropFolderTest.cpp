// pomvella-cli build installed where its user cannot write, as in /usr/bin:
// the crop files go to the user's cache folder and the outputs are those of a
// run beside a writable program folder. Runs as nobody when the test runs as
// root; everything the child touches is under one temporary folder that any
// user can reach, with a copy of the program, whatever the clone's own modes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "ChildProcess.h"
#include "FaultSupport.h"
#include "FolderSnapshot.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella::testing {
namespace {

const char* const kCrops[] = {"C00200120.BM2.bmp", "C00210020.BM2.bmp", "C00210071.BM2.bmp", "C00210130.BM2.bmp"};

// Sets or clears an environment variable for one scope; the child inherits it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

struct CropFolderCase {
    const char* name;
    bool programFolderWritable;
    enum { kUnset, kInTemp, kRelative } cacheHome;  // XDG_CACHE_HOME: unset, "<temp>/xdg", "xdg"
    bool homeWritable;
    const char* expectedCrops;  // the folder the crops land in, below the temporary folder
};

// Named by its case in test output, not shown as raw bytes.
void PrintTo(const CropFolderCase& c, std::ostream* out) { *out << c.name; }

class CropFolderTest : public ::testing::TestWithParam<CropFolderCase> {
protected:
    void SetUp() override
    {
        fs::permissions(folder_.Path(), fs::perms(0755));
        sample::SampleArchiveOptions options;
        options.seed = 7;
        options.recordCount = 8;
        options.textureWidth = 200;
        options.textureHeight = 160;
        fs::create_directories(folder_ / "game");
        sample::WriteSampleArchive(sample::MakeSampleArchive(options), folder_ / "game" / "TH2Data.000",
                                   folder_ / "game" / "TH2Data.001");
        for (const char* name : {"reference", "installed"}) {
            fs::create_directories(folder_ / name / "Ruvelle");
            std::ofstream(folder_ / name / "Ruvelle" / "Ruvelle.exe") << "host";
            fs::create_directories(folder_ / name / "bin");
            fs::copy_file(POMVELLA_CLI, folder_ / name / "bin" / "pomvella-cli");
            fs::permissions(folder_ / name / "bin" / "pomvella-cli", fs::perms(0755));
        }
        fs::create_directories(folder_ / "home");
        fs::create_directories(folder_ / "xdg");
    }

    std::vector<std::string> Build(const std::string& name) const
    {
        return {(folder_ / name / "bin" / "pomvella-cli").string(), "build",
                (folder_ / "game" / "TH2Data.000").string(), (folder_ / name / "Ruvelle" / "Ruvelle.exe").string(),
                "--yes"};
    }

    // Gives folder to the user the child runs as (nobody under root), or
    // takes write permission from it.
    void MakeWritable(const fs::path& folder, bool writable) const
    {
        if (geteuid() == 0 && writable) {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        }
        fs::permissions(folder, writable ? fs::perms(0755) : fs::perms(0555));
    }

    TempFolder folder_;
};

TEST_P(CropFolderTest, CropsGoWhereTheUserMayWriteAndTheOutputsStayTheSame)
{
    const CropFolderCase& c = GetParam();
    RunOk(Build("reference"), folder_.Path());
    const FolderSnapshot expected = SnapshotFolder(folder_ / "reference" / "Ruvelle" / "B");
    ASSERT_EQ(expected.size(), 4u) << NamesOf(expected);

    MakeWritable(folder_ / "installed" / "Ruvelle", true);
    MakeWritable(folder_ / "installed" / "bin", c.programFolderWritable);
    MakeWritable(folder_ / "home", c.homeWritable);
    MakeWritable(folder_ / "xdg", true);
    const ScopedVariable home("HOME", (folder_ / "home").string());
    std::optional<std::string> cacheHomeValue;
    if (c.cacheHome == CropFolderCase::kInTemp)
        cacheHomeValue = (folder_ / "xdg").string();
    else if (c.cacheHome == CropFolderCase::kRelative)
        cacheHomeValue = "xdg";  // the child's working folder is the temporary folder
    const ScopedVariable cacheHome("XDG_CACHE_HOME", cacheHomeValue);
    ChildSetup setup;
    setup.workingFolder = folder_.Path();
    setup.unprivileged = true;
    const ChildResult result = RunChild(Build("installed"), setup);
    fs::permissions(folder_ / "installed" / "bin", fs::perms(0755));
    fs::permissions(folder_ / "home", fs::perms(0755));

    if (c.expectedCrops == nullptr) {
        // Nowhere to write: the first crop's error, beside the program as before.
        EXPECT_EQ(result.exitStatus, 3) << result.err;
        EXPECT_EQ(result.err, CreateError(folder_ / "installed" / "bin" / "C00200120.BM2.bmp"));
        return;
    }
    ASSERT_EQ(result.exitStatus, 0) << "signal " << result.signal << ", stderr: " << result.err;
    EXPECT_EQ(Differences(expected, SnapshotFolder(folder_ / "installed" / "Ruvelle" / "B")), "");
    const fs::path crops = folder_ / c.expectedCrops;
    for (const char* crop : kCrops) {
        EXPECT_TRUE(fs::is_regular_file(crops / crop)) << crop << " not in " << crops;
        EXPECT_EQ(SnapshotFolder(crops).at(crop), SnapshotFolder(folder_ / "reference" / "bin").at(crop)) << crop;
    }
    // Nothing anywhere else: the crops are in one place only.
    for (const char* other : {"installed/bin", "home", "xdg"}) {
        if (crops == folder_ / other || crops.string().starts_with((folder_ / other).string() + "/"))
            continue;
        for (const auto& [name, content] : SnapshotFolder(folder_ / other))
            EXPECT_TRUE(name == "pomvella-cli") << "left in " << other << ": " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Users, CropFolderTest,
    ::testing::Values(CropFolderCase{"WritableProgramFolder", true, CropFolderCase::kInTemp, true, "installed/bin"},
                      CropFolderCase{"CacheHomeSet", false, CropFolderCase::kInTemp, true, "xdg/pomvella"},
                      CropFolderCase{"CacheHomeUnset", false, CropFolderCase::kUnset, true, "home/.cache/pomvella"},
                      // Not absolute, so not a valid cache home, though it names a writable folder.
                      CropFolderCase{"CacheHomeRelative", false, CropFolderCase::kRelative, true,
                                     "home/.cache/pomvella"},
                      CropFolderCase{"NothingWritable", false, CropFolderCase::kUnset, false, nullptr}),
    [](const ::testing::TestParamInfo<CropFolderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pomvella::testing
