/*
 * Runs BuildCharacterFiles on sample archives from the test tools and checks what lands in the
 * character and texture folders. The fixture makes a fresh temporary folder with both output
 * folders, plus a CharacterJob naming an index file, a data file and those folders. Each test
 * writes an archive, runs the build, then checks names, sizes and pixels. The cases cover the
 * normal outputs, archives with no wanted entries, duplicate names, a truncated archive, an output
 * blocked by a folder and a missing output folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/InputFile.h"
#include "character/BuildCharacterFiles.h"
#include "imaging/BmpReader.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella {
namespace {

using sample::SampleArchiveOptions;
using testing::TempFolder;

// Names go into a sorted set, so comparisons ignore listing order.
std::set<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class BuildCharacterFilesTest : public ::testing::Test {
protected:
    // Both output folders exist up front; a test wanting a missing folder points outputDir
    // elsewhere afterward.
    BuildCharacterFilesTest()
    {
        std::filesystem::create_directories(folder_ / "B");
        std::filesystem::create_directories(folder_ / "textures");
        job_.indexPath = folder_ / "TH2Data.000";
        job_.dataPath = folder_ / "TH2Data.001";
        job_.outputDir = folder_ / "B";
        job_.textureFolder = folder_ / "textures";
    }

    // Returns the archive so a test can edit its bytes and write it again.
    sample::SampleArchive WriteArchive(const SampleArchiveOptions& options)
    {
        sample::SampleArchive archive = sample::MakeSampleArchive(options);
        sample::WriteSampleArchive(archive, job_.indexPath, job_.dataPath);
        return archive;
    }

    std::filesystem::path Output(const std::string& name) const { return job_.outputDir / name; }

    TempFolder folder_;
    CharacterJob job_;
};

TEST_F(BuildCharacterFilesTest, WritesTheFourFilesAndLeavesTheCropsBesideTheProgram)
{
    WriteArchive(SampleArchiveOptions{});
    ASSERT_EQ(BuildCharacterFiles(job_), kBuildDone);

    EXPECT_EQ(NamesIn(job_.outputDir), (std::set<std::string>{"000.NAD", "001.BMP", "002.BMP", "003.BMP"}));
    for (const char* name : {"001.BMP", "002.BMP", "003.BMP"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::filesystem::file_size(Output(name)), 76854u);
        const Picture pose = LoadBmpFile(Output(name));
        EXPECT_EQ(pose.Format(), PixelFormat::Bgr24);
        EXPECT_EQ(pose.Width(), 160);
        // The background, black in the texture, reaches the corner seed.
        EXPECT_EQ(pose.PixelAt(0, 0), kLime);
    }
    EXPECT_EQ(std::filesystem::file_size(Output("000.NAD")), 38499u);

    // The texture folder gets bitmaps named after archive entries with .bmp added.
    EXPECT_EQ(NamesIn(job_.textureFolder), (std::set<std::string>{"C00200120.BM2.bmp", "C00210020.BM2.bmp",
                                                                  "C00210071.BM2.bmp", "C00210130.BM2.bmp"}));
    EXPECT_EQ(std::filesystem::file_size(job_.textureFolder / "C00210071.BM2.bmp"), 379194u);
    EXPECT_EQ(std::filesystem::file_size(job_.textureFolder / "C00200120.BM2.bmp"), 456978u);
}

TEST_F(BuildCharacterFilesTest, ArchivesWithoutWantedEntriesWriteNothing)
{
    struct Case {
        const char* what;
        SampleArchiveOptions options;
        int result;
    };
    SampleArchiveOptions wrongMagic;
    wrongMagic.magic = {'p', 'a', 'c', 'k'};
    SampleArchiveOptions magicWithNul;
    magicWithNul.magic = {'P', 'A', 'C', 0};
    SampleArchiveOptions emptyDirectory;
    emptyDirectory.headerCount = 0;
    SampleArchiveOptions decoysOnly;
    decoysOnly.wanted = {};
    decoysOnly.decoys = true;
    // A bad magic, lower case or holding a NUL, is refused as not a pack archive. An empty
    // directory or names that only nearly match finish as done yet write nothing.
    const Case cases[] = {
        {"magic in lower case", wrongMagic, kBuildNotPackArchive},
        {"NUL in the magic", magicWithNul, kBuildNotPackArchive},
        {"entry count 0", emptyDirectory, kBuildDone},
        {"only names that nearly match", decoysOnly, kBuildDone},
    };
    // Every case reuses the same folders, so any stray output would also fail the next case's
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteArchive(c.options);
        EXPECT_EQ(BuildCharacterFiles(job_), c.result);
        EXPECT_TRUE(NamesIn(job_.outputDir).empty());
        EXPECT_TRUE(NamesIn(job_.textureFolder).empty());
    }
}

TEST_F(BuildCharacterFilesTest, TheLaterOfTwoRecordsWithOneNameIsWhatRemains)
{
    SampleArchiveOptions options;
    options.wanted = {"C00210020.BM2", "C00210020.BM2"};
    sample::SampleArchive archive = WriteArchive(options);
    ASSERT_EQ(BuildCharacterFiles(job_), kBuildDone);
    const Bytes bothRecords = ReadWholeFile(Output("001.BMP"));

    // Rename the first of the two records: the second alone must give the same file.
    auto first = std::find_if(archive.records.begin(), archive.records.end(), [](const sample::SampleRecord& r) {
        return std::string(reinterpret_cast<const char*>(r.nameField.data())) == "C00210020.BM2";
    });
    ASSERT_NE(first, archive.records.end());
    // Records are 32 bytes after an 8-byte header, with the name at the start of each. A record at
    // index 1 has its name at 8 + 32 = 40, and writing 'X' there hides it.
    const std::size_t nameOffset = 8 + 32 * static_cast<std::size_t>(first - archive.records.begin());
    archive.index[nameOffset] = 'X';
    sample::WriteSampleArchive(archive, job_.indexPath, job_.dataPath);
    // The first output is removed so the file compared next can only come from the second run.
    std::filesystem::remove(Output("001.BMP"));
    ASSERT_EQ(BuildCharacterFiles(job_), kBuildDone);
    // Equal bytes show the first build kept the later record, since that record alone gives the
    // same file.
    EXPECT_EQ(ReadWholeFile(Output("001.BMP")), bothRecords);
}

TEST_F(BuildCharacterFilesTest, AnErrorKeepsTheWholeFilesWrittenBeforeIt)
{
    // The directory promises one record more than the file holds; the outputs
    // appear in directory order, so the character file comes first here.
    SampleArchiveOptions options;
    options.wanted = {"C00200120.BM2", "C00210130.BM2"};
    options.recordCount = 10;
    options.headerCount = 11;
    WriteArchive(options);
    try {
        BuildCharacterFiles(job_);
        FAIL() << "the missing record must raise";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
    }
    // Only outputs before the missing record exist, each at full size, so the error left no
    // partial file.
    EXPECT_EQ(NamesIn(job_.outputDir), (std::set<std::string>{"000.NAD", "003.BMP"}));
    EXPECT_EQ(std::filesystem::file_size(Output("000.NAD")), 38499u);
    EXPECT_EQ(std::filesystem::file_size(Output("003.BMP")), 76854u);
}

TEST_F(BuildCharacterFilesTest, AnOutputThatCannotBeCreatedIsNamedAndNothingIsLeftHalfWritten)
{
    WriteArchive(SampleArchiveOptions{});  // directory order: 000.NAD, 001, 002, 003
    // A folder at 002.BMP blocks that output, while 000.NAD and 001.BMP come before it and stay
    // whole.
    std::filesystem::create_directory(Output("002.BMP"));
    try {
        BuildCharacterFiles(job_);
        FAIL() << "a folder in place of 002.BMP must raise";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + PathText(Output("002.BMP")) + " を作成できません");
    }
    // 002.BMP in the listing is the blocking folder itself.
    EXPECT_EQ(NamesIn(job_.outputDir), (std::set<std::string>{"000.NAD", "001.BMP", "002.BMP"}));
    EXPECT_EQ(std::filesystem::file_size(Output("001.BMP")), 76854u);
}

TEST_F(BuildCharacterFilesTest, AMissingCharacterFolderFailsAtTheFirstOutput)
{
    SampleArchiveOptions options;
    options.wanted = {"C00210071.BM2"};
    WriteArchive(options);
    // With one wanted entry the only output is 002.BMP, which fails because its folder does not
    // exist.
    job_.outputDir = folder_ / "missing" / "B";
    try {
        BuildCharacterFiles(job_);
        FAIL() << "writing into a missing folder must raise";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + PathText(job_.outputDir / "002.BMP") + " を作成できません");
    }
}

}  // namespace
}  // namespace pomvella
