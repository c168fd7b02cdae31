/*
 * Starts a program as a child process and reports how it ended. Its standard input comes from a
 * chosen file, its output and errors are captured in files, and it can get a working folder,
 * resource limits and, when the test runs as root, the nobody account. The RunningChild
 * constructor forks, and the child goes through StartChild to execv. Wait polls the child until it
 * ends, kills it once the timeout passes, and then reads the captured files. The destructor kills
 * and reaps a child nobody waited for, and RunChild is construction followed by Wait.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "tests/support/TempFolder.h"

namespace pomvella::testing {
namespace {

// Reads the whole file in binary; a file that cannot be opened yields an empty string.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether nobody can reach and run program: every folder on the way must
// let others through, and the file must let others run it.
bool OthersCanRun(const std::filesystem::path& program)
{
    // Made absolute so that the parent_path walk below ends at the root, not at an empty relative
    // path.
    std::filesystem::path path = std::filesystem::absolute(program);
    struct stat status { };
    if (stat(path.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
        return false;
    // For /t/tool/prog this checks prog, then /t/tool, /t and /, and succeeds only if every one
    // has the others' execute bit.
    for (path = path.parent_path();; path = path.parent_path()) {
        if (stat(path.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
        if (path == path.root_path())
            return true;
    }
}

// Runs between fork and exec: only async-signal-safe calls, and any failure
// ends the child with status 127 so the test sees it.
[[noreturn]] void StartChild(const std::vector<char*>& argv, const ChildSetup& setup, const char* inputPath,
                             const char* outputPath, int outFd, int errFd)
{
    // With an outputPath, standard output goes to that file instead of the capture file; it is
    // opened without O_CREAT or O_TRUNC, so it must already exist and is written from its start.
    if (outputPath != nullptr) {
        outFd = open(outputPath, O_WRONLY);
        if (outFd < 0)
            _exit(127);
    }
    // dup2 copies do not carry O_CLOEXEC, so descriptors 1 and 2 survive execv while the originals
    // close.
    if (dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0)
        _exit(127);
    // By default this is the empty capture file, so any read of standard input sees end of file at
    // once.
    const int inFd = open(inputPath, O_RDONLY);
    if (inFd < 0 || dup2(inFd, STDIN_FILENO) < 0)
        _exit(127);
    if (chdir(setup.workingFolder.c_str()) != 0)
        _exit(127);
    if (setup.fileSizeLimit) {
        signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
        // For example a limit of 65536 bytes makes a write past that size fail with EFBIG instead
        // of killing the program, since SIGXFSZ is ignored.
        const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    }
    if (setup.addressSpaceLimit) {
        const rlimit limit{*setup.addressSpaceLimit, *setup.addressSpaceLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(127);
    }
    // Groups are dropped before the user ID, because once the user ID is nobody the process may no
    // longer change its groups.
    if (setup.unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(127);
    }
    // The test's own signal settings are not the program's.
    signal(SIGPIPE, SIG_DFL);
    // execv does no PATH search, so argv[0] must be a path to the program; if it returns, the exec
    // failed.
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace

// The capture files live in a TempFolder owned by the RunningChild, so they stay in place until
// Wait has read them. programCopy is set only when nobody must run a copy of the program.
struct RunningChild::Capture {
    TempFolder folder;
    std::filesystem::path out = folder / "out";
    std::filesystem::path err = folder / "err";
    std::filesystem::path empty = folder / "empty";
    std::optional<TempFolder> programCopy;
};

RunningChild::RunningChild(const std::vector<std::string>& arguments, const ChildSetup& setup)
    : capture_(std::make_unique<Capture>()), timeoutSeconds_(setup.timeoutSeconds)
{
    // Output goes to files, not pipes: nothing can block while the child runs.
    const int outFd = open(capture_->out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = open(capture_->err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::ofstream(capture_->empty).flush();
    if (outFd < 0 || errFd < 0)
        throw std::runtime_error("cannot create the capture files");

    std::vector<std::string> copies = arguments;
    // A program that nobody cannot reach is copied, mode 0755, into a temporary folder of its own
    // with the same file name.
    if (setup.unprivileged && geteuid() == 0 && !OthersCanRun(copies.front())) {
        capture_->programCopy.emplace();
        const std::filesystem::path& folder = capture_->programCopy->Path();
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        const std::filesystem::path copy = folder / std::filesystem::path(copies.front()).filename();
        std::filesystem::copy_file(copies.front(), copy);
        std::filesystem::permissions(copy, std::filesystem::perms(0755));
        copies.front() = copy.string();
    }
    // The argv pointers point into copies, which stays alive in this frame until after the fork.
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string input = setup.inputPath ? setup.inputPath->string() : capture_->empty.string();
    const std::string output = setup.outputPath ? setup.outputPath->string() : std::string();

    pid_ = fork();
    if (pid_ == 0)
        StartChild(argv, setup, input.c_str(), setup.outputPath ? output.c_str() : nullptr, outFd, errFd);
    // The parent closes its descriptors whether or not the fork succeeded; the child keeps its own
    // copies.
    close(outFd);
    close(errFd);
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
}

// Killing and reaping here means a test that fails before Wait leaves no stray process behind.
RunningChild::~RunningChild()
{
    if (!waited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Polls with WNOHANG every 2 ms. EINTR is retried. Past the deadline the child is killed only
// once, and the loop keeps going until it has been reaped. Only one of exitStatus and signal is
// set, depending on how the child ended. ru_maxrss of the reaped child gives its peak resident
// size in KiB.
ChildResult RunningChild::Wait()
{
    ChildResult result;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    for (;;) {
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_)
            break;
        if (done < 0 && errno != EINTR)
            throw std::runtime_error("wait4 failed");
        if (!result.timedOut && std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            kill(pid_, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waited_ = true;
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.peakMemoryKiB = usage.ru_maxrss;
    result.out = ReadText(capture_->out);
    result.err = ReadText(capture_->err);
    return result;
}

ChildResult RunChild(const std::vector<std::string>& arguments, const ChildSetup& setup)
{
    RunningChild child(arguments, setup);
    return child.Wait();
}

}  // namespace pomvella::testing
