#pragma once
// The hero roster screen, where the player picks the hero for a skirmish, a multiplayer game or
// the campaign: one stored hero at a time on its card, previous and next, continue, a new hero,
// a saved game, delete (the Delete key) and back. Its store operations are in
// heroes/data/HeroRoster.h, in the same namespace.

#include "heroes/data/HeroRoster.h"

#include <cstdint>

struct InterfaceEvent;

inline constexpr int32_t kRosterFrameDialog = 210;
inline constexpr int32_t kHeroCardDialog = 211;
inline constexpr int32_t kHeroDetailsDialog = 297;
inline constexpr int32_t kDeleteHeroDialog = 262;
inline constexpr int32_t kHeroPasswordDialog = 261;
inline constexpr int32_t kSavedGamesDialog = 260;
inline constexpr int32_t kNotCreditedDialog = 263;
inline constexpr int32_t kRosterButton = 194;
inline constexpr int32_t kRosterButtonCount = 6;
// Pointer rows below this are the roster's button band.
inline constexpr int32_t kRosterBandTop = 513;
inline constexpr int32_t kDeleteKey = 263;

enum RosterButton : int32_t {
    kRosterContinue = 0,
    kRosterNewHero = 1,
    kRosterPrevious = 2,
    kRosterNext = 3,
    kRosterLoad = 4,
    kRosterBack = 5,
};

namespace HeroRoster {

// Opens the roster from the main menu: (0, 0, 1, 1) campaign, (0, 0, 0, 1) skirmish,
// (1, 0, 0, 1) multiplayer. leaveAtOnce goes straight back to the menu.
void Open(uint8_t multiplayer, uint8_t leaveAtOnce, uint8_t campaign, uint8_t playVideo);
void Close();
// Fills the card for the selected hero; false when there is none.
bool ShowHeroes(bool slide);
int32_t ShowHeroPanel(InterfaceEvent* event);
int32_t HandleInput(InterfaceEvent* event);
// Whether a saved game of the hero's folder for the game mode may be credited to the hero; sets
// gHeroProgressCredited by the answer.
bool CheckSavedGame(const char* saveName);
void Continue();
void NewHero();
// The main menu forgets the zoom clip the roster may have left running.
void ForgetZoomClip();

// For the tests: the roster's state.
struct ScreenState {
    int32_t selected = 0;
    int32_t heroCount = 0;
    uint8_t multiplayer = 0;
    uint8_t campaign = 0;
    uint8_t active = 0;
    uint8_t inputEnabled = 0;
    uint8_t deleteMode = 0;
    uint8_t loadAfterPassword = 0;
    int32_t hoveredButton = -1;
    int32_t frame = 0;
    uint8_t buttonEnabled[kRosterButtonCount] = {};
};
const ScreenState& GetScreenState();

}  // namespace HeroRoster
