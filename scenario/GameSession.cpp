/*
 * Builds, starts and ends a game whose world lives in globals such as gMap, gScene and gObjects. A
 * game start frees the last world, resets the per-game globals around the set-up's decisions,
 * seeds the shared dice, builds an empty world and fills it from a scenario file or the random map
 * generator. LeadIntoPlay then goes to BeginGamePlay, directly or by way of a screen, where sides
 * and retinues are placed and events enabled. EndGameSession collects the retinue before it
 * deletes the world and opens the next screen. The steps depend on their order, since a reset
 * wipes what was written before it and a deleted part can no longer be read.
 */
#include "scenario/GameSession.h"

#include "ai/world/AiRoster.h"
#include "ai/world/SectorMap.h"
#include "heroes/data/Retinue.h"
#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/ScreenEffects.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/DeferredMessages.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformThread.h"
#include "rules/Alliances.h"
#include "rules/GameDataLoader.h"
#include "rules/MemoryBudgets.h"
#include "rules/ResearchState.h"
#include "rules/ResourceFlow.h"
#include "rules/Resources.h"
#include "rules/SpritePreload.h"
#include "rules/TechTree.h"
#include "scenario/EventSystem.h"
#include "scenario/GameEnd.h"
#include "scenario/GameMode.h"
#include "scenario/GameTick.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "scenario/RandomMapDice.h"
#include "scenario/RandomMapGenerator.h"
#include "scenario/ScenarioFile.h"
#include "scenario/SessionHooks.h"
#include "scenario/SessionServices.h"
#include "scenario/SideSetup.h"
#include "scenario/StartPositions.h"
#include "scenario/VictoryConditions.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/PlayerHeroes.h"
#include "world/QuestSlot.h"
#include "world/UnitHoldTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// Raw bytes of the set-up, read at fixed offsets: the handicap switch is a single byte, while the
// victory type and the starting units are 16-bit values read through LoadI16.
uint8_t gLobbySettings[kLobbySettingsSize] = {};
GAME_STATE(gLobbySettings);
int32_t gGameSeed = 0;
GAME_STATE(gGameSeed);
int16_t gLobbySlotHeroLevels[6] = {};
GAME_STATE(gLobbySlotHeroLevels);
int16_t gLobbyPlayerCount = 0;
GAME_STATE(gLobbyPlayerCount);

uint8_t gRandomMapGame = 0;
GAME_STATE(gRandomMapGame);
uint8_t gShortGame = 0;
GAME_STATE(gShortGame);
int32_t gGameStartTime = 0;
GAME_STATE(gGameStartTime);
// Zeroed when play begins and filled in by EndGameSession from the game time since gGameStartTime,
// so it is no running clock during play.
int32_t gPlayTimeMs = 0;
GAME_STATE(gPlayTimeMs);
char gScenarioFileName[260] = {};
GAME_STATE(gScenarioFileName);
// Kept symmetric: RollAiRelations writes every value to both [r][c] and [c][r].
int16_t gAiHostility[kSideCount][kSideCount] = {};
GAME_STATE(gAiHostility);

// Indexed by the level gap minus one, so a gap of 1 gives 1 point and a gap of 6 gives 7.
// HandicapPoints extends it beyond its end.
const int16_t gHandicapTable[kHandicapTableSize] = {1,  2,  3,  4,  5,  7,  9,  10, 12, 14, 15, 17, 19, 20, 22,
                                                    24, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};

namespace {


constexpr int32_t kEndWaitMs = 50;
constexpr int32_t kSpriteSlots = 512;
constexpr int32_t kEaxSampleStep = 10;
constexpr int16_t kDeferExempt[] = {4000, 4001, 8};

// Starts call this again between their long steps; without a graphics device it does nothing.
void ShowHold() {
    if (gGraphics != nullptr) gGraphics->ShowHoldPicture(kHoldPicture);
}

// Takes the pointer by reference so that the global itself becomes null. The null tests in the
// functions below rely on this, and a second call does nothing.
template <typename T>
void Delete(T*& object) {
    delete object;
    object = nullptr;
}

void DeleteMap() {
    if (gMap == nullptr) return;
    gMap->FreeTerrain();
    Delete(gMap);
}

void DeleteWorldEffects() {
    if (gWorldEffects == nullptr) return;
    gWorldEffects->StopWeatherSounds();
    Delete(gWorldEffects);
}

// The objects go before the scene: a unit's destructor deletes a boost effect sprite of its own
// and clears its held cells, which must not happen after the scene freed every sprite.
void DeleteObjects() {
    if (gObjects == nullptr) return;
    gObjects->DeleteAll();
    Delete(gObjects);
}

void DeleteScene() {
    if (gScene == nullptr) return;
    gScene->StopSoundsAndClear();
    Delete(gScene);
}

void DeleteSprites() {
    if (gSprites == nullptr) return;
    gSprites->FreeAll();
    Delete(gSprites);
}

void DeleteSectorMap() {
    if (gSectorMap == nullptr) return;
    gSectorMap->Clear();
    Delete(gSectorMap);
}

void DeleteFog() {
    if (gFogOfWar == nullptr) return;
    gFogOfWar->FreeImages();
    Delete(gFogOfWar);
}

void DeletePathGrid() {
    if (gPathGrid == nullptr) return;
    gPathGrid->Free();
    Delete(gPathGrid);
    PathSearch::MarkTerrainStale();
}

void DeleteEventSystem() {
    if (gEventSystem == nullptr) return;
    (void)gEventSystem->Disable();
    Delete(gEventSystem);
}

// While this is null, MakeAiRoster falls back to a plain AiRoster.
AiRosterFactory gRosterFactory = nullptr;

// What the set-up decided before the start and the reset of every per-game global must keep:
// the sides, who plays them and who is allied with whom, the set-up's settings and seed, and the
// session they play in.
struct SetupDecisions {
    SideRecord sides[kSideCount];
    uint8_t alliances[kSideCount][kSideCount];
    uint8_t computer[kSideCount];
    uint8_t lobby[kLobbySettingsSize];
    int16_t slotLevels[6];
    int16_t playerCount;
    int32_t seed;
    int16_t fog;
    uint8_t shroud;
    uint8_t quests;
    int16_t levelOption;
    int32_t localPlayer;
    // Only the pointer is kept, so the session object itself has to live on through the reset.
    NetSession* session;
    uint8_t inGame;
    uint8_t randomMap;
    char scenario[sizeof gScenarioFileName];
    ScenarioHeader header;
    uint8_t sessionReady;
    uint8_t setupFlag;
    // Kept so that the game clock does not jump back at the reset; BeginGamePlay later takes its
    // start mark from that clock.
    int32_t gameTime;

    // Take and Give must cover the same fields. A global missing from both is lost in the reset,
    // and one that is given without being taken would get a stale value, because the one instance
    // is static and still holds what an earlier start left there.
    void Take() {
        std::memcpy(sides, gSides, sizeof sides);
        std::memcpy(alliances, gAlliances, sizeof alliances);
        std::memcpy(computer, gComputerPlayer, sizeof computer);
        std::memcpy(lobby, gLobbySettings, sizeof lobby);
        std::memcpy(slotLevels, gLobbySlotHeroLevels, sizeof slotLevels);
        std::memcpy(scenario, gScenarioFileName, sizeof scenario);
        header = gGameScenarioHeader;
        playerCount = gLobbyPlayerCount;
        seed = gGameSeed;
        fog = gFogSetting;
        shroud = gShroudSetting;
        quests = gQuestSetting;
        levelOption = gSetupLevelOption;
        localPlayer = gLocalPlayer;
        session = gNetSession;
        inGame = gInGame;
        randomMap = gRandomMapGame;
        sessionReady = gSessionReady;
        setupFlag = gLobbySetupFlag;
        gameTime = gGameTimeMs;
    }
    void Give() const {
        std::memcpy(gSides, sides, sizeof sides);
        std::memcpy(gAlliances, alliances, sizeof alliances);
        std::memcpy(gComputerPlayer, computer, sizeof computer);
        std::memcpy(gLobbySettings, lobby, sizeof lobby);
        std::memcpy(gLobbySlotHeroLevels, slotLevels, sizeof slotLevels);
        std::memcpy(gScenarioFileName, scenario, sizeof scenario);
        gGameScenarioHeader = header;
        gLobbyPlayerCount = playerCount;
        gGameSeed = seed;
        gFogSetting = fog;
        gShroudSetting = shroud;
        gQuestSetting = quests;
        gSetupLevelOption = levelOption;
        gLocalPlayer = localPlayer;
        gNetSession = session;
        gInGame = inGame;
        gRandomMapGame = randomMap;
        gSessionReady = sessionReady;
        gLobbySetupFlag = setupFlag;
        gGameTimeMs = gameTime;
    }
};

void ResetKeepingSetup() {
    // Large enough that it does not belong on the stack of a screen callback.
    static SetupDecisions kept;
    kept.Take();
    ResetGameState();
    kept.Give();
}

// The last world goes, objects before the scene and the sector map before the path grid its
// regions hang on.
void DeleteLastWorld() {
    DeleteMap();
    DeleteWorldEffects();
    DeleteSectorMap();
    DeleteObjects();
    DeleteScene();
    DeleteSprites();
    Delete(gAiRoster);
    DeleteFog();
    DeleteEventSystem();
    GetSessionHooks().DestroyControlPanel();
    DeletePathGrid();
}

// Set by a start that has freed the last world and reset the per-game globals, so the world it
// builds next does not reset them again: that would undo what the start wrote meanwhile (the
// seeded dice, the deferral of messages, the game screen's own state).
uint8_t gFreshGameBegun = 0;

// Has to be the first step of a start: a per-game global written before it is lost unless
// SetupDecisions keeps it. The flag is set after the reset and used up by the next BuildGameWorld.
void BeginFreshGame() {
    DeleteLastWorld();
    ResetKeepingSetup();
    gFreshGameBegun = 1;
}

// The shared dice of every machine start from the set-up's seed, not from the time of day of the
// first draw, so a game can be played again and every machine of a network game draws alike.
void SeedSharedDice() {
    SeedRandom(gGameSeed);
    gRandomUnseeded = 0;
}

// The points of the retinue screen; when none are due, or no retinue screen is installed, play
// begins at once.
void LeadIntoPlay(int16_t points, bool multiplayerBySetting) {
    SessionHooks& hooks = GetSessionHooks();
    if (gGameMode == kGameModeMultiplayer) {
        // Scenario games pass true, and any starting units other than zero open the retinue
        // screen; random maps pass false and need a sum above zero. With -1 points, a scenario
        // game would open the screen and a random map would go on to the synchronize screen.
        if (multiplayerBySetting ? points != 0 : points > 0) {
            SetDefaultSpritePalette(1);
            hooks.SetCursorShape(1);
            if (hooks.OpenRetinueScreen(points)) return;
        } else {
            SetDefaultSpritePalette(1);
            if (hooks.ShowSynchronizeScreen()) return;
        }
        (void)BeginGamePlay();
        return;
    }
    // Outside a network game there is no synchronize screen, so zero or negative points lead
    // straight to BeginGamePlay.
    if (points > 0) {
        SetDefaultSpritePalette(1);
        hooks.SetCursorShape(1);
        if (hooks.OpenRetinueScreen(points)) return;
    }
    (void)BeginGamePlay();
}

// Ends the state that IsSessionLoading reports. It runs as soon as LeadIntoPlay returns, which may
// be while a retinue or synchronize screen is still open and BeginGamePlay has yet to run.
void FinishStart() {
    GetSessionHooks().InvalidateControlPanel();
    gSessionReady = 1;
}

// A start that cannot go on: nothing waits for a world that will not come, and the player is told.
void AbandonStart() {
    // A scenario whose header cannot be read fails before BuildGameWorld has used the flag. Left
    // at 1, it would make a later build skip its reset.
    gFreshGameBegun = 0;
    StopDeferringMessages();
    SetGameScreenActive(0);
    GetSessionHooks().SetGameFrameEnabled(0);
    GetSessionHooks().LeaveGameScreen();
    DeleteWorldObjects(true);
    // Set although no world exists, because IsSessionLoading would otherwise stay true after the
    // failure.
    gSessionReady = 1;
    gGameMode = kGameModeMainMenu;
    if (gGraphics != nullptr) {
        gGraphics->SetPresentArea(-1, -1, -1, -1);
        gGraphics->SetPresentSuspended(false);
        gGraphics->SetImageMemoryBudget(gMemoryBudgets.imageOutsideGame);
    }
    GetSessionHooks().ShowStartFailure(GetGameText(kStartFailedText));
}

// Probes for the copy in the language folder by opening and closing it, and falls back to the bare
// file name. The folder is joined to the name without a separator, so gLanguageFolder has to end
// in one. The result of opening the archive is ignored, and the start goes on either way.
void OpenDialogArchive() {
    if (gArchives == nullptr) return;
    char name[300];
    std::snprintf(name, sizeof name, "%sDialogData.xcr", gLanguageFolder);
    FILE* file = PlatformFopen(name, "rb");
    if (file != nullptr) {
        std::fclose(file);
    } else {
        std::snprintf(name, sizeof name, "DialogData.xcr");
    }
    (void)gArchives->OpenArchive(name, false, false);
}

}  // namespace

// --- accessors ---

bool IsSessionLoading() { return gSessionReady != 1; }
int16_t GetVictoryType() { return LoadI16(gLobbySettings + kLobbyVictoryTypeAt); }
void SetInGame(uint8_t flag) { gInGame = flag; }
// The name is copied as 32 raw bytes and the 33rd is set to zero, so a name that fills the whole
// field still ends. The buffer is static: a later call overwrites the text an earlier caller may
// still hold.
const char* GetScenarioTitle() {
    static char title[33];
    if (gRandomMapGame != 0) return "Random";
    std::memcpy(title, gScenarioHeader.name, 32);
    title[32] = '\0';
    return title;
}
uint8_t WasShortGame() { return gShortGame; }

void SetAiRosterFactory(AiRosterFactory factory) { gRosterFactory = factory; }

// The caller owns the result, which may be null. BuildGameWorld keeps it in gAiRoster, which is
// released with delete, so a factory must return an object made with new.
AiRoster* MakeAiRoster() {
    if (gRosterFactory != nullptr) return gRosterFactory();
    return new (std::nothrow) AiRoster();
}

// --- building ---

void DeleteWorldObjects(bool freeSprites) {
    // Also used on a world that was only partly built: each of the deleters below passes over a
    // global that is still null.
    GetSessionHooks().DestroyControlPanel();
    DeleteMap();
    Delete(gAiRoster);
    DeleteEventSystem();
    DeleteWorldEffects();
    DeleteSectorMap();
    DeleteObjects();
    DeleteScene();
    // When the sprites are not freed they stay in gSprites until DeleteLastWorld removes them at
    // the next build or start.
    if (freeSprites) DeleteSprites();
    DeleteFog();
    DeletePathGrid();
    // The heroes are units that went with the objects above, so these pointers would dangle.
    for (Unit*& hero : gPlayerHeroes) hero = nullptr;
}

// Makes an empty world of the given size in the globals; filling it is the caller's work. On
// false, the parts made so far may remain there until AbandonStart, DeleteWorldObjects or the next
// build frees them.
bool BuildGameWorld(int32_t width, int32_t height, bool forPlay) {
    DeleteLastWorld();
    // Every per-game global starts fresh, apart from what the set-up decided for this game; a
    // start has done so already, before it wrote its own state.
    if (gFreshGameBegun == 0) ResetKeepingSetup();
    // The flag counts for one build only, so a later build without BeginFreshGame does its own
    // reset.
    gFreshGameBegun = 0;

    // Overrides the value carried through the reset; BeginGamePlay reads it to choose between the
    // bottom panel and the plain resource counter layout.
    gInGame = forPlay ? 1 : 0;
    gObjectSerial = 14000;
    gSpriteSerial = 0;

    const bool wide = forPlay && GetDisplayWidth() == 1024;
    const int32_t screenWidth = wide ? 1024 : 800;
    const int32_t screenHeight = wide ? 768 : 600;
    // The view is lower than the screen: in play 768 - 618 and 600 - 450 both leave 150 rows below
    // it, and outside play 600 - 448 leaves 152.
    const int32_t viewHeight = !forPlay ? 448 : (wide ? 618 : 450);
    gMap = new (std::nothrow) Map(0, 0, screenWidth, screenHeight, 0, 0, screenWidth, viewHeight, width, height);
    if (forPlay) {
        gFogOfWar = new (std::nothrow) FogOfWar(gFogSetting == 1 || gFogSetting == 2, gShroudSetting != 0);
    } else {
        gFogOfWar = new (std::nothrow) FogOfWar(false, false);
    }
    gWorldEffects = new (std::nothrow) WorldEffects();
    if (gMap == nullptr || gWorldEffects == nullptr) return false;
    // A constructor cannot return a failure, so a map without terrain shows up only through this
    // test.
    if (!gMap->IsTerrainLoaded()) {
        DeleteMap();
        return false;
    }
    gSprites = new (std::nothrow) SpriteSet(kSpriteSlots, gMemoryBudgets.sprites);
    if (gSprites == nullptr) return false;
    if (gGraphics != nullptr) gGraphics->SetImageMemoryBudget(gMemoryBudgets.imageInGame);
    if (!LoadGameData()) return false;
    (void)BuildTechTree();
    gScene = new (std::nothrow) Scene(height);
    if (gScene == nullptr) return false;
    gObjects = new (std::nothrow) ObjectManager();
    if (gObjects == nullptr) return false;
    gPathGrid = new (std::nothrow) PathGrid();
    if (gPathGrid == nullptr || !gPathGrid->Create(gMap, width, height)) return false;
    gPathGrid->ClearOccupants();
    // A roster that cannot be made leaves the computer players idle, as before.
    Delete(gAiRoster);
    gAiRoster = MakeAiRoster();
    if (!forPlay) gMap->SetResourceCounterLayout(0);
    return true;
}

// --- starts ---

int32_t RandomMapDensity(int32_t choice) {
    // Choices 1 to 4 become the generator's densities and any other value passes through, so 0
    // stays 0. StartRandomMapGame converts its choice here, while StartEditorRandomMap hands its
    // density on unchanged.
    switch (choice) {
    case 1: return 4;
    case 2: return 9;
    case 3: return 16;
    case 4: return 24;
    default: return choice;
    }
}

// Makes up for the gap between this player's hero level and the highest level in the slots; a
// player at or above that level gets nothing. With an own level of 4 and a highest of 10, d is 5
// and the table gives 7 points.
int16_t HandicapPoints(bool handicapOn, int16_t ownLevel, const int16_t (&slotLevels)[6]) {
    int16_t largest = 0;
    for (const int16_t level : slotLevels) largest = std::max(largest, level);
    if (!handicapOn || largest <= ownLevel) return 0;
    const int32_t d = largest - ownLevel - 1;
    int32_t points = gHandicapTable[std::min(d, kHandicapTableSize - 1)];
    // Past the last table index, each further level adds 3 points, so two levels beyond it give
    // the last entry plus 6. The sum is kept in 32 bits and capped before the cast, so a huge gap
    // cannot wrap to a negative number.
    if (d > kHandicapTableSize - 1) points += 3 * (d - (kHandicapTableSize - 1));
    return static_cast<int16_t>(std::min<int32_t>(points, INT16_MAX));
}

// Makes a random map for editing: the world is built with forPlay off, no messages are deferred,
// and it returns without going through LeadIntoPlay.
bool StartEditorRandomMap(int32_t size, int32_t templateChoice, int32_t terrain, int32_t density, int32_t option) {
    BeginFreshGame();
    ClearItemSerials();
    gRandomMapGame = 1;
    SeedSharedDice();
    if (!BuildGameWorld(size, size, false)) return false;
    ScenarioHeader header;
    header.sideCount = gLobbyPlayerCount;
    header.width = header.height = size;
    // The map takes its size from an encoded header, so one is made up here although no file is
    // read.
    uint8_t bytes[kScenarioHeaderSize];
    header.Encode(bytes);
    (void)gMap->SetSizeFromHeader(bytes, sizeof bytes);
    gScenarioHeader = header;
    if (!GenerateRandomMap(gLobbyPlayerCount, terrain, size, templateChoice, density, option, 1)) {
        DeleteWorldObjects(true);
        return false;
    }
    (void)gMap->LoadPieceBitmaps();
    gMap->SetWorldLoaded();
    gMap->RequestFullRedraw();
    return true;
}

// Generates the map in the middle of a full game start. A failure in the build or the generator
// ends in AbandonStart, so on false the world is gone and the mode is back at the main menu.
bool StartRandomMapGame(int32_t size, int32_t templateChoice, int32_t terrain, int32_t density, int32_t option) {
    SessionHooks& hooks = GetSessionHooks();
    BeginFreshGame();
    // Must follow BeginFreshGame, whose reset would undo the deferral. It lasts until the map is
    // complete, and AbandonStart ends it when the start fails.
    StartDeferringMessages(static_cast<int32_t>(std::size(kDeferExempt)), kDeferExempt);
    gRandomMapGame = 1;
    ClearItemSerials();
    // From here IsSessionLoading reports true, until FinishStart or AbandonStart sets the value
    // back to 1.
    gSessionReady = 0;
    SeedSharedDice();
    hooks.SetGameFrameEnabled(0);
    SetGameScreenActive(0);
    SetGameScreenCountdown(0, 0);
    hooks.EnterGameScreen();
    ShowHold();
    if (!BuildGameWorld(size, size, true)) {
        AbandonStart();
        return false;
    }
    ShowHold();
    hooks.SetLoadingProgress(100);
    hooks.CloseLoadingScreen();
    ShowHold();
    ScenarioHeader header;
    header.sideCount = gLobbyPlayerCount;
    header.width = header.height = size;
    std::snprintf(gScenarioFileName, sizeof gScenarioFileName, "Random");
    // The copy is made before the kind and the two flags are set, so they reach
    // gGameScenarioHeader alone. The bytes given to the map and gScenarioHeader come from the
    // local header, where only the side count and the size were filled in.
    gGameScenarioHeader = header;
    gGameScenarioHeader.kind = gGameMode;
    gGameScenarioHeader.heroFlag = 1;
    gGameScenarioHeader.victoryFlag = 1;
    gGameMapWidth = static_cast<int16_t>(size);
    uint8_t bytes[kScenarioHeaderSize];
    header.Encode(bytes);
    (void)gMap->SetSizeFromHeader(bytes, sizeof bytes);
    gScenarioHeader = header;
    ShowHold();
    if (!GenerateRandomMap(gLobbyPlayerCount, terrain, size, templateChoice, RandomMapDensity(density), option, 0)) {
        // A machine that cannot build the map (its blocks or templates missing or unusable) leaves
        // a network game, so the others see it go, rather than play on another map.
        if (gGameMode == kGameModeMultiplayer && gNetSession != nullptr) {
            CloseAndClearPlayers(*gNetSession);
            gNetSession->Close();
        }
        hooks.CloseDialog(kRandomMapProgressDialog);
        AbandonStart();
        return false;
    }
    ShowHold();
    (void)gMap->LoadPieceBitmaps();
    gMap->RequestFullRedraw();
    gMap->SetWorldLoaded();
    StopDeferringMessages();
    (void)ResetGameCounters();
    gMap->RequestFullRedraw();
    if (gGraphics != nullptr) gGraphics->SetPresentSuspended(false);
    ClearRetinueSelection();
    PathSearch::InvalidateTerrain();
    // Handicap and starting units are added in every mode here: 7 handicap points and a setting of
    // 10 give 17. StartScenarioGame leaves the handicap out of a network game.
    const int16_t points = HandicapPoints(gLobbySettings[kLobbyHandicapAt] != 0, CurrentHeroLevel(),
                                          gLobbySlotHeroLevels) +
                           LoadI16(gLobbySettings + kLobbyStartingUnitsAt);
    if (gGameMode == kGameModeMultiplayer) hooks.CloseDialog(kRandomMapProgressDialog);
    LeadIntoPlay(points, false);
    FinishStart();
    return true;
}

// Follows the same path as a random map start, but takes the size from the file's header and the
// content from LoadScenarioFile. Each failure goes through AbandonStart, which frees whatever was
// built.
bool StartScenarioGame(const char* name) {
    SessionHooks& hooks = GetSessionHooks();
    BeginFreshGame();
    ShowHold();
    ClearItemSerials();
    StartDeferringMessages(static_cast<int32_t>(std::size(kDeferExempt)), kDeferExempt);
    OpenDialogArchive();
    gRandomMapGame = 0;
    gSessionReady = 0;
    SeedSharedDice();
    hooks.SetGameFrameEnabled(0);
    SetGameScreenActive(0);
    // A null name becomes an empty one, since "%s" must not be given null. A name too long for the
    // 260 byte buffer is cut, not written past its end.
    std::snprintf(gScenarioFileName, sizeof gScenarioFileName, "%s", name != nullptr ? name : "");
    SetGameScreenCountdown(0, 0);
    hooks.EnterGameScreen();
    ShowHold();
    // The header is checked before the world is sized from it.
    ScenarioHeader header;
    if (!ReadScenarioHeader(gScenarioFileName, &header)) {
        AbandonStart();
        return false;
    }
    gGameScenarioHeader = header;
    const int32_t width = header.width;
    const int32_t height = header.height;
    gGameMapWidth = static_cast<int16_t>(width);
    if (!BuildGameWorld(width, height, true)) {
        AbandonStart();
        return false;
    }
    // The scene is made anew by BuildGameWorld, so the flag can be set no earlier; it is in place
    // before the scenario is loaded.
    if (gGameMode == kGameModeCampaign && gScene != nullptr) gScene->aiHeld = 1;
    hooks.SetLoadingProgress(100);
    hooks.CloseLoadingScreen();
    if (LoadScenarioFile(gScenarioFileName, 0, 0) != kScenarioLoaded) {
        AbandonStart();
        return false;
    }
    StopDeferringMessages();
    (void)ResetGameCounters();
    if (gGraphics != nullptr) gGraphics->SetPresentSuspended(false);
    ClearRetinueSelection();
    PathSearch::InvalidateTerrain();
    // The handicap reads the game settings the set-up copied from its own.
    const int16_t startingUnits = LoadI16(gLobbySettings + kLobbyStartingUnitsAt);
    const int16_t points =
        HandicapPoints(gLobbySettings[kLobbyHandicapAt] != 0, CurrentHeroLevel(), gLobbySlotHeroLevels);
    // A network game gets the starting units alone, other games the sum: a setting of 10 and a
    // handicap of 7 give 10 or 17.
    LeadIntoPlay(gGameMode == kGameModeMultiplayer ? startingUnits : static_cast<int16_t>(startingUnits + points),
                 true);
    FinishStart();
    return true;
}

// Turns a filled world into a running game. The start cells have to be settled before the sides
// are set up and before the view is centred on the local player. It returns false only when the
// control panel cannot be created, and then everything from the resource limits on is left undone.
bool BeginGamePlay() {
    SessionHooks& hooks = GetSessionHooks();
    ShowHold();
    std::memset(gPlayerOut, 0, sizeof gPlayerOut);
    ClearHeroItemSlots();
    if (gRandomMapGame != 0) PlaceRandomNeutrals();
    const bool wide = GetDisplayWidth() == 1024;
    if (gMap != nullptr) {
        if (gInGame != 0) {
            gMap->SetBottomPanelImage(kBottomPanelImage, GetDisplayWidth(), kBottomPanelHeight);
        } else {
            gMap->SetResourceCounterLayout(0);
        }
    }
    hooks.SetGameFrameEnabled(1);
    SetGameScreenActive(1);
    // EndGameSession subtracts this mark from the clock: a start at 5000 and an end at 65000 give
    // 60000 ms of play.
    gGameStartTime = gGameTimeMs;
    gPlayTimeMs = 0;
    if (wide && gGraphics != nullptr) {
        (void)gGraphics->ChangeMode(-1, -1, 1024, 768, 16);
        (void)RefreshVideoSurfaces();
    }
    SetDefaultSpritePalette(0);
    if (gGraphics != nullptr) {
        gGraphics->SetPresentSuspended(true);
        gGraphics->ShowHoldPicture(kHoldPicture);
        if (wide) {
            gGraphics->SetPresentArea(0, 616, 1024, 152);
        } else {
            gGraphics->SetPresentArea(0, 448, 800, 152);
        }
    }
    if (!hooks.CreateControlPanel()) return false;
    ResetResourceLimits();
    ClearResearchCounts();
    UnitHoldTable::Clear();
    RollAiRelations();
    ClearAiSpellTable();
    // Sides of a random map keep the start positions they already have. In a scenario, only active
    // sides for which SideChoosesStart holds get a new one.
    if (gRandomMapGame == 0) {
        for (int side = 0; side < kPlayerSideCount; ++side) {
            if (gSides[side].active == 0 || !SideChoosesStart(side)) continue;
            // The host alone has drawn the shared dice since the seed (its piles' random items);
            // the map dice are the same on every machine of a network game.
            const uint32_t cell = ChooseStartPosition(static_cast<int16_t>(side), gGameMode == kGameModeMultiplayer);
            // The cell packs x into the low and y into the high 16 bits: 0x00140028 gives x 40 and
            // y 20.
            gSides[side].startX = static_cast<int16_t>(cell & 0xffff);
            gSides[side].startY = static_cast<int16_t>(cell >> 16);
        }
    }
    // A loop of its own, so that every start position is fixed before the first side is set up.
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (gSides[side].active != 0) SetupSidesAtStart(static_cast<int16_t>(side));
    }
    if (gMap != nullptr && IsValidSide(gLocalPlayer)) {
        const int32_t viewWidth = gMap->ViewWidthInPixels();
        const int32_t viewHeight = gMap->ViewHeightInPixels();
        // Centres the view on the start. Tiles are 32 by 24 pixels, so half a view is its width /
        // 64 and its height / 48 tiles. For a view of 800 by 450 these are 12 and 9, and a start
        // at (40, 20) gives the origin (28, 11).
        int32_t x = gSides[gLocalPlayer].startX - viewWidth / 64;
        int32_t y = gSides[gLocalPlayer].startY - viewHeight / 48;
        // The outer max decides when the map is smaller than the view: 20 tiles under a view of 25
        // make the upper limit -5, and the origin becomes 0.
        x = std::max(0, std::min(x, gMap->WidthInTiles() - viewWidth / 32));
        y = std::max(0, std::min(y, gMap->HeightInTiles() - viewHeight / 24));
        (void)gMap->SetViewOrigin(x, y);
        gMap->CommitViewOrigin();
    }
    if (gGameMode == kGameModeMultiplayer) {
        PlaceRetinuesMultiplayer();
    } else {
        PlaceRetinue();
    }
    ShowHold();
    (void)PreloadSpritesForMap();
    ShowHold();
    if (gMap != nullptr) {
        gMap->RequestFullRedraw();
        (void)gMap->RenderFrame(0, -1, -1, -1, -1);
    }
    ShowHold();
    DeleteEventSystem();
    gEventSystem = new (std::nothrow) EventSystem();
    if (GetLobbySetupFlag() == 0 && gSoundSystem != nullptr && gSoundSystem->IsEaxActive()) {
        (void)gSoundSystem->SetEaxEnvironment(CountTerrainForEax());
    }
    SetUpVictoryEvent();
    // Enabled only after the sides and retinues are placed and the victory event is set up, so
    // that events do not run against a half-prepared world.
    if (gEventSystem != nullptr) {
        (void)gEventSystem->Enable();
        gEventSystem->SetClockBase();
    }
    hooks.BindStoredQuickSpells();
    return true;
}

void RollAiRelations() {
    // Campaign rolls stop at 40, which keeps the values lower than the 1 to 100 of other games.
    const int16_t sides = gGameMode == kGameModeCampaign ? 40 : 100;
    for (int r = 0; r < kSideCount; ++r) {
        for (int c = 0; c < kSideCount; ++c) {
            // Each pair of different sides is rolled twice, and the second roll overwrites both
            // cells. Skipping the first would change the number of draws and with it what the dice
            // give afterwards.
            const int16_t v = static_cast<int16_t>(RollDice(1, sides, 0));
            gAiHostility[r][c] = v;
            gAiHostility[c][r] = v;
        }
    }
    // Network and campaign games keep the plain rolls. In the other modes one computer player is
    // picked to stand against the local player.
    if (gGameMode == kGameModeMultiplayer || gGameMode == kGameModeCampaign) return;
    int16_t computers[kPlayerSideCount];
    int16_t count = 0;
    for (int p = 0; p < kPlayerSideCount; ++p) {
        if (gComputerPlayer[p] != 0) computers[count++] = static_cast<int16_t>(p);
    }
    if (count == 0 || !IsValidSide(gLocalPlayer)) return;
    // The roll counts from 1 and the array from 0: with three computer players, a roll of 3 picks
    // index 2.
    const int32_t pick = std::clamp<int32_t>(RollDice(1, count, 0) - 1, 0, count - 1);
    const int16_t c = computers[pick];
    for (int j = 0; j < kSideCount; ++j) {
        if (j == gLocalPlayer) continue;
        // The shift divides by four, so 80 becomes 20. When j equals c, both lines change the same
        // cell and 80 ends as 5.
        gAiHostility[c][j] = static_cast<int16_t>(gAiHostility[c][j] >> 2);
        gAiHostility[j][c] = static_cast<int16_t>(gAiHostility[j][c] >> 2);
    }
    // Well above the 25 that is the most a quartered roll of 100 can leave toward the other sides.
    // The loop skipped the local player, so this pair is set here alone.
    gAiHostility[c][gLocalPlayer] = 200;
    gAiHostility[gLocalPlayer][c] = 200;
}

// Samples every tenth tile in both directions and returns the code of the commonest group. A map
// of 64 by 64 tiles gives 7 by 7, that is 49 samples.
int32_t CountTerrainForEax() {
    if (gMap == nullptr) return 0;
    int32_t counters[8] = {};
    for (int32_t y = 0; y < gMap->HeightInTiles(); y += kEaxSampleStep) {
        for (int32_t x = 0; x < gMap->WidthInTiles(); x += kEaxSampleStep) {
            const int32_t k = gMap->TerrainTypeAt(x, y);
            const int32_t p = gMap->BasePieceAt(x, y);
            switch (k) {
            // Base pieces 348 to 364 on terrain 0 are counted in a group of their own, as are
            // pieces 365 to 381 on terrain 4.
            case 0: ++counters[(p > 347 && p < 365) ? 5 : 0]; break;
            case 1: ++counters[1]; break;
            case 2: ++counters[2]; break;
            case 4: ++counters[(p > 364 && p < 382) ? 6 : 3]; break;
            case 6: ++counters[4]; break;
            case 3: ++counters[7]; break;
            default: break;
            }
        }
    }
    int winner = 0;
    for (int i = 1; i < 8; ++i) {
        // A tie stays with the lower index, and with nothing counted the winner is group 0.
        if (counters[i] > counters[winner]) winner = i;
    }
    // Groups that share a code do not pool their counts: 4 samples in group 0 and 3 in group 2
    // lose to 5 in group 1, and the result is 1.
    static constexpr int32_t kCodes[8] = {0, 1, 0, 3, 3, 1, 6, 0};
    return kCodes[winner];
}

// Both game starts call this after the map is filled and before LeadIntoPlay, so army counts, hero
// pointers and used quest slots start from zero whatever the filling left in them. It also
// switches both cheats off, and its result is always true.
bool ResetGameCounters() {
    for (int s = 0; s < kSideCount; ++s) {
        gPlayerHeroes[s] = nullptr;
        gPlayerHeroIds[s] = 0;
        gArmyCount[s] = 0;
        gArmyLimit[s] = 0;
        gQuestSlots[s].used = 0;
        gSightBonus[s] = 0;
    }
    std::memset(gResearchFlags, 0, sizeof gResearchFlags);
    std::memset(gUnitUpgrades, 0, sizeof gUnitUpgrades);
    ResetAiTimers();
    ResetResourceFlow(false);
    gFreeSpellsCheat = 0;
    gInvulnerableCheat = 0;
    return true;
}

// --- ending ---

void EndGameSession(uint8_t won, uint8_t showResults, uint8_t freeSprites) {
    SessionHooks& hooks = GetSessionHooks();
    // Taken before the fade and the teardown, so that neither counts toward the short game test
    // below.
    gPlayTimeMs += gGameTimeMs - gGameStartTime;
    if (gNetSession != nullptr) {
        CloseAndClearPlayers(*gNetSession);
        gNetSession->Close();
    }
    FadeScreenOut(6, 1);
    gShortGame = gPlayTimeMs < kShortGameMs ? 1 : 0;
    // Has to run while the units still exist; after DeleteWorldObjects there would be nothing to
    // collect from.
    CollectRetinue(gLocalPlayer);
    hooks.DestroyMinimap();
    SetGameScreenActive(0);
    hooks.SetGameFrameEnabled(0);
    hooks.LeaveGameScreen();
    DeleteSectorMap();
    if (gPathGrid != nullptr) gPathGrid->ClearOccupants();
    // Goes back from the 1024 by 768 mode that BeginGamePlay sets at this width.
    if (GetDisplayWidth() == 1024 && gGraphics != nullptr) {
        (void)gGraphics->ChangeMode(-1, -1, 800, 600, 16);
        (void)RefreshVideoSurfaces();
    }
    DeleteWorldObjects(freeSprites != 0);
    PlatformSleep(kEndWaitMs);
    (void)FreeGameSounds();
    if (gGraphics != nullptr) {
        // Replaces the strip at the bottom of the screen that BeginGamePlay set as the present
        // area.
        gGraphics->SetPresentArea(-1, -1, -1, -1);
        gGraphics->SetPresentSuspended(false);
        gGraphics->SetImageMemoryBudget(gMemoryBudgets.imageOutsideGame);
    }
    // Frames were off while the world was taken apart; they come back before the next screen
    // opens.
    hooks.SetGameFrameEnabled(1);
    if (showResults != 0) {
        hooks.OpenResultsScreen(won);
    } else {
        hooks.ShowMainMenu();
    }
}

// Marks the side as loaded, synchronized and finished besides making it inactive, so that a wait
// for those marks is not held up by a player who has left. The side's objects are not removed
// here, and an invalid side changes nothing.
void RemovePlayerFromGame(int16_t player) {
    if (!IsValidSide(player)) return;
    gSides[player].active = 0;
    MarkPlayerLoaded(player);
    MarkPlayerSynchronized(player);
    MarkPlayerFinished(player);
}
