// An index that carries the wanted names many times: the last record of a
// name gives its files, an error keeps what the records before it wrote, and
// the files that later records replace are not written over and over.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Error.h"
#include "character/BuildCharacterFiles.h"
#include "tests/archive/PackFixtures.h"
#include "tests/reliability/FolderSnapshot.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace pomvella {
namespace {

namespace fs = std::filesystem;
using testing::IndexBuilder;
using testing::TempFolder;

constexpr const char* kPose = "C00210020.BM2";
constexpr const char* kFace = "C00200120.BM2";

// Entries in one data file: two pictures, an entry of zeros (no "BM": the
// invalid bitmap) and one too short for its header block (the read error).
enum class Entry { First, Second, Zeros, Short };

struct Record {
    const char* name;
    Entry entry;
};

class RepeatedNamesTest : public ::testing::Test {
protected:
    RepeatedNamesTest()
    {
        for (const std::uint32_t seed : {1u, 2u}) {
            const Bytes entry = sample::MakeTextureEntry(sample::MakeCharacterPicture(seed, 420, 390), seed);
            places_.push_back({static_cast<std::int32_t>(data_.size()), static_cast<std::int32_t>(entry.size())});
            data_.insert(data_.end(), entry.begin(), entry.end());
        }
        places_.push_back({static_cast<std::int32_t>(data_.size()), 2000});
        data_.resize(data_.size() + 2000);
        places_.push_back({0, 100});
    }

    // Writes the archive into folder and builds it there; returns the error
    // text, or "" when the run went through.
    std::string Build(const fs::path& folder, const std::vector<Record>& records, int extraCount = 0) const
    {
        fs::create_directories(folder / "B");
        fs::create_directories(folder / "textures");
        IndexBuilder index("PACK", static_cast<std::uint16_t>(records.size() + extraCount));
        for (const Record& record : records) {
            const auto& [offset, size] = places_[static_cast<std::size_t>(record.entry)];
            index.Record(record.name, offset, size);
        }
        testing::WriteFile(folder / "TH2Data.000", index.Data());
        testing::WriteFile(folder / "TH2Data.001", data_);
        CharacterJob job;
        job.indexPath = folder / "TH2Data.000";
        job.dataPath = folder / "TH2Data.001";
        job.outputDir = folder / "B";
        job.textureFolder = folder / "textures";
        try {
            EXPECT_EQ(BuildCharacterFiles(job), kBuildDone);
            return "";
        } catch (const Error& error) {
            return error.what();
        }
    }

    TempFolder folder_;
    Bytes data_;
    std::vector<std::pair<std::int32_t, std::int32_t>> places_;
};

// A run that stops at record k leaves what the records before k leave when
// built on their own: the held-back files of replaced records are written
// when the record that would replace them fails.
TEST_F(RepeatedNamesTest, AnErrorLeavesWhatTheRecordsBeforeItLeave)
{
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::size_t failing;  // index of the record that fails; records.size() for the missing record
        int extraCount;
        const char* error;
    };
    const Case cases[] = {
        {"the last of a name fails",
         {{kPose, Entry::First}, {kPose, Entry::Second}, {kPose, Entry::Zeros}},
         2,
         0,
         "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"},
        {"another name fails between",
         {{kPose, Entry::First},
          {kFace, Entry::First},
          {kPose, Entry::Second},
          {kFace, Entry::Short},
          {kPose, Entry::First}},
         3,
         0,
         "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"},
        {"a replaced record fails",
         {{kFace, Entry::Second},
          {kPose, Entry::First},
          {kPose, Entry::Zeros},
          {kPose, Entry::Second},
          {kFace, Entry::First}},
         2,
         0,
         "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"},
        {"the index ends early",
         {{kPose, Entry::First}, {kFace, Entry::First}, {kPose, Entry::Second}},
         3,
         2,
         "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path failing = folder_ / ("failing" + std::to_string(number));
        const fs::path prefix = folder_ / ("prefix" + std::to_string(number++));
        EXPECT_EQ(Build(failing, test.records, test.extraCount), test.error);
        const std::vector<Record> before(test.records.begin(),
                                         test.records.begin() + static_cast<std::ptrdiff_t>(test.failing));
        ASSERT_EQ(Build(prefix, before), "");
        for (const char* folder : {"B", "textures"}) {
            const auto expected = testing::SnapshotFolder(prefix / folder);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(testing::Differences(expected, testing::SnapshotFolder(failing / folder)), "") << folder;
        }
    }
}

#if defined(__linux__)
// Hundreds of records of the same names: each file is put in place once.
// The renames that put files in place are counted as the system reports them.
TEST_F(RepeatedNamesTest, FilesThatLaterRecordsReplaceAreWrittenOnce)
{
    std::vector<Record> records;
    for (int i = 0; i < 200; ++i) {
        records.push_back({kPose, i % 2 == 0 ? Entry::First : Entry::Second});
        records.push_back({kFace, i % 2 == 0 ? Entry::Second : Entry::First});
    }
    const fs::path folder = folder_ / "run";
    fs::create_directories(folder / "B");
    fs::create_directories(folder / "textures");
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (folder / "B").c_str(), IN_MOVED_TO), 0);
    ASSERT_GE(inotify_add_watch(watch, (folder / "textures").c_str(), IN_MOVED_TO), 0);
    ASSERT_EQ(Build(folder, records), "");

    std::map<std::string, int> placed;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            ++placed[event->len > 0 ? event->name : "?"];
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    const std::map<std::string, int> once = {
        {"000.NAD", 1}, {"001.BMP", 1}, {"C00200120.BM2.bmp", 1}, {"C00210020.BM2.bmp", 1}};
    EXPECT_EQ(placed, once);
}
#endif

}  // namespace
}  // namespace pomvella
