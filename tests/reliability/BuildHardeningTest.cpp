// pomvella-cli build as an adversarial user runs it: several runs at once
// sharing the crop files beside the program, runs ended by SIGINT, SIGTERM
// and SIGHUP at random moments, and entries of two gigabytes. Each run's
// outputs depend on its own archive alone, no temporary file is left, and
// memory stays bounded by the picture that can be loaded.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FaultSupport.h"
#include "FolderSnapshot.h"
#include "base/Platform.h"
#include "tests/archive/PackFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella::testing {
namespace {

constexpr std::int32_t kLargestEntry = 2147483647;

// The first child of pid, once it has one.
std::optional<pid_t> ChildOf(pid_t pid)
{
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    if (children >> child)
        return child;
    return std::nullopt;
}

// True while pid holds open a file in folder other than skipped: a file it
// has just created there, named or not ("#123 (deleted)" for an unnamed one).
bool HoldsNewFileIn(pid_t pid, const fs::path& folder, const fs::path& skipped)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder && target != skipped)
            return true;
    }
    return false;
}

class BuildHardeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The crop files go beside the program: every run here shares this copy.
        fs::create_directories(toolFolder_);
        fs::copy_file(POMVELLA_CLI, cli_);
    }

    fs::path WriteArchive(const std::string& name, std::uint32_t seed, int recordCount = 12)
    {
        sample::SampleArchiveOptions options;
        options.seed = seed;
        options.recordCount = recordCount;
        fs::create_directories(folder_ / name);
        const fs::path index = folder_ / name / "TH2Data.000";
        sample::WriteSampleArchive(sample::MakeSampleArchive(options), index, folder_ / name / "TH2Data.001");
        return index;
    }

    fs::path Host(const std::string& name)
    {
        const fs::path host = folder_ / name / "Ruvelle.exe";
        fs::create_directories(host.parent_path());
        std::ofstream(host).flush();
        return host;
    }

    std::vector<std::string> Build(const fs::path& index, const fs::path& host) const
    {
        return {cli_.string(), "build", index.string(), host.string(), "--yes"};
    }

    ChildSetup Setup() const
    {
        ChildSetup setup;
        setup.workingFolder = folder_.Path();
        return setup;
    }

    // No hidden ".<name>.<hex>.tmp" of an atomic write.
    static void ExpectNoTemporaryFiles(const fs::path& folder)
    {
        for (const auto& [name, content] : SnapshotFolder(folder))
            EXPECT_NE(fs::path(name).filename().string().front(), '.') << "left behind: " << folder / name;
    }

    TempFolder folder_;
    fs::path toolFolder_ = folder_ / "tool";
    fs::path cli_ = toolFolder_ / "pomvella-cli";
};

// Two archives built at the same time into two hosts, round after round, and
// several runs of one archive into one host: every output is byte for byte
// what the archive gives when built alone.
TEST_F(BuildHardeningTest, RunsAtTheSameTimeGiveWhatEachGivesAlone)
{
    const fs::path indexA = WriteArchive("a", 11);
    const fs::path indexB = WriteArchive("b", 12);
    const fs::path hostA = Host("host-a");
    const fs::path hostB = Host("host-b");
    RunOk(Build(indexA, hostA), folder_.Path());
    const FolderSnapshot aloneA = SnapshotFolder(hostA.parent_path() / "B");
    RunOk(Build(indexB, hostB), folder_.Path());
    const FolderSnapshot aloneB = SnapshotFolder(hostB.parent_path() / "B");
    ASSERT_EQ(aloneA.size(), 4u);
    ASSERT_TRUE(aloneA != aloneB);

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(hostA.parent_path() / "B");
        fs::remove_all(hostB.parent_path() / "B");
        RunningChild first(Build(indexA, hostA), Setup());
        RunningChild second(Build(indexB, hostB), Setup());
        const ChildResult resultA = first.Wait();
        const ChildResult resultB = second.Wait();
        ASSERT_EQ(resultA.exitStatus, 0) << resultA.err;
        ASSERT_EQ(resultB.exitStatus, 0) << resultB.err;
        EXPECT_EQ(Differences(aloneA, SnapshotFolder(hostA.parent_path() / "B")), "");
        EXPECT_EQ(Differences(aloneB, SnapshotFolder(hostB.parent_path() / "B")), "");
    }

    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<RunningChild>> runs;
        for (int run = 0; run < 6; ++run)
            runs.push_back(std::make_unique<RunningChild>(Build(indexA, hostA), Setup()));
        for (auto& run : runs)
            EXPECT_EQ(run->Wait().exitStatus, 0);
        EXPECT_EQ(Differences(aloneA, SnapshotFolder(hostA.parent_path() / "B")), "");
    }
    ExpectNoTemporaryFiles(toolFolder_);
}

// SIGINT, SIGTERM and SIGHUP at random moments of a build: the process dies
// of the signal (or has finished), and no temporary file stays in the
// character folder or beside the program.
TEST_F(BuildHardeningTest, AnInterruptedBuildLeavesNoTemporaryFile)
{
    const fs::path index = WriteArchive("a", 21);
    const fs::path host = Host("host");
    const fs::path characterFolder = host.parent_path() / "B";
    const auto start = std::chrono::steady_clock::now();
    RunOk(Build(index, host), folder_.Path());
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    std::mt19937 random(20);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (int round = 0; round < 15; ++round) {
            SCOPED_TRACE("signal " + std::to_string(signalNumber) + ", round " + std::to_string(round));
            RunningChild run(Build(index, host), Setup());
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<long>(0, static_cast<long>(length.count()))(random)));
            kill(run.Pid(), signalNumber);
            const ChildResult result = run.Wait();
            EXPECT_TRUE(result.signal == signalNumber || result.exitStatus == 0)
                << "exit " << result.exitStatus << ", signal " << result.signal << ": " << result.err;
            ExpectNoTemporaryFiles(characterFolder);
            ExpectNoTemporaryFiles(toolFolder_);
        }
    }
}

// The moment the random rounds above rarely hit: the run held inside its
// check of whether the program's folder takes files (strace delays the
// return of every openat, and the check opens the first new file there),
// then ended by each signal, SIGKILL too. Nothing may be left beside the
// program: the check makes no file a killed run could leave.
TEST_F(BuildHardeningTest, ARunEndedWhileItTriesTheProgramsFolderLeavesNothingThere)
{
    const fs::path strace = platform::FindOnPath("strace");
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    const fs::path index = WriteArchive("a", 21);
    const fs::path host = Host("host");
    // As /proc names them.
    const fs::path tool = fs::canonical(toolFolder_);
    const fs::path cli = fs::canonical(cli_);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE("signal " + std::to_string(signalNumber));
        for (const auto& entry : fs::directory_iterator(toolFolder_)) {
            if (entry.path() != cli_)
                fs::remove_all(entry.path());  // what an earlier case left, reported there
        }
        std::vector<std::string> argv = {strace.string(),
                                         "-qq",
                                         "-o",
                                         (folder_ / "strace.log").string(),
                                         "-e",
                                         "trace=openat",
                                         "-e",
                                         "inject=openat:delay_exit=300000"};
        for (const std::string& argument : Build(index, host))
            argv.push_back(argument);
        RunningChild traced(argv, Setup());
        std::optional<pid_t> run;
        bool held = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!held && std::chrono::steady_clock::now() < deadline) {
            run = ChildOf(traced.Pid());
            held = run && HoldsNewFileIn(*run, tool, cli);
            if (!held)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (held)
            kill(*run, signalNumber);
        const ChildResult result = traced.Wait();
        ASSERT_TRUE(held) << "the run opened no new file beside the program: " << result.err;
        EXPECT_NE(result.exitStatus, 0) << "the signal came after the run had finished";
        const FolderSnapshot left = SnapshotFolder(toolFolder_);
        EXPECT_TRUE(left.size() == 1 && left.count("pomvella-cli")) << "left beside the program:\n" << NamesOf(left);
    }
}

// Entries of 2147483647 bytes in a sparse data file: one of zeros (no "BM",
// so no picture can be loaded) and one whose picture is followed by zeros.
// The first fails with the invalid bitmap without a crop file; the second
// gives the outputs of the picture alone. Neither needs the entry in memory.
TEST_F(BuildHardeningTest, TwoGigabyteEntriesNeedNoMoreMemoryThanTheirPicture)
{
    const fs::path host = Host("host");
    const fs::path characterFolder = host.parent_path() / "B";
    const Bytes entry = sample::MakeTextureEntry(sample::MakeCharacterPicture(3, 420, 390), 4);

    struct Case {
        const char* name;
        bool picture;  // the entry begins with a loadable picture
    };
    for (const Case& test : {Case{"zeros", false}, Case{"picture", true}}) {
        SCOPED_TRACE(test.name);
        const fs::path index = folder_ / test.name / "TH2Data.000";
        const fs::path data = folder_ / test.name / "TH2Data.001";
        fs::create_directories(index.parent_path());
        WriteFile(index, IndexBuilder("PACK", 1).Record("C00210020.BM2", 0, kLargestEntry).Data());
        WriteFile(data, test.picture ? entry : Bytes{});
        fs::resize_file(data, static_cast<std::uintmax_t>(kLargestEntry));
        fs::remove_all(characterFolder);
        fs::remove(toolFolder_ / "C00210020.BM2.bmp");

        const ChildResult result = RunChild(Build(index, host), Setup());
        EXPECT_LT(result.peakMemoryKiB, 400 * 1024) << "the entry was copied whole";
        if (!test.picture) {
            EXPECT_EQ(result.exitStatus, 3);
            EXPECT_EQ(result.err, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.\n");
            const FolderSnapshot tool = SnapshotFolder(toolFolder_);
            EXPECT_TRUE(tool.size() == 1 && tool.count("pomvella-cli")) << "a texture file was left:\n"
                                                                        << NamesOf(tool);
            continue;
        }
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // The same picture in an entry of its own size.
        const fs::path exactIndex = folder_ / "exact" / "TH2Data.000";
        fs::create_directories(exactIndex.parent_path());
        WriteFile(exactIndex,
                  IndexBuilder("PACK", 1).Record("C00210020.BM2", 0, static_cast<std::int32_t>(entry.size())).Data());
        WriteFile(folder_ / "exact" / "TH2Data.001", entry);
        const fs::path exactHost = Host("exact-host");
        RunOk(Build(exactIndex, exactHost), folder_.Path());
        EXPECT_EQ(Differences(SnapshotFolder(exactHost.parent_path() / "B"), SnapshotFolder(characterFolder)), "");
    }
}

}  // namespace
}  // namespace pomvella::testing
