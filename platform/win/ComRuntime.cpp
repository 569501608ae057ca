/*
 * Keeps one atomic count for the process, which starts raise and stops lower.
 */
#include "platform/win/ComRuntime.h"

#include <atomic>

namespace {

std::atomic<int32_t> gComInitCount{0};

}  // namespace

void ComInitialize() {
    gComInitCount.fetch_add(1, std::memory_order_relaxed);
}

bool ComUninitialize() {
    int32_t count = gComInitCount.load(std::memory_order_relaxed);
    while (count > 0) {
        // A failed exchange puts the current value in count, so the loop tests for 0 again before
        // retrying.
        if (gComInitCount.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

int32_t ComInitCount() {
    return gComInitCount.load(std::memory_order_relaxed);
}
