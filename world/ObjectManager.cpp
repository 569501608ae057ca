#include "world/ObjectManager.h"

ObjectManager* gObjects = nullptr;

int16_t ObjectManager::SumResourceRates(int player, ResourceAmounts& income, ResourceAmounts& limits,
                                        int atLimitFlag, int mode) {
    for (int r = 0; r < kResourceCount; ++r) {
        income.amounts[r] = 0;
        limits.amounts[r] = kBaseResourceLimit;
    }
    return 0;
}

void ObjectManager::RemoveReferences(GameObject*) {}
