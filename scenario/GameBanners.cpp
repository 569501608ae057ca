#include "scenario/GameBanners.h"

#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/Scene.h"
#include "scenario/GameSessionFlags.h"
#include "world/InterfaceHooks.h"

namespace {

void ShowResultBanner(bool victory) {
    gInterfaceHooks->CancelDragSelect();
    if (gMap != nullptr) {
        // A panel still open would refuse the banner, and the game could never end. It goes
        // first: a banner it may be resumes the game when it closes, the new one pauses it again.
        gMap->ClosePopup();
        (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
        if (MapPopup* banner = gInterfaceHooks->CreateResultBannerPanel(victory)) gMap->AttachPopup(banner);
    }
    if (gScene != nullptr) (void)gScene->PlayAnnouncement(victory ? kVictoryAnnouncement : kDefeatAnnouncement);
    gGameOver = 1;
}

}  // namespace

void ShowVictoryBanner() { ShowResultBanner(true); }

void ShowDefeatBanner() { ShowResultBanner(false); }
