#pragma once
// The main menu: dialog 209 over screen 0, a title area with its clips and a strip of seven
// animated buttons along the bottom: campaign, skirmish, multiplayer, tutorial, scenario editor,
// options and exit. Every screen and every finished game comes back to it through ShowMainMenu,
// which also makes a fresh network session, reloads "Options.dat" and sets the game mode back.

#include <cstdint>

struct InterfaceEvent;

inline constexpr int32_t kMainMenuDialog = 209;
inline constexpr int32_t kMainMenuScreen = 0;
inline constexpr int32_t kMainMenuButton = 192;
inline constexpr int32_t kMainMenuNoChoiceButton = 193;
inline constexpr int32_t kMainMenuChoiceCount = 7;
// Pointer rows from here down are the button strip.
inline constexpr int32_t kMainMenuStripTop = 514;

enum MainMenuChoice : int32_t {
    kChoiceCampaign = 0,
    kChoiceSkirmish = 1,
    kChoiceMultiplayer = 2,
    kChoiceTutorial = 3,
    kChoiceEditor = 4,
    kChoiceOptions = 5,
    kChoiceExit = 6,
};

// While 1 the menu ignores all input (a screen over it, such as the tutorial list, is in charge).
extern uint8_t gMainMenuChoiceMade;

// Opens the menu. returning 1: re-entered from another screen (the title starts raised and
// blank); 0: the first entry after start-up, or back from the campaign screen (the title idle).
void ShowMainMenu(int32_t returning);

// 1 lets the menu take input again and resets the session's role; 0 makes it ignore input.
void SetMainMenuChoice(int32_t flag);

namespace MainMenu {

// The menu's animation and title state, for the tests.
struct State {
    int32_t hoveredButton = -1;
    int32_t animatedButton = -1;
    int32_t frame = 0;
    int32_t frameDelay = 0;
    uint8_t pressed = 0;
    uint8_t pressedStrip = 0;
    uint8_t titleRaised = 0;
    uint8_t titleClipPlaying = 0;
    int32_t titleX = 0;   // the title picture's origin
    int32_t titleY = 0;
};
const State& GetState();
// Whether the first opening's music is still to start (it starts once per run).
bool IsFirstMusicPending();
// Makes the next ShowMainMenu start the menu music again, as at start-up (tests use it).
void ResetFirstMusic();

void RunChoice(int32_t choice);
int32_t HandleInput(InterfaceEvent* event);
// The backdrop's input: the shell's plain screen input.
int32_t ScreenInput(InterfaceEvent* event);
void FreeTitleVideos();
// Closes the title clips, keeping them for the menu beneath a screen opened over it.
void CloseTitleVideos();
// The tutorial list over the menu: while it is up no title clip plays, so the title area is
// composed like the rest of the screen and shows the idle title; when it goes the title area is
// the clips' again.
void PauseTitleForList();
void ResumeTitleAfterList();
void ShowTitlePicture(int32_t choice);
void ShowButtonFrame(int32_t button);
void LoadHoverStrip(int32_t button);
void LoadPressedStrip(int32_t button);
void HideButtonPicture(int32_t button);
void RestoreButtonPicture(int32_t button);
void ResetButton(int32_t button);
void ResetButtons(bool moveMouse);
void OpenSkirmishRoster();
void OpenMultiplayerRoster();
void OnTitleInDone(int32_t finished);
void OnTitleOutDone(int32_t finished);

}  // namespace MainMenu
