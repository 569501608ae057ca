#pragma once
// The program's entry, start-up, frame loop and shutdown.

#include "platform/win/WindowMessages.h"

#include <atomic>
#include <cstdint>

extern int gShowCommand;
extern const char* gCommandLine;

// Set by the 25 ms frame timer's thread, taken by the pump.
extern std::atomic<uint8_t> gFrameDue;
extern int gFrameTimerId;
extern int gGameFrameEnabled;
extern std::atomic<uint8_t> gAppClosing;
extern uint8_t gLobbyLaunched;
extern int gHeroFacesArchive;
extern int16_t gIntroPlays;
extern int gInterfaceTickCount;
// The main window, until the graphics device owns it.
extern WindowHandle gMainWindow;

using VoiceFinishedHook = int (*)(int voice);
extern VoiceFinishedHook gVoiceFinishedHook;

// WinMain's work: start up, pump until the quit message, shut down. Returns the exit code:
// the quit message's code, or 1 when start-up failed.
int RunGame(const char* commandLine, int showCommand);

[[nodiscard]] int PrepareStartup();
[[nodiscard]] int CreateSubsystems();
int ShutdownSubsystems();

void RunFrame(uint32_t now);
void RunIdle();
void OnFrameTimer(int timerId, void* user);
int OnVoiceFinished(int voice);
// The graphics device's post-window callback: the sound layer on its output. 0, or -1 after
// setting a start-up error.
int32_t StartAudio(WindowHandle window);
struct OwnerDrawRequest;
// The interface framework's global event hook: draws owner-drawn content by template id; 0.
int32_t OnGlobalInterfaceEvent(OwnerDrawRequest* request);
// The interface framework's 50 ms timer: game time, and the sound layer's service and bank ageing.
void OnInterfaceTimer();

void SetGameFrameEnabled(uint8_t flag);
void SetVoiceFinishedHook(VoiceFinishedHook hook);
void SetSystemKeysEnabled(bool enabled);

// The start-up archives in the order they are opened; "%s" is the language folder.
struct StartupArchive {
    const char* name;
    bool languageFolder;
    bool findByFileName;
};
inline constexpr StartupArchive kStartupArchives[] = {
    {"GlobalPict.xcr", false, false},   {"Terrain.xcr", false, false},
    {"GameSpeech.xcr", true, false},    {"CampaignSpeech.xcr", true, false},
    {"SoundFX.xcr", false, false},      {"GamePicts.xcr", true, true},
    {"Text.xcr", true, true},           {"HeroFaces.xcr", false, false},
    {"Quest.xcr", true, true},          {"Items.xcr", false, false},
};
