/*
 * Runs one step of the game for each RunGameTick call, sharing the work between a GameTickScreen
 * for the interface and a GameTickWorld for the simulation. A tick first does the interface work,
 * then the player pass and weather, then income, the computer player's turn and the map frame, and
 * last the open panel. gGameRunState picks which of these run, and gTickCounters spaces out the
 * rarer ones. The first tick of a loaded world is special: FirstTickSetUp and FirstTickCompletion
 * do its extra work, and gGameScreenStarted marks it as done.
 */
#include "scenario/GameTick.h"

#include "ai/world/AiRoster.h"
#include "audio/MusicManager.h"
#include "engine/core/GameState.h"
#include "engine/core/Options.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/Income.h"
#include "rules/TechAvailability.h"
#include "scenario/EventSystem.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSession.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScriptedSequence.h"
#include "scenario/SessionServices.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

uint8_t gGameScreenActive = 0;
GAME_STATE(gGameScreenActive);
uint8_t gGameScreenStarted = 0;
GAME_STATE(gGameScreenStarted);
int32_t gGameScreenTickCount = 0;
GAME_STATE(gGameScreenTickCount);
uint8_t gCountdownEnabled = 0;
GAME_STATE(gCountdownEnabled);
int32_t gCountdownSeconds = 0;
GAME_STATE(gCountdownSeconds);
uint8_t gAllPlayersFinished = 0;
GAME_STATE(gAllPlayersFinished);
GameObject* gHighlightedObject = nullptr;
GAME_STATE(gHighlightedObject);

namespace {

// Each schedule has its own counter, so the idle animations of a scripted sequence do not shift
// the phase of those in normal play.
struct TickCounters {
    int32_t events = 0;
    int16_t runningIdle = 0;
    int16_t scriptedIdle = 0;
    int16_t occupancy = 0;
    int16_t ai = 0;
};
TickCounters gTickCounters;
GAME_STATE(gTickCounters);

constexpr int32_t kCampaignMusicCue = 28;
constexpr int32_t kGameMusicCue = 6;
constexpr int32_t kGammaStep = 8191;
constexpr int32_t kStartCounterLayout = 4;

GameTickWorld gStandingWorld;
// Starts at the standing set and returns to it on null, so the tick can call through it unchecked.
GameTickWorld* gTickWorld = &gStandingWorld;

bool ScreenHeld() { return gGraphics != nullptr && gGraphics->IsScreenHeld(); }

// The counter runs 0 to 4 and wraps, so from 0 the fifth call brings it back to 0 and triggers the
// idle animation.
void StepIdle(int16_t& counter) {
    counter = static_cast<int16_t>((counter + 1) % kIdleTickPeriod);
    if (counter == 0) gTickWorld->RandomIdle();
}

// The first tick's set-up. Creations the start queued are flushed first, so every game starts from
// the same world whatever run state the last one left: the hero's items, the fog and the tech
// passes below see the starting forces.
void FirstTickSetUp(GameTickScreen& screen) {
    gTickWorld->FlushCreations();
    // gMap needs no check here: RunGameTick calls this only when the map exists and its world is
    // loaded.
    gMap->SetResourceCounterLayout(kStartCounterLayout);
    gMap->RequestFullRedraw();
    screen.InvalidateControlPanel();
    // Later ticks no longer count as the first; the current one still does, through the local
    // firstTick in RunGameTick.
    gGameScreenStarted = 1;
    SetGameRunState(kGameRunRunning);
    PlayMusicCue(gGameMode == kGameModeCampaign ? kCampaignMusicCue : kGameMusicCue);
}

void FirstTickCompletion(GameTickScreen& screen) {
    if (gGraphics != nullptr) {
        (void)gGraphics->AddDirtyRect(0, 0, 1024, 768);
    }
    screen.InvalidateControlPanel();
    if (gGraphics != nullptr) {
        // Each brightness step lowers the gamma by 8191: step 0 gives 65535, and step 4 gives
        // 65535 - 32764 = 32771.
        const int32_t gamma = 65535 - kGammaStep * gOptions.brightness;
        gGraphics->SetGamma(gamma, gamma, gamma, 0);
    }
    if (gScene != nullptr) gScene->BuildVolumeTable();
    if (gGraphics != nullptr) gGraphics->PresentFrame(true, true, true, true);
    screen.SendHeroItems();
    (void)gTechAvailability.UpdateBuildings();
    (void)gTechAvailability.UpdateUnits();
    if (gScene != nullptr) {
        // Fog takes precedence: the starting forces reveal when it is on, and merely explore when
        // there is shroud without fog.
        if (FogEnabled(gFogOfWar)) {
            gScene->RevealAroundSprites();
        } else if (ShroudEnabled(gFogOfWar)) {
            gScene->ExploreAroundSprites();
        }
    }
    // While the hold lasts, RunGameTick skips the event checks, cursor, control panel and
    // scrolling.
    if (gGraphics != nullptr) gGraphics->SetScreenHold(false);
    if (gMap != nullptr) gMap->RequestFullRedraw();
    screen.PlaceMinimap();
    if (gCountdownEnabled != 0 && gGameMode != kGameModeMultiplayer && gMap != nullptr) {
        gMap->ResyncCountdownClock();
        gMap->StartCountdown(gCountdownSeconds, -1);
    }
    screen.DrawScoreOverlay(1);
}

}  // namespace

void GameTickWorld::FlushCreations() { FlushPendingCreations(); }
void GameTickWorld::EventCheck() {
    if (gEventSystem != nullptr) gEventSystem->Tick();
}
void GameTickWorld::RandomIdle() {
    if (gScene != nullptr) (void)gScene->TryRandomIdle();
}
void GameTickWorld::UpdatePlayers(int32_t now) {
    if (gObjects != nullptr) gObjects->UpdatePlayers(now);
}
void GameTickWorld::RollWeather(int32_t now) {
    if (gWorldEffects != nullptr) gWorldEffects->RollWeather(now);
}
void GameTickWorld::DeliverIncome(int32_t now) { DeliverPendingIncome(now); }
void GameTickWorld::ComputerPlayerStep() {
    if (gAiRoster != nullptr && gScene != nullptr && gScene->aiHeld == 0) gAiRoster->Tick();
}
void GameTickWorld::ThinkObjects(int16_t player) {
    if (gObjects != nullptr) gObjects->ThinkAll(player);
}
void GameTickWorld::StepLivestock() {
    if (gObjects != nullptr) gObjects->MoveLivestock();
}
void GameTickWorld::RenderFrame() {
    if (gMap != nullptr) (void)gMap->RenderFrame(0, -1, -1, -1, -1);
}
void GameTickWorld::RefreshOccupancy() {
    if (gObjects != nullptr) gObjects->ReoccupyAllCells();
}

void SetGameTickWorld(GameTickWorld* world) { gTickWorld = world != nullptr ? world : &gStandingWorld; }

void SetGameScreenActive(uint8_t active) { gGameScreenActive = active; }
void SetGameScreenStarted(uint8_t started) { gGameScreenStarted = started; }
void SetGameScreenCountdown(uint8_t enabled, int32_t seconds) {
    gCountdownEnabled = enabled;
    gCountdownSeconds = seconds;
}

void ResetGameTickCounters() { gTickCounters = TickCounters{}; }

void RunAiFrameStep() {
    // Once the game is over only a network game goes on: the others still play there.
    if (gGameOver != 0 && gGameMode != kGameModeMultiplayer) return;
    // The counter advances even when IsInGame is 0, and only the call that wraps it from 9 to 0
    // does the work below.
    gTickCounters.ai = static_cast<int16_t>((gTickCounters.ai + 1) % kAiTickPeriod);
    if (gTickCounters.ai != 0 || IsInGame() == 0) return;
    const bool tutorial = gGameMode == kGameModeTutorial;
    // A scripted sequence moves the objects itself.
    if (gNisPlayer == nullptr) {
        gTickWorld->ComputerPlayerStep();
        gTickWorld->ThinkObjects(static_cast<int16_t>(gLocalPlayer));
        if (!tutorial) gTickWorld->ThinkObjects(kNeutralSide);
    }
    // The host alone moves the livestock, and their wandering reaches the others as orders.
    if (IsHostMachine() && !tutorial) gTickWorld->StepLivestock();
}

void RunGameTick(GameTickScreen* screenOrNull, int32_t now) {
    GameTickScreen none;
    GameTickScreen& screen = screenOrNull != nullptr ? *screenOrNull : none;
    // Read once before any work, but asked again before scrolling, so a hold taken by the steps in
    // between stops the scrolling in the same tick.
    const bool held = ScreenHeld();
    // A game's first tick waits for play to begin and then starts from its set-up below, whatever
    // run state the last game left: no world step runs before the pending creations are flushed
    // and the starting forces stand.
    const bool firstTick = gGameScreenStarted == 0 && gMap != nullptr && gMap->IsWorldLoaded();
    if (firstTick) {
        if (gGameScreenActive == 0) return;
        // Pausing keeps the two running-state blocks below from acting before FirstTickSetUp,
        // which sets the state to running.
        gGameRunState = kGameRunPaused;
    }
    if (gGameRunState == kGameRunRunning && !held) {
        screen.ShiftReleaseWork();
        // In a running, unheld game an inactive screen still gets its Shift work but ends the tick
        // here, so no counter advances and no world step runs.
        if (gGameScreenActive == 0) return;
        if (++gTickCounters.events >= kEventTickPeriod) {
            gTickCounters.events = 0;
            gTickWorld->EventCheck();
        }
        screen.UpdateCursor();
        ++gGameScreenTickCount;
        screen.ControlPanelTick();
        if (gMap != nullptr && gMap->IsWorldLoaded() && gGameScreenStarted != 0 && !ScreenHeld()) {
            screen.Scroll();
            if (gMap->ArePlayerScoresShown()) screen.DrawScoreOverlay(0);
            gMap->CommitViewOrigin();
            gMap->AnimateTerrain();
            if (gSprites != nullptr) gSprites->AgePictures();
        }
    }
    // A held screen does not stop this block: idle animations, the player pass and the weather go
    // on.
    if (gGameRunState == kGameRunRunning) {
        StepIdle(gTickCounters.runningIdle);
        gTickWorld->UpdatePlayers(now);
        gTickWorld->RollWeather(now);
    }
    if (firstTick) FirstTickSetUp(screen);
    // Without a map the tick goes on at its last step.
    if (gMap == nullptr) {
        if (firstTick) FirstTickCompletion(screen);
        return;
    }
    if (gGameRunState == kGameRunRunning) {
        if (gGameScreenStarted != 0) {
            gTickWorld->DeliverIncome(now);
            RunAiFrameStep();
            // The first tick draws no map frame here, since FirstTickCompletion presents a frame
            // itself.
            if (!firstTick) {
                gTickWorld->RenderFrame();
                // The old value is compared, so 201 frames raise the counter to 201 and the 202nd
                // refreshes the cells and resets it to 0.
                if (gTickCounters.occupancy++ > kOccupancyRefreshFrames) {
                    gTickCounters.occupancy = 0;
                    gTickWorld->RefreshOccupancy();
                }
            }
        }
    } else {
        if (gHighlightedObject != nullptr && gHighlightedObject->GetSprite() != nullptr) {
            gHighlightedObject->GetSprite()->Invalidate();
        }
        // A scripted sequence still gets map frames and idle animations; the other states that are
        // not running get neither here.
        if (gGameRunState == kGameRunScriptedSequence) {
            StepIdle(gTickCounters.scriptedIdle);
            gTickWorld->RenderFrame();
        }
    }
    if (screen.PanelTick()) return;
    if (firstTick) FirstTickCompletion(screen);
    // Checked last, after the first tick is complete, so the banner appears only if the finished
    // message has not arrived by then.
    if (firstTick && gGameMode == kGameModeMultiplayer && gSessionReady != 0 && gAllPlayersFinished == 0) {
        screen.ShowWaitingBanner();
    }
}
