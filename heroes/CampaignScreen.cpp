#include "heroes/CampaignScreen.h"

#include "frontend/MainMenu.h"
#include "heroes/data/CampaignProgress.h"
#include "heroes/data/HeroRecord.h"

namespace {

ConnectionChoice gKeptChoice = {};

}  // namespace

namespace CampaignScreen {

void Open(ConnectionChoice choice) {
    gKeptChoice = choice;
    CampaignProgress progress{};
    if (!ReadCampaignProgress(gCurrentHero, progress)) {
        progress = CampaignProgress::New(gCurrentHero);
        (void)WriteCampaignProgress(gCurrentHero, progress);
    }
    SetCampaignProgress(progress);
    // Leaving the campaign screen shows the menu with its title idle.
    ShowMainMenu(0);
}

void Reopen() { Open(gKeptChoice); }

}  // namespace CampaignScreen
