#include "rules/MemoryBudgets.h"

#include "engine/core/GameState.h"
#include "platform/win/PlatformMemory.h"

#include <cstdint>

MemoryBudgets gMemoryBudgets;
PROGRAM_STATE(gMemoryBudgets);

namespace {

struct MapBudgetStep {
    int32_t fromMegabytes;
    int32_t bytes;
};

// Highest step first: the first one the machine reaches applies.
constexpr MapBudgetStep kMapBudgetSteps[] = {
    {200, 41943040}, {100, 31457280}, {50, 25165824}, {32, 16777216}, {24, 14680064}, {16, 12582912},
};
constexpr int32_t kSmallestMapBudget = 8388608;
constexpr int64_t kMegabyte = 1048576;

// The count is kept in 32 signed bits; larger machines count as the largest such count rather
// than wrapping to a negative size. A system that does not answer counts as a large one too, so
// that sprites still draw.
int32_t InstalledMemoryCount(uint64_t installedBytes) {
    if (installedBytes == 0 || installedBytes > static_cast<uint64_t>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(installedBytes);
}

}  // namespace

int32_t MapBitmapBudgetFor(int32_t megabytes) {
    for (const MapBudgetStep& step : kMapBudgetSteps) {
        if (megabytes >= step.fromMegabytes) return step.bytes;
    }
    return kSmallestMapBudget;
}

MemoryBudgets BudgetsForInstalledMemory(uint64_t installedBytes) {
    const int32_t total = InstalledMemoryCount(installedBytes);
    // Division truncates toward zero, so 16 MiB gives -1, not -2.
    const int32_t megabytes = static_cast<int32_t>((static_cast<int64_t>(total) - kMemoryReserve) / kMegabyte);
    MemoryBudgets budgets;
    budgets.imageOutsideGame = kImageBudgetOutsideGame;
    budgets.imageInGame = kImageBudgetInGame;
    budgets.mapBitmaps = MapBitmapBudgetFor(megabytes);
    budgets.sprites = static_cast<int32_t>(static_cast<int64_t>(total) - budgets.mapBitmaps - kMemoryReserve);
    return budgets;
}

void ComputeMemoryBudgets() { gMemoryBudgets = BudgetsForInstalledMemory(PlatformInstalledMemoryBytes()); }
