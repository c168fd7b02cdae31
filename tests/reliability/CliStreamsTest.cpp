// pomvella-cli and the files that are not regular files: devices, FIFOs and
// the standard streams. Outputs onto an existing device or FIFO are written
// through, "-" stands for standard input or output, a FIFO given as input is
// refused at once, a write error on standard output is reported, an endless
// answer is read no further than a line's bound, and memory running out
// shows the tool's own text. Device nodes and FIFOs are made in the test's
// own folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FaultSupport.h"
#include "tests/archive/PackFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella::testing {
namespace {

const std::string kOpenErrorEnd = " は開けません.\n";
const std::string kMemoryError = "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました.\n";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The read end of a FIFO, opened before the child writes it. The pipe holds
// a whole output, so the child never waits for the reader; a FIFO that the
// child replaced with a file yields nothing.
class FifoReader {
public:
    explicit FifoReader(const fs::path& fifo) : fd_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK))
    {
        fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    }
    ~FifoReader() { close(fd_); }
    std::string Finish() const
    {
        std::string text;
        char chunk[65536];
        for (ssize_t got; (got = read(fd_, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(got));
        return text;
    }

private:
    int fd_;
};

class CliStreamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample::SampleArchiveOptions options;
        options.recordCount = 6;
        options.textureWidth = 200;
        options.textureHeight = 100;
        sample::WriteSampleArchive(sample::MakeSampleArchive(options), index_, folder_ / "TH2Data.001");
        RunOk({POMVELLA_CLI, "extract", index_.string(), "C00210130.BM2", "-o", source_.string()}, folder_.Path());
        RunOk({POMVELLA_CLI, "scale", source_.string(), source24_.string(), "30", "20"}, folder_.Path());
    }

    ChildSetup Setup() const
    {
        ChildSetup setup;
        setup.workingFolder = folder_.Path();
        setup.timeoutSeconds = 20;
        return setup;
    }

    // A device node made here, never the system's own.
    bool MakeDevice(const fs::path& path, unsigned minor) const
    {
        return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    TempFolder folder_;
    fs::path index_ = folder_ / "TH2Data.000";
    fs::path source_ = folder_ / "source.bmp";      // 8-bit, 200 x 100
    fs::path source24_ = folder_ / "source24.bmp";  // 24-bit, 30 x 20
};

// Each command that writes a file, with OUT given as "-", as a FIFO and
// as a device: the bytes are those it writes into a regular file, and the
// FIFO and the device are still what they were.
TEST_F(CliStreamsTest, OutputsGoThroughStandardOutputFifosAndDevices)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"extract", {"extract", index_.string(), "C00210020.BM2", "-o"}},
        {"scale", {"scale", source_.string(), "@", "17", "9"}},
        {"quantize", {"quantize", source24_.string(), "@", "--colors", "16"}},
    };
    for (const auto& [name, pattern] : commands) {
        SCOPED_TRACE(name);
        auto command = [&](const std::string& out) {
            std::vector<std::string> argv{POMVELLA_CLI};
            for (const std::string& part : pattern)
                argv.push_back(part == "@" ? out : part);
            if (pattern.back() == "-o")
                argv.push_back(out);
            return argv;
        };
        const fs::path regular = folder_ / (name + ".regular");
        RunOk(command(regular.string()), folder_.Path());
        const std::string expected = ReadBytes(regular);
        ASSERT_GT(expected.size(), 54u);

        const ChildResult toStdout = RunChild(command("-"), Setup());
        EXPECT_EQ(toStdout.exitStatus, 0) << toStdout.err;
        EXPECT_TRUE(toStdout.out == expected) << "standard output holds " << toStdout.out.size() << " bytes";

        const fs::path fifo = folder_ / (name + ".fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        FifoReader reader(fifo);
        const ChildResult toFifo = RunChild(command(fifo.string()), Setup());
        EXPECT_EQ(toFifo.exitStatus, 0) << toFifo.err;
        EXPECT_TRUE(reader.Finish() == expected);
        EXPECT_TRUE(fs::is_fifo(fifo)) << "the FIFO was replaced";

        if (geteuid() != 0) {
            std::cout << "making a device node needs root: the device case is skipped\n";
            continue;
        }
        const fs::path null = folder_ / (name + ".null");
        ASSERT_TRUE(MakeDevice(null, 3));
        const ChildResult toDevice = RunChild(command(null.string()), Setup());
        EXPECT_EQ(toDevice.exitStatus, 0) << toDevice.err;
        EXPECT_TRUE(fs::is_character_file(null)) << "the device was replaced by a file";
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
    }
}

TEST_F(CliStreamsTest, StandardInputIsReadForDash)
{
    for (const auto& argv : std::vector<std::vector<std::string>>{
             {"scale", "@", "@out", "17", "9"},
             {"quantize", "@", "@out", "--colors", "16"},
         }) {
        SCOPED_TRACE(argv[0]);
        const fs::path in = argv[0] == "scale" ? source_ : source24_;
        const fs::path fromFile = folder_ / (argv[0] + ".from-file");
        const fs::path fromStdin = folder_ / (argv[0] + ".from-stdin");
        std::vector<std::string> byPath{POMVELLA_CLI};
        std::vector<std::string> byStdin{POMVELLA_CLI};
        for (const std::string& part : argv) {
            byPath.push_back(part == "@" ? in.string() : part == "@out" ? fromFile.string() : part);
            byStdin.push_back(part == "@" ? "-" : part == "@out" ? fromStdin.string() : part);
        }
        RunOk(byPath, folder_.Path());
        ChildSetup setup = Setup();
        setup.inputPath = in;
        const ChildResult result = RunChild(byStdin, setup);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(ReadBytes(fromStdin) == ReadBytes(fromFile));
    }
}

// A FIFO without a writer would block open() for ever: every command refuses
// it at once with the open error, as it refuses a folder.
TEST_F(CliStreamsTest, AFifoAsInputIsTheOpenErrorAtOnce)
{
    const fs::path fifo = folder_ / "input.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = (folder_ / "out.bmp").string();
    const std::vector<std::vector<std::string>> commands = {
        {POMVELLA_CLI, "list", fifo.string()},
        {POMVELLA_CLI, "extract", fifo.string(), "C00210020.BM2", "-o", out},
        {POMVELLA_CLI, "scale", fifo.string(), out, "10", "10"},
        {POMVELLA_CLI, "quantize", fifo.string(), out},
    };
    for (const auto& argv : commands) {
        SCOPED_TRACE(argv[1]);
        const ChildResult result = RunChild(argv, Setup());
        EXPECT_FALSE(result.timedOut) << "the command waited for a writer";
        EXPECT_EQ(result.exitStatus, 3);
        EXPECT_EQ(result.err, "ﾌｧｲﾙ " + fifo.string() + kOpenErrorEnd);
    }
    // The data file as a FIFO: the index opens, the data file is refused.
    const fs::path data = folder_ / "TH2Data.001";
    fs::rename(data, folder_ / "data.kept");
    ASSERT_EQ(mkfifo(data.c_str(), 0600), 0);
    const ChildResult result =
        RunChild({POMVELLA_CLI, "extract", index_.string(), "C00210020.BM2", "-o", out}, Setup());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.err, "ﾌｧｲﾙ " + data.string() + kOpenErrorEnd);
}

// Standard output on a full device: the listing is lost, so the command
// fails with the write error instead of reporting success.
TEST_F(CliStreamsTest, AWriteErrorOnStandardOutputIsExitThree)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a full device node (1, 7) needs root";
    const fs::path full = folder_ / "full";
    ASSERT_TRUE(MakeDevice(full, 7));
    ChildSetup setup = Setup();
    setup.outputPath = full;
    for (const auto& argv : std::vector<std::vector<std::string>>{
             {POMVELLA_CLI, "list", index_.string()},
             {POMVELLA_CLI, "extract", index_.string(), "C00210020.BM2", "-o", "-"},
             {POMVELLA_CLI, "scale", source_.string(), "-", "40", "40"},
         }) {
        SCOPED_TRACE(argv[1]);
        const ChildResult result = RunChild(argv, setup);
        EXPECT_EQ(result.exitStatus, 3);
        EXPECT_EQ(result.err, kWriteError);
    }
}

// An endless line on standard input, no --yes: the answer is read up to a
// bound, then the run is not confirmed. The writer counts what it got rid of.
TEST_F(CliStreamsTest, AnEndlessAnswerIsNotConfirmedAndNotReadToItsEnd)
{
    const fs::path host = folder_ / "host" / "Ruvelle.exe";
    fs::create_directories(host.parent_path());
    std::ofstream(host).flush();
    const fs::path fifo = folder_ / "answer.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    constexpr std::size_t kOffered = 64 * 1024 * 1024;
    std::atomic<std::size_t> written{0};
    std::thread writer([&] {
        signal(SIGPIPE, SIG_IGN);
        const int fd = open(fifo.c_str(), O_WRONLY);
        const std::string chunk(65536, 'y');
        while (fd >= 0 && written < kOffered) {
            const ssize_t done = write(fd, chunk.data(), chunk.size());
            if (done <= 0)
                break;
            written += static_cast<std::size_t>(done);
        }
        if (fd >= 0)
            close(fd);
    });
    ChildSetup setup = Setup();
    setup.inputPath = fifo;
    const ChildResult result = RunChild({POMVELLA_CLI, "build", index_.string(), host.string()}, setup);
    writer.join();
    EXPECT_EQ(result.exitStatus, 4) << result.err;
    EXPECT_LT(written.load(), 4u * 1024 * 1024) << "the answer was read far past any line's length";
    EXPECT_FALSE(fs::exists(host.parent_path() / "B"));
}

// Memory running out where the tool does not expect it shows its memory
// text, not the name of an exception.
TEST_F(CliStreamsTest, MemoryRunningOutShowsTheMemoryText)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit this test sets";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit this test sets";
#endif
#endif
    ChildSetup setup = Setup();
    setup.addressSpaceLimit = 160ul * 1024 * 1024;
    // 8000 x 8000 at 3 bytes a pixel: 192 MB, more than the limit.
    const ChildResult result =
        RunChild({POMVELLA_CLI, "scale", source_.string(), (folder_ / "big.bmp").string(), "8000", "8000"}, setup);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.err, kMemoryError);
}

// quantize of an 8-bit file fails with the assertion of line 172 from its
// header: a sparse 30000 x 30000 file is not read into memory first.
TEST_F(CliStreamsTest, QuantizeAnswersAnEightBitFileFromItsHeader)
{
    const fs::path big = folder_ / "big8.bmp";
    {
        Bytes head;
        ByteWriter out(head);
        const std::uint32_t pixels = 30000u * 30000u;
        out.U8('B');
        out.U8('M');
        for (const std::uint32_t field : {1078 + pixels, 0u, 1078u, 40u, 30000u, 30000u})
            out.U32(field);
        out.U16(1);  // planes
        out.U16(8);  // bits per pixel
        for (const std::uint32_t field : {0u, pixels, 0u, 0u, 0u, 0u})
            out.U32(field);
        out.Zeros(1024);
        WriteFile(big, head);
        fs::resize_file(big, 1078 + static_cast<std::uintmax_t>(pixels));
    }
    const ChildResult result =
        RunChild({POMVELLA_CLI, "quantize", big.string(), (folder_ / "q.bmp").string()}, Setup());
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.err, "Assertion failure (Octree.cpp, 172 行)\n");
    EXPECT_LT(result.peakMemoryKiB, 200 * 1024) << "the pixels were read";
}

}  // namespace
}  // namespace pomvella::testing
