#include "scenario/SideSetup.h"

#include "engine/core/GameState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

uint8_t gHealBonus[kSideCount] = {};
GAME_STATE(gHealBonus);

void QueueProductionAtBuilding(int16_t side, int32_t buildingId, uint32_t code) {
    Building* building = gObjects != nullptr ? gObjects->FindBuilding(buildingId, side) : nullptr;
    if (building == nullptr) return;
    if (building->GetProductCode() == 0) {
        (void)building->QueueProduction(code);
    } else {
        OrderNode order;
        order.kind = kOrderProduce;
        order.targetPlayer = side;
        order.targetId = static_cast<int32_t>(code);
        (void)building->Orders().PushBack(order);
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, side, buildingId);
}

void SetupSidesAtStart(int16_t) {}
