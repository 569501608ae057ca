/*
 * Carries the program from GameMain to its exit code. RunGame stores the command line, runs
 * PrepareStartup and CreateSubsystems, then serves window messages, due frames and idle time until
 * the loop ends, and finally calls ShutdownSubsystems. The frame timer only raises gFrameDue; the
 * loop clears it and does the work. A failed CreateSubsystems goes through the same shutdown,
 * which therefore has to cope with subsystems that were never made.
 */
#include "engine/shell/app/AppShell.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/shell/GameClock.h"
#include "engine/shell/GameText.h"
#include "engine/shell/ProcessorDetection.h"
#include "engine/shell/ShellState.h"
#include "engine/shell/app/CommandLine.h"
#include "engine/shell/app/MainWindowProc.h"
#include "engine/shell/app/StartupError.h"
#include "frontend/FrontendGlobals.h"
#include "frontend/Options.h"
#include "gameui/TooltipLevel.h"
#include "net/CreationMutex.h"
#include "net/NetSession.h"
#include "platform/PlatformMain.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/ComRuntime.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/MultimediaTimer.h"
#include "platform/win/PlatformMessageBox.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"
#include "world/HeroSkillTable.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

int gShowCommand = 5;
const char* gCommandLine = "";
// A flag and not a counter: ticks that arrive while the loop is busy merge into one frame.
std::atomic<uint8_t> gFrameDue{0};
int gFrameTimerId = 0;
int gGameFrameEnabled = 1;
std::atomic<uint8_t> gAppClosing{0};
uint8_t gLobbyLaunched = 0;
uint8_t gMusicBusy = 0;
int gHeroFacesArchive = -1;
int16_t gIntroPlays = 0;
int gInterfaceTickCount = 0;
WindowHandle gMainWindow = 0;
VoiceFinishedHook gVoiceFinishedHook = nullptr;

namespace {

constexpr const char* kWindowClass = "VSKClass";
constexpr const char* kWindowTitle = "Velmoran Skarnhold";
constexpr int kFrameIntervalMs = 25;
constexpr int kMaxBrightness = 8;
bool gSystemKeysDisabled = false;
bool gComInitialised = false;

// Until the graphics device takes over the window, nothing can minimise the game.
bool DisplayMinimized() { return false; }

std::string GamePath(const char* name) { return std::string(kGameRoot) + "\\" + name; }

// Reads "Options.dat", or writes the defaults when it is missing. A short file keeps the
// defaults for the bytes it lacks rather than leaving them undefined.
void LoadOptions() {
    const std::string path = GamePath("Options.dat");
    FILE* file = PlatformFopen(path.c_str(), "rb");
    if (!file) {
        Options::WriteDefaults();
        return;
    }
    uint8_t image[kOptionsFileSize];
    const size_t read = std::fread(image, 1, kOptionsFileSize, file);
    std::fclose(file);
    if (read < static_cast<size_t>(kOptionsFileSize)) {
        // The file's bytes are laid over a complete encoded set of defaults and the mixture is
        // decoded, so a file of 10 bytes sets the first 10 and keeps the defaults from there on.
        uint8_t defaults[kOptionsFileSize];
        int32_t family = 0;
        int32_t speed = 0;
        uint8_t mmx = 0;
        (void)DetectProcessor(&family, &speed, &mmx);
        Options::Defaults(speed).Encode(defaults);
        std::memcpy(defaults, image, read);
        gOptions = OptionsBlock::Decode(defaults);
    } else {
        gOptions = OptionsBlock::Decode(image);
    }
    // The name comes from the file as raw bytes and may lack a terminator.
    gOptions.providerName[sizeof gOptions.providerName - 1] = '\0';
    if (gOptions.brightness < 0) gOptions.brightness = 0;
    if (gOptions.brightness > kMaxBrightness) gOptions.brightness = kMaxBrightness;
    if (gSimpleSound) {
        gOptions.sound3d = 0;
        gOptions.eaxEnabled = 0;
        gOptions.eaxAvailable = 0;
        gOptions.terrainAmbience = 0;
        gOptions.providerName[0] = '\0';
    }
}

int OpenStartupArchives() {
    for (const StartupArchive& archive : kStartupArchives) {
        std::string name = archive.languageFolder ? std::string(gLanguageFolder) + archive.name : archive.name;
        const int slot = gArchives->OpenArchive(name.c_str(), false, archive.findByFileName);
        if (slot < 0) {
            // The first archive that cannot be opened ends start-up; those opened before it stay
            // with gArchives until shutdown.
            SetStartupError(kStartupErrorMissingArchive, name.c_str());
            ShowStartupError();
            return -1;
        }
        // Compares the bare table name, since the opened name may carry the language folder in
        // front.
        if (std::strcmp(archive.name, "HeroFaces.xcr") == 0) gHeroFacesArchive = slot;
    }
    return 0;
}

}  // namespace

// The flag passes through a signed byte, so 255 is stored as -1; a nonzero value stays nonzero.
void SetGameFrameEnabled(uint8_t flag) { gGameFrameEnabled = static_cast<int8_t>(flag); }
void SetMusicBusy(uint8_t flag) { gMusicBusy = flag; }
void SetVoiceFinishedHook(VoiceFinishedHook hook) { gVoiceFinishedHook = hook; }

int OnVoiceFinished(int voice) { return gVoiceFinishedHook ? gVoiceFinishedHook(voice) : 0; }

// The task-switch keys are the desktop's business here; the flag only pairs the calls.
void SetSystemKeysEnabled(bool enabled) { gSystemKeysDisabled = !enabled; }

int PrepareStartup() {
    CreateCreationMutex();
    ParseCommandLine(gCommandLine);
    (void)LoadGameText();
    if (PlatformDesktopWidth() > 799) return 0;

    char caption[80];
    char first[80];
    char second[80];
    // These texts are the reason why the game text is loaded before the desktop width is tested.
    GetGameText(1318, caption, 79);
    GetGameText(1319, first, 79);
    GetGameText(1320, second, 79);
    const std::string text = std::string(first) + "\n" + second;
    PlatformMessageBox(caption, text.c_str());
    // RunGame returns without ShutdownSubsystems when this function fails, so the text and the
    // mutex are released here.
    FreeGameText();
    ReleaseCreationMutex();
    return -1;
}

int CreateSubsystems() {
    std::memset(gRankingSettings, 0, sizeof gRankingSettings);
    std::memset(gHeroSkillTable, 0, sizeof gHeroSkillTable);
    gInterfaceTickCount = 0;
    gGameFrameEnabled = 1;

    (void)PlatformCreateFolder(GamePath("SavedGames").c_str());
    (void)PlatformCreateFolder(GamePath("HeroData").c_str());

    ComInitialize();
    gComInitialised = true;

    LoadOptions();
    gIntroPlays = gOptions.introCount;
    // The options keep the speed one lower than the game uses it: 0 becomes 1.
    gGameSpeed = static_cast<int16_t>(gOptions.gameSpeed + 1);
    gTooltipLevel = gOptions.tooltipLevel;

    gNetApplicationGuid = kSkarnholdApplicationGuid;
    // A null session does not stop start-up, unlike a missing archive manager below, so users of
    // the pointer have to test it.
    gNetSession = new (std::nothrow) NetSession(gNetApplicationGuid);

    gArchives = new (std::nothrow) ArchiveManager();
    if (!gArchives || !gArchives->Init()) return -1;
    if (OpenStartupArchives() != 0) return -1;

    // One copy of the game per user folder; a second start ends quietly.
    if (AnotherGameWindowExists(kWindowClass, kWindowTitle)) return -1;
    // Created only after the check above, which would otherwise find this very window, as it bears
    // the same class and title.
    gMainWindow = CreateMainWindow(kWindowClass, kWindowTitle, 800, 600, false, MainWindowProc);
    if (!gMainWindow) return -1;

    SetSystemKeysEnabled(false);
    ResetGameTime();
    gFrameTimerId = MultimediaTimer::SetEvent(kFrameIntervalMs, 10, OnFrameTimer, nullptr);
    return 0;
}

// Relaxed order is enough because the flag carries no other data with it.
void OnFrameTimer(int, void*) {
    if (!DisplayMinimized()) gFrameDue.store(1, std::memory_order_relaxed);
}

void RunFrame(uint32_t) {
    if (DisplayMinimized()) return;
    AdvanceGameTime();
}

// Game time also moves on between timer ticks, whenever the loop finds nothing else to do.
void RunIdle() {
    if (!DisplayMinimized()) AdvanceGameTime();
}

int ShutdownSubsystems() {
    SetSystemKeysEnabled(true);
    SetMusicBusy(1);
    if (gFrameTimerId != 0) {
        MultimediaTimer::KillEvent(gFrameTimerId);
        gFrameTimerId = 0;
    }
    // The window goes while gNetSession still exists, because MainWindowProc uses it to close a
    // running session on kWmDestroy.
    if (gMainWindow) {
        DestroyMainWindow(gMainWindow);
        gMainWindow = 0;
    }
    // Deleting null does nothing and the pointers are reset, so this also works after a start-up
    // that stopped early.
    delete gArchives;
    gArchives = nullptr;
    delete gNetSession;
    gNetSession = nullptr;
    FreeGameText();
    ReleaseCreationMutex();
    if (gComInitialised) {
        ComUninitialize();
        gComInitialised = false;
    }
    return 0;
}

int RunGame(const char* commandLine, int showCommand) {
    gCommandLine = commandLine ? commandLine : "";
    gShowCommand = showCommand;
    if (PrepareStartup() != 0) return 1;
    if (CreateSubsystems() != 0) {
        // Undo what start-up did so far, and say that it failed.
        ShutdownSubsystems();
        return 1;
    }

    int exitCode = 0;
    WindowMessage message{};
    for (;;) {
        // Messages come first: a frame runs only when the queue is empty.
        if (gMessageQueue->Peek(&message, false)) {
            // Any answer but 1 ends the loop, and the message's wParam becomes the exit code, such
            // as the 0 that MainWindowProc posts on destroy.
            if (gMessageQueue->Get(&message) != 1) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            gMessageQueue->Translate(message);
            gMessageQueue->Dispatch(message);
        } else if (gFrameDue.exchange(0, std::memory_order_relaxed)) {
            // The exchange read and cleared the flag in one step, so a tick that arrives from here
            // on asks for another frame.
            RunFrame(PlatformTimeMs());
        } else {
            // The short sleep after the idle work keeps a waiting game from taking a whole
            // processor core.
            RunIdle();
            PlatformSleep(1);
        }
    }
    ShutdownSubsystems();
    return exitCode;
}

int GameMain(const char* commandLine, int showCommand) { return RunGame(commandLine, showCommand); }
