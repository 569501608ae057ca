#include "app/AppShell.h"

#include "app/CommandLine.h"
#include "app/CursorFeedback.h"
#include "app/IntroVideos.h"
#include "app/MainWindowProc.h"
#include "app/StartupError.h"
#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "audio/world/SceneSound.h"
#include "audio/world/UnitVoicePortrait.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "engine/core/ProcessorDetection.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceManager.h"
#include "frontend/FrontendGlobals.h"
#include "frontend/Lobby.h"
#include "frontend/MainMenu.h"
#include "frontend/Rankings.h"
#include "frontend/ScreenInputHooks.h"
#include "gameui/ControlPanel.h"
#include "gameui/ControlPanelHooks.h"
#include "gameui/GameScreen.h"
#include "gameui/GameSessionHooks.h"
#include "gameui/ItemExchangePanel.h"
#include "gameui/OptionsPanel.h"
#include "gameui/TooltipLevel.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/HeroStore.h"
#include "heroes/FallenUnitsScreen.h"
#include "heroes/RetinueScreen.h"
#include "map/Map.h"
#include "map/ParticleSprite.h"
#include "map/Scene.h"
#include "net/CreationMutex.h"
#include "net/NetSession.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/PlatformMain.h"
#include "platform/win/ComRuntime.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/MultimediaTimer.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformMessageBox.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"
#include "rules/GameDataLoader.h"
#include "rules/HeroSkills.h"
#include "rules/MemoryBudgets.h"
#include "scenario/GameEnd.h"
#include "scenario/GameMode.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioFile.h"
#include "scenario/ScriptedSequence.h"
#include "world/HeroSkillTable.h"
#include "world/ObjectManager.h"
#include "ai/world/SectorMap.h"
#include "world/PathGrid.h"
#include "world/SpellTable.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

int gShowCommand = 5;
PROGRAM_STATE(gShowCommand);
const char* gCommandLine = "";
std::atomic<uint8_t> gFrameDue{0};
int gFrameTimerId = 0;
PROGRAM_STATE(gFrameTimerId);
int gGameFrameEnabled = 1;
PROGRAM_STATE(gGameFrameEnabled);
std::atomic<uint8_t> gAppClosing{0};
uint8_t gLobbyLaunched = 0;
PROGRAM_STATE(gLobbyLaunched);
int gHeroFacesArchive = -1;
PROGRAM_STATE(gHeroFacesArchive);
int16_t gIntroPlays = 0;
PROGRAM_STATE(gIntroPlays);
int gInterfaceTickCount = 0;
PROGRAM_STATE(gInterfaceTickCount);
WindowHandle gMainWindow = 0;
VoiceFinishedHook gVoiceFinishedHook = nullptr;

namespace {

constexpr const char* kWindowClass = "VSKClass";
constexpr const char* kWindowTitle = "Velmoran Skarnhold";
constexpr const char* kGraphicsDefinition = "Vel4Gfx.xcg";
constexpr int kFrameIntervalMs = 25;
constexpr int32_t kDisplayRefreshMs = 40;
constexpr int32_t kStartDisplayMode = 1;   // 800x600
constexpr int32_t kGammaStepPerBrightness = 8191;
// The sound bank ages once per this many interface timer ticks (900 ms).
constexpr int kBankAgeingTicks = 18;
bool gComInitialised = false;
bool gGameTextMissing = false;
PROGRAM_STATE(gGameTextMissing);

constexpr int32_t kPreloadedImages[] = {3, 1, 56, 58, 57, 279, 280, 281, 322, 399, 336, 374, 387};
constexpr int32_t kStartCursorShape = 2;
constexpr int32_t kMaxSessionPlayers = 6;

// Fonts whose texts fall back to a narrower font where they do not fit a control.
constexpr int32_t kNarrowFonts[][2] = {{1, 5}, {3, 7}, {5, 2}, {8, 6}, {6, 2}, {7, 2}, {13, 14}};

// The screens' session hooks, with the shell's own frame flag.
class ShellSessionHooks : public GameSessionHooks {
public:
    void SetGameFrameEnabled(uint8_t enabled) override { ::SetGameFrameEnabled(enabled); }
};
ShellSessionHooks gSessionHooks;

// The game counts as minimised while the graphics device is.
bool DisplayMinimized() { return gGraphics && gGraphics->IsMinimised(); }

// The device's frame callback, run on the refresh thread: no visible work.
void OnDeviceFrame() {
    if (DisplayMinimized()) return;
}

std::string GamePath(const char* name) { return std::string(kGameRoot) + "\\" + name; }

// The music object, made on the sound layer's output while the layer is held still. A player
// that fails to start leaves the game without music, not without a start.
int StartMusicOnSoundOutput() {
    if (!gSoundEnabled || !gDirectMusicEnabled) return 0;
    gMusicBusy = 1;
    const uint8_t wasEnabled = gSoundSystem->IsEnabled() ? 1 : 0;
    gSoundSystem->SetEnabled(0);
    gMusic = new (std::nothrow) MusicManager();
    if (!gMusic) {
        gMusicBusy = 0;
        SetStartupError(kStartupErrorMusic);
        return -1;
    }
    if (gMusic->Init(*gSoundSystem->GetDigitalDriver())) {
        (void)gMusic->LoadAllSegments();
        SetMusicVolume(gOptions.musicVolume);
    }
    gSoundSystem->SetEnabled(wasEnabled);
    gMusicBusy = 0;
    return 0;
}

// A lobby service started the program: straight to the set-up screen of its session, with the
// hero chosen last.
int EnterLobbyLaunch() {
    LobbyConnection connection{};
    if (gNetSession->ConnectFromLobby(&connection, ExecuteGameMessage, kMaxSessionPlayers) != 0) return -1;
    HeroRecord hero{};
    LoadPreselectedHero(hero);
    gCurrentHero = hero;
    LoadRankingSettings(gCurrentHero.name);
    gGameMode = 1;
    gLobbyLaunched = 1;
    (void)gInterface->OpenScreen(0, DefaultScreenInput);
    PlayMusicCue(0);
    Lobby::Enter(connection, gCurrentHero, 1);
    return 0;
}

int OpenStartupArchives() {
    for (const StartupArchive& archive : kStartupArchives) {
        std::string name = archive.languageFolder ? std::string(gLanguageFolder) + archive.name : archive.name;
        const int slot = gArchives->OpenArchive(name.c_str(), false, archive.findByFileName);
        if (slot < 0) {
            SetStartupError(kStartupErrorMissingArchive, name.c_str());
            ShowStartupError();
            return -1;
        }
        if (std::strcmp(archive.name, "HeroFaces.xcr") == 0) gHeroFacesArchive = slot;
    }
    return 0;
}

}  // namespace

void SetGameFrameEnabled(uint8_t flag) { gGameFrameEnabled = static_cast<int8_t>(flag); }
void SetVoiceFinishedHook(VoiceFinishedHook hook) { gVoiceFinishedHook = hook; }

int OnVoiceFinished(int voice) { return gVoiceFinishedHook ? gVoiceFinishedHook(voice) : 0; }

int32_t StartAudio(WindowHandle) {
    gSoundSystem = new (std::nothrow) SoundSystem(kDefaultSoundVoices, gSoundEnabled);
    if (!gSoundSystem) {
        SetStartupError(kStartupErrorSoundSystem);
        return -1;
    }
    if (gSoundSystem->OpenDigitalOutput(1, -1, OnVoiceFinished) != 0) {
        gSoundSystem->Shutdown();
        delete gSoundSystem;
        gSoundSystem = nullptr;
        SetStartupError(kStartupErrorDigitalOutput);
        return -1;
    }
    if (gOptions.providerName[0] != '\0' && gOptions.sound3d == 1) {
        (void)gSoundSystem->SelectProvider(gOptions.providerName);
        if (gOptions.eaxEnabled == 0) (void)gSoundSystem->SetEaxEnvironment(-1);
        (void)gSoundSystem->SetEaxEnabled(gOptions.eaxEnabled);
    }
    // Scene sounds and unit voices reach the layer through hooks the map and world call.
    InstallSceneSounds();
    if (StartMusicOnSoundOutput() != 0) return -1;
    return 0;
}

// Owner-drawn controls of the in-game panel and the hero screens.
constexpr int32_t kControlPanelPicture = 21087;
constexpr int32_t kRetinueSlotPicture = 21287;
constexpr int32_t kRetinueCandidatePicture = 21288;
constexpr int32_t kFallenUnitPicture = 21293;
constexpr int32_t kFallenSelectedPicture = 21295;

int32_t OnGlobalInterfaceEvent(OwnerDrawRequest* request) {
    if (!request || DisplayMinimized()) return 0;
    switch (request->templateId) {
    case kControlPanelPicture:
        if (gControlPanel) DrawControlPanel(gControlPanel);
        break;
    case kRetinueSlotPicture:
        if (RetinueScreen::IsOpen()) RetinueScreen::DrawRetinueSlot(request->subIndex);
        break;
    case kRetinueCandidatePicture:
        if (RetinueScreen::IsOpen()) RetinueScreen::DrawCandidateSlot(request->subIndex);
        break;
    case kFallenUnitPicture:
        if (FallenUnitsScreen::IsOpen()) FallenUnitsScreen::DrawUnitIcon(request->subIndex);
        break;
    case kFallenSelectedPicture:
        if (FallenUnitsScreen::IsOpen()) FallenUnitsScreen::DrawSelectedIcon();
        break;
    default:
        break;
    }
    return 0;
}

void OnInterfaceTimer() {
    if (DisplayMinimized()) return;
    AdvanceGameTime();
    TickVideoClips();
    if (gNetSession) gNetSession->Pump(ExecuteGameMessage);
    if (!gSoundEnabled) return;
    if (gSoundSystem) gSoundSystem->Update();
    if (++gInterfaceTickCount >= kBankAgeingTicks) {
        gInterfaceTickCount = 0;
        AgeBankSounds();
    }
}

void SetSystemKeysEnabled(bool enabled) { PlatformSetSystemKeysEnabled(enabled); }

int PrepareStartup() {
    if (!CreateCreationMutex()) return -1;
    ParseCommandLine(gCommandLine);
    // The game runs on without its text, so this is only a warning, given once the archives are
    // open: a missing language or data folder has a message of its own that names the cause.
    gGameTextMissing = !LoadGameText();
    if (PlatformDesktopWidth() > 799) return 0;

    char caption[80];
    char first[80];
    char second[80];
    GetStartupText(1318, caption);
    GetStartupText(1319, first);
    GetStartupText(1320, second);
    const std::string text = std::string(first) + "\n" + second;
    PlatformMessageBox(caption, text.c_str());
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
    ComputeMemoryBudgets();

    ComInitialize();
    gComInitialised = true;

    Options::Load();
    gIntroPlays = gOptions.introCount;
    gGameSpeed = static_cast<int16_t>(gOptions.gameSpeed + 1);
    gTooltipLevel = gOptions.tooltipLevel;

    gNetApplicationGuid = kSkarnholdApplicationGuid;
    gNetSession = new (std::nothrow) NetSession(gNetApplicationGuid);

    gArchives = new (std::nothrow) ArchiveManager();
    if (!gArchives || !gArchives->Init()) {
        ReportStartupFailure("the archive manager could not start");
        return -1;
    }
    if (OpenStartupArchives() != 0) return -1;
    if (gGameTextMissing) ReportMissingGameText();
    ItemExchangePanel::InitLayout();
    // The world reaches the in-game interface through hooks, since it stands below it.
    InstallControlPanelHooks();
    SetSessionHooks(&gSessionHooks);
    SetGameEndHandler(&EndGameSession);
    SetScenarioWorldBuilder(&BuildGameWorld);

    // The display, its window and, from inside its set-up, the sound layer. A second copy of the
    // game is refused by the window set-up and ends quietly.
    gGraphics = new (std::nothrow) GraphicsDevice();
    if (!gGraphics) {
        ReportStartupFailure("out of memory for the graphics device");
        return -1;
    }
    gGraphics->SetClosingFlag(&gAppClosing);
    if (!gGraphics->Init(kGraphicsDefinition, kStartDisplayMode, gArchives, gMemoryBudgets.imageOutsideGame,
                         MainWindowProc, kWindowClass, kWindowTitle, gShowCommand, kDisplayRefreshMs, 0,
                         StartAudio)) {
        // The sound layer's failures have a message of their own; the device's are told here.
        if (gStartupError) {
            ShowStartupError();
        } else {
            ReportGraphicsFailure(gGraphics->GetError(), gGraphics->GetErrorDetail(), kGraphicsDefinition);
        }
        return -1;
    }
    gMainWindow = gGraphics->GetWindow();
    const uint16_t gamma = static_cast<uint16_t>(65535 - gOptions.brightness * kGammaStepPerBrightness);
    gGraphics->SetGamma(gamma, gamma, gamma, 0);

    gInterface = new (std::nothrow) InterfaceManager();
    if (!gInterface) {
        ReportStartupFailure("out of memory for the interface");
        return -1;
    }
    gInterface->SetQuitFlag(&gAppClosing);
    (void)gInterface->SetLanguageFolder(gLanguageFolder);
    if (!gInterface->Load("Vel4Int.xci", gGraphics, OnGlobalInterfaceEvent)) {
        SetStartupError(kStartupErrorInterface);
        ShowStartupError();
        return -1;
    }
    gInterface->SetTimerCallback([](InterfaceManager*) { OnInterfaceTimer(); });
    // The front end's screens open their backdrops with the shell's plain screen input.
    gScreenInputHooks = {DefaultScreenInput, &gLeftButtonDown, &gRightButtonDown};
    // The interface pictures every screen uses, loaded once so the first screens open at once.
    for (const int32_t image : kPreloadedImages) (void)gGraphics->EnsureImage(image);
    gGraphics->SetCursorShape(kStartCursorShape);
    LoadMenuSounds(0);
    gLoadGameSoundsHook = LoadGameSounds;
    SpellTable::Load();
    for (const auto& pair : kNarrowFonts) gInterface->SetNarrowFont(pair[0], pair[1]);

    SetSystemKeysEnabled(false);
    gGraphics->SetFrameCallback(OnDeviceFrame);
    (void)InitVideoSystem();
    ParticleSprite::BuildCurveTables();
    ResetGameTime();
    OptionsPanel::InitLayout();
    LoadHeroSkillNames();
    gFrameTimerId = MultimediaTimer::SetEvent(kFrameIntervalMs, 10, OnFrameTimer, nullptr);
    if (gNetSession && gNetSession->IsLobbyLaunched()) {
        if (EnterLobbyLaunch() == 0) return 0;
        ReportStartupFailure("the game session the lobby started could not be joined");
        return -1;
    }
    PlayStartupVideos();
    return 0;
}

void OnFrameTimer(int, void*) {
    if (!DisplayMinimized()) gFrameDue.store(1, std::memory_order_relaxed);
}

void RunFrame(uint32_t) {
    if (DisplayMinimized()) return;
    AdvanceGameTime();
    if (gGameFrameEnabled == 1 && gMap) {
        GameScreen::EdgeScroll();
        if (gControlPanel) gControlPanel->Tick();
        gMap->CommitViewOrigin();
        gMap->RenderFrame(0, -1, -1, -1, -1);
    }
    if (gMusic) (void)gMusic->Tick();
    if (gNisPlayer) {
        if (gSoundSystem) gSoundSystem->Update();
        SetNisTickActive(1);
        if (IsNisFinished() != 1) gNisPlayer->Tick();
        SetNisTickActive(0);
        if (gSoundSystem) gSoundSystem->Update();
    }
    TickScheduledGameEnd();
    TickVideoClips();
}

void RunIdle() {
    if (DisplayMinimized()) return;
    AdvanceGameTime();
    TickVideoClips();
}

int ShutdownSubsystems() {
    SetSystemKeysEnabled(true);
    StopMusic();
    SetMusicBusy(1);
    if (gGraphics) {
        // Let the refresh thread leave the callback before anything goes.
        gGraphics->SetFrameCallback(nullptr);
        PlatformSleep(100);
    }
    if (gPortraitVideo && gPortraitVideoPlaying) {
        gPortraitVideo->Close(0);
        // The clip's end callback may already have deleted it and cleared the pointer.
        if (gPortraitVideo) {
            delete gPortraitVideo;
            gPortraitVideo = nullptr;
        }
    }
    (void)StopAllVideoClips();
    if (gFrameTimerId != 0) {
        MultimediaTimer::KillEvent(gFrameTimerId);
        gFrameTimerId = 0;
    }
    // A session still open at exit: its world goes, each part by its own release first.
    DeleteWorldObjects(true);
    if (gMusic) {
        gMusic->Release();
        delete gMusic;
        gMusic = nullptr;
    }
    if (gSoundSystem) {
        gSoundSystem->Shutdown();
        delete gSoundSystem;
        gSoundSystem = nullptr;
    }
    delete gInterface;
    gInterface = nullptr;
    // The device takes its window with it.
    delete gGraphics;
    gGraphics = nullptr;
    gMainWindow = 0;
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
        if (gMessageQueue->Peek(&message, false)) {
            if (gMessageQueue->Get(&message) != 1) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            gMessageQueue->Translate(message);
            gMessageQueue->Dispatch(message);
        } else if (gFrameDue.exchange(0, std::memory_order_relaxed)) {
            RunFrame(PlatformTimeMs());
        } else {
            RunIdle();
            PlatformSleep(1);
        }
    }
    ShutdownSubsystems();
    return exitCode;
}

int GameMain(const char* commandLine, int showCommand) { return RunGame(commandLine, showCommand); }
