// Where a temporary file must have a name (no O_TMPFILE), SIGINT, SIGTERM
// and SIGHUP remove it before the process dies of the signal. Each case runs
// in a child process that registers a file and is then signalled.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/Platform.h"
#include "tests/support/TempFolder.h"

namespace pomvella::testing {
namespace {

namespace fs = std::filesystem;

TEST(SignalCleanupTest, ARegisteredFileIsRemovedAndTheProcessDiesOfTheSignal)
{
    const TempFolder folder;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE("signal " + std::to_string(signalNumber) + (keep ? ", kept" : ""));
            const fs::path file = folder / (".temporary." + std::to_string(signalNumber) + (keep ? ".kept" : ""));
            const fs::path other = folder / ".other";
            std::ofstream(file) << "partial";
            std::ofstream(other) << "not registered";
            const pid_t child = fork();
            if (child == 0) {
                bool registered = platform::RemoveOnSignal(file);
                if (keep)
                    platform::KeepOnSignal(file);
                kill(getpid(), signalNumber);
                _exit(registered ? 0 : 1);  // reached only if the signal did not end the process
            }
            ASSERT_GT(child, 0);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), signalNumber);
            EXPECT_EQ(fs::exists(file), keep);
            EXPECT_TRUE(fs::exists(other));
        }
    }
}

}  // namespace
}  // namespace pomvella::testing
