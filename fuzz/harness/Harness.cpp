/*
 * Gives the harnesses one scratch folder per process, a way to write an input as a file, and the
 * failure path of POMVELLA_FUZZ_CHECK, which prints the condition and aborts.
 */
#include "fuzz/harness/Harness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace pomvella::fuzz {
namespace {

class ProcessFolder {
public:
    ProcessFolder()
    {
        std::random_device entropy;
        // Two random numbers in the name keep processes that fuzz side by side from sharing a
        // folder.
        path_ = std::filesystem::temp_directory_path() /
                ("pomvella-fuzz-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~ProcessFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps removal from throwing out of a destructor that runs at
        // exit.
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& ScratchFolder()
{
    // The folder is made on first use.
    static const ProcessFolder folder;
    return folder.Path();
}

void WriteInputFile(const std::filesystem::path& path, ByteSpan bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    POMVELLA_FUZZ_CHECK(out.good());
}

void CheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace pomvella::fuzz
