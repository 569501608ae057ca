/*
 * Copies reported stocks into this machine's buildings, leaving alone the sides it runs itself.
 * Entries are handled one by one.
 */
#include "net/ResourceStockMessage.h"

#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

void ApplyResourceStock(GameMessage* message) {
    const auto r = ReadRecord<ResourceStockRecord>(message);
    if (!IsValidSide(r.player)) {
        CountDroppedMessage();
        return;
    }
    if (IsPlayerLocallyControlled(r.player) || gObjects == nullptr) return;
    for (int i = 0; i < kResourceStockEntries; ++i) {
        // An empty entry is normal and isn't counted as dropped.
        if (r.ids[i] < 0) continue;
        Building* building = gObjects->FindBuilding(r.ids[i]);
        if (building == nullptr || r.values[i] < 0) {
            CountDroppedMessage();
            // A bad entry costs only itself; the remaining ones are still applied.
            continue;
        }
        building->SetResourceStock(r.values[i]);
    }
}
