/*
 * Fills and clears the cleanup slots that the signal handlers read: a path is copied whole before
 * its slot is marked used, so a handler never sees half a name.
 */
#include "base/PlatformCleanup.h"

#include <algorithm>
#include <atomic>

#include "base/Platform.h"

namespace pomvella::platform {

std::array<CleanupSlot, kCleanupSlots> cleanupSlots;

bool RemoveOnSignal(const std::filesystem::path& path)
{
    const auto& native = path.native();
    if (native.size() >= kCleanupPathLength)
        return false;
    InstallCleanupHandlers();
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used)
            continue;
        std::copy(native.begin(), native.end(), slot.path);
        slot.path[native.size()] = 0;
        // Keeps the compiler from moving the store to used ahead of the copy that a handler reads.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slot.used = 1;
        return true;
    }
    return false;
}

void KeepOnSignal(const std::filesystem::path& path)
{
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used && path.native() == slot.path)
            slot.used = 0;
    }
}

}  // namespace pomvella::platform
