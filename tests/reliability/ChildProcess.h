#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pomvella::testing {

// How a program under test is started: the faults it meets come from the
// process's own limits and identity, not from changes to the program.
struct ChildSetup {
    std::filesystem::path workingFolder;
    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that a write past it
    // returns EFBIG instead of killing the process.
    std::optional<unsigned long> fileSizeLimit;
    // RLIMIT_AS in bytes: allocations past it fail.
    std::optional<unsigned long> addressSpaceLimit;
    // Run as nobody (uid and gid 65534, no supplementary groups) when the
    // test runs as root, so that permission bits stop writes. A program that
    // nobody cannot reach where it is (a clone inside a folder of mode 0700)
    // is run from a copy in a folder of its own.
    bool unprivileged = false;
    // Standard input from this file (or FIFO) instead of an empty one, and
    // standard output to this file (or device) instead of a capture file.
    std::optional<std::filesystem::path> inputPath;
    std::optional<std::filesystem::path> outputPath;
    // Killed with SIGKILL when it has not ended after this many seconds.
    int timeoutSeconds = 120;
};

struct ChildResult {
    int exitStatus = -1;  // -1 when the program did not exit normally
    int signal = 0;
    bool timedOut = false;
    long peakMemoryKiB = 0;  // the child's largest resident set
    std::string out;
    std::string err;
};

// A started child; Wait collects it.
class RunningChild {
public:
    RunningChild(const std::vector<std::string>& argv, const ChildSetup& setup);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    pid_t Pid() const { return pid_; }
    ChildResult Wait();

private:
    struct Capture;
    std::unique_ptr<Capture> capture_;
    pid_t pid_ = -1;
    int timeoutSeconds_ = 0;
    bool waited_ = false;
};

ChildResult RunChild(const std::vector<std::string>& argv, const ChildSetup& setup);

// The uid RunChild's unprivileged mode switches to.
inline constexpr unsigned kNobody = 65534;

}  // namespace pomvella::testing
