#pragma once
// The life of one set of world objects: building them in their fixed order, the ways into a game
// (scenario file, random map, the editor's random map), the common start of play, the scheduled
// end and the end of the session, which deletes them in reverse order. The screens this leads to
// are reached through SessionHooks.

#include "rules/SideRecord.h"

#include <cstdint>

inline constexpr int kLobbySettingsSize = 22;
// Bytes of the set-up screen's game settings block (gLobbySettings).
inline constexpr int kLobbyHandicapAt = 4;
inline constexpr int kLobbyStartingUnitsAt = 20;
// The 16-bit victory type of the settings (0-12).
inline constexpr int kLobbyVictoryTypeAt = 10;
// The 16-bit level option (0-5): how many tiers of buildings the sides may build.
inline constexpr int kLobbyLevelOptionAt = 14;
inline constexpr int16_t kDefaultLevelOption = 5;
inline constexpr int kHandicapTableSize = 30;
inline constexpr int32_t kShortGameMs = 300000;
inline constexpr int32_t kHoldPicture = 486;
inline constexpr int32_t kBottomPanelImage = 85;
inline constexpr int32_t kBottomPanelHeight = 39;
// Game text of a scenario start that failed.
inline constexpr int32_t kStartFailedText = 1336;

// The set-up screen's game settings: fog, shroud, handicap, starting units and the rest, as the
// scenario header stores them at +284.
extern uint8_t gLobbySettings[kLobbySettingsSize];
// The set-up screen's seed of the shared dice for the next start (network games: message 3044's).
extern int32_t gGameSeed;
// The six slots' hero levels of the set-up screen; the handicap compares the own hero with them.
extern int16_t gLobbySlotHeroLevels[6];
extern int16_t gLobbyPlayerCount;

extern uint8_t gRandomMapGame;
extern uint8_t gShortGame;
extern int32_t gGameStartTime;
extern int32_t gPlayTimeMs;
extern char gScenarioFileName[260];
extern int16_t gAiHostility[kSideCount][kSideCount];
extern const int16_t gHandicapTable[kHandicapTableSize];

// --- accessors ---
bool IsSessionLoading();
// The victory type the set-up chose, read from the game settings.
int16_t GetVictoryType();
void SetInGame(uint8_t flag);
// "Random" for a generated map, else the scenario header's name.
const char* GetScenarioTitle();
uint8_t WasShortGame();

// --- building and starting ---
[[nodiscard]] bool BuildGameWorld(int32_t width, int32_t height, bool forPlay);
bool StartEditorRandomMap(int32_t size, int32_t templateChoice, int32_t terrain, int32_t density, int32_t option);
bool StartRandomMapGame(int32_t size, int32_t templateChoice, int32_t terrain, int32_t density, int32_t option);
bool StartScenarioGame(const char* name);
bool BeginGamePlay();
void RollAiRelations();
int32_t CountTerrainForEax();
bool ResetGameCounters();
// The retinue points the handicap gives the own hero of the level against the slots' levels.
int16_t HandicapPoints(bool handicapOn, int16_t ownLevel, const int16_t (&slotLevels)[6]);
// The density choices 1-4 of the set-up screen as the generator's densities.
int32_t RandomMapDensity(int32_t choice);

// --- ending ---
// The scheduled end and the requests of banners and events: scenario/GameEnd.h, whose handler
// the shell points at EndGameSession.
void EndGameSession(uint8_t won, uint8_t showResults, uint8_t freeSprites);
void RemovePlayerFromGame(int16_t player);

// Deletes every world object that exists, in the session's end order, without the screens'
// work: for a start that failed and for the program's exit.
void DeleteWorldObjects(bool freeSprites);
