#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <filesystem>

// Shared by the halves of the platform file: the temporary files that a
// signal (Windows: a console close or interrupt) must remove.
namespace pomvella::platform {

// A signal handler can reach nothing but static storage, so this is the one
// piece of process-wide state: slots are filled and cleared outside the
// handler, which only reads them.
inline constexpr std::size_t kCleanupSlots = 8;
inline constexpr std::size_t kCleanupPathLength = 4096;
struct CleanupSlot {
    volatile std::sig_atomic_t used = 0;
    std::filesystem::path::value_type path[kCleanupPathLength] = {};
};
extern std::array<CleanupSlot, kCleanupSlots> cleanupSlots;

// Installs the system's handlers once; each half of the platform file has one.
void InstallCleanupHandlers();

}  // namespace pomvella::platform
