/*
 * Answers with the override if one is set, otherwise with page count times page size from sysconf.
 */
#include "platform/win/PlatformMemory.h"

#include <atomic>
#include <unistd.h>

namespace {
std::atomic<uint64_t> gInstalledMemoryOverride{0};
}

uint64_t PlatformInstalledMemoryBytes() {
    const uint64_t fixed = gInstalledMemoryOverride.load(std::memory_order_relaxed);
    if (fixed != 0) return fixed;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when it cannot tell, which would turn into a huge number once cast to
    // unsigned.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

void SetPlatformInstalledMemoryOverride(uint64_t bytes) {
    gInstalledMemoryOverride.store(bytes, std::memory_order_relaxed);
}
