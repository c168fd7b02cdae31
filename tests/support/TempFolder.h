/*
 * Makes a uniquely named folder under the system temporary directory on construction and deletes
 * it with all its content on destruction, giving each test a private working area. Copying is
 * disabled so that one object alone owns and removes a given folder. The / operators join names
 * onto it, passing text names through PathFromUtf8 and joining path arguments as they stand.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "base/Utf8Path.h"

namespace pomvella::testing {

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device entropy;
        // Two random numbers in the name keep tests that run at the same time from sharing a
        // folder.
        path_ = std::filesystem::temp_directory_path() /
                ("pomvella-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Owner permissions are added back first so a test that left the folder read-only cannot
        // block its removal; errors land in ignored so the destructor never throws.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Names in UTF-8 text, or paths.
    std::filesystem::path operator/(const char* name) const { return path_ / PathFromUtf8(name); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / PathFromUtf8(name); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace pomvella::testing
