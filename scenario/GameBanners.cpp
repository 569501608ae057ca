#include "scenario/GameBanners.h"

#include "map/Map.h"
#include "map/Scene.h"
#include "scenario/GameSessionFlags.h"
#include "world/InterfaceHooks.h"

#include <cstdint>

namespace {

void ShowResultBanner(bool victory) {
    gInterfaceHooks->CancelDragSelect();
    if (gMap != nullptr) {
        (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
        if (MapPopup* banner = gInterfaceHooks->CreateResultBannerPanel(victory)) gMap->AttachPopup(banner);
    }
    if (gScene != nullptr) (void)gScene->PlayAnnouncement(victory ? kVictoryAnnouncement : kDefeatAnnouncement);
    gGameOver = 1;
}

}  // namespace

void ShowVictoryBanner() { ShowResultBanner(true); }

void ShowDefeatBanner() { ShowResultBanner(false); }
