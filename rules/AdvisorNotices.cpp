/*
 * Keeps the two advisor flags and plays the unit-limit announcement, which does not consult them.
 */
#include "rules/AdvisorNotices.h"

#include "engine/core/GameState.h"
#include "map/Scene.h"

namespace {

constexpr int16_t kUnitLimitAnnouncement = 2;

}  // namespace

uint8_t gAdvisorBuildingNotices = 0;
GAME_STATE(gAdvisorBuildingNotices);
uint8_t gAdvisorUnitNotices = 0;
GAME_STATE(gAdvisorUnitNotices);

void SetAdvisorBuildingNotices(uint8_t on) { gAdvisorBuildingNotices = on; }
void SetAdvisorUnitNotices(uint8_t on) { gAdvisorUnitNotices = on; }

void PlayAdvisorNotice(int16_t quiet) {
    // Without a scene the notice is dropped, not kept for later.
    if (quiet == 0 && gScene) gScene->PlayAnnouncement(kUnitLimitAnnouncement);
}
