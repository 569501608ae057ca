// The local hero's pick-up: a resource bundle lying next to it is taken at once, any other item
// opens the exchange panel.

#include "map/UnitSpritePickups.h"

#include "audio/SoundSystem.h"
#include "audio/SoundTypes.h"
#include "audio/world/SceneSound.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/MapItemVisibilityMessage.h"
#include "net/PlayerState.h"
#include "rules/Resources.h"
#include "world/InterfaceHooks.h"
#include "world/MapItem.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <limits>

namespace {

// The panel's handlers hold the scene's tick count at 0, so it does not reopen while it is shown
// or just after it closed.
constexpr int32_t kPanelReopenTicks = 200;

void TakeBundle(const MapItem& item, int32_t resource) {
    ResourceAmounts amounts{};
    const int32_t amount = item.Record().entries[0].amount;
    amounts.amounts[resource] = static_cast<int16_t>(
        std::clamp<int32_t>(amount, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    AddResources(gLocalPlayer, amounts);
    if (gSoundSystem != nullptr) {
        (void)gSoundSystem->PlaySoundOnce("goodselect.wav", 0, static_cast<float>(kCentrePan), EffectsVolume(),
                                          kSoundSourceEffects);
    }
    SendMapItemVisibility(item.GetId(), true);
}

void OpenExchangePanel() {
    if (gScene == nullptr || gScene->tickCount <= kPanelReopenTicks || gMap == nullptr) return;
    const MapPopup* open = gMap->Popup();
    if (open != nullptr) {
        // Another panel keeps the map to itself.
        if (open->PanelKind() != kItemExchangePanelKind) return;
        gMap->ClosePopup();
    }
    MapPopup* panel = gInterfaceHooks->CreateItemExchangePanel();
    if (panel == nullptr) return;
    gMap->AttachPopup(panel);
    gInterfaceHooks->InvalidatePanel();
}

}  // namespace

bool UnitSprite::CheckItemsNearby() {
    if (gPathGrid == nullptr || OwnerUnit() == nullptr) return false;
    const int32_t column = GetTileColumn();
    const int32_t row = GetTileRow();
    const int32_t left = std::max(0, column - 1);
    const int32_t right = std::min(gPathGrid->Width() - 1, column + 1);
    const int32_t top = std::max(0, row - 1);
    const int32_t bottom = std::min(gPathGrid->Height() - 1, row + 1);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            MapItem* item = gPathGrid->GetItemPile(x, y);
            if (item == nullptr) continue;
            // Only the row's first pile counts; a taken or empty one ends the row.
            if (!item->IsAvailable()) break;
            const int32_t resource = item->BundleResource();
            if (resource >= 0) {
                TakeBundle(*item, resource);
            } else {
                OpenExchangePanel();
            }
            return true;
        }
    }
    return false;
}

void PickUpNearbyItems(MapSprite* sprite, int16_t, int16_t) {
    if (sprite == nullptr || sprite->GetSpriteKind() != kSpriteKindUnit) return;
    (void)static_cast<UnitSprite*>(sprite)->CheckItemsNearby();
}
