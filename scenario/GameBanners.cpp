#include "scenario/GameBanners.h"

#include "engine/core/GameState.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/Scene.h"
#include "scenario/GameSessionFlags.h"

namespace {

constexpr int16_t kVictoryAnnouncement = 12;
constexpr int16_t kDefeatAnnouncement = 13;

ResultBannerFactory gResultBannerFactory = nullptr;
PROGRAM_STATE(gResultBannerFactory);

void ShowResultBanner(bool victory) {
    if (gMap != nullptr) {
        // A panel still open would refuse the banner, and the game could never end. It goes
        // first: a banner it may be resumes the game when it closes, the new one pauses it again.
        gMap->ClosePopup();
        (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
        if (gResultBannerFactory != nullptr) {
            if (MapPopup* banner = gResultBannerFactory(victory)) gMap->AttachPopup(banner);
        }
    }
    if (gScene != nullptr) (void)gScene->PlayAnnouncement(victory ? kVictoryAnnouncement : kDefeatAnnouncement);
    gGameOver = 1;
}

}  // namespace

void SetResultBannerFactory(ResultBannerFactory factory) { gResultBannerFactory = factory; }

void ShowVictoryBanner() { ShowResultBanner(true); }

void ShowDefeatBanner() { ShowResultBanner(false); }
