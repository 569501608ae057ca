/*
 * Keeps the game's windows as records that tie a queue handle to an SDL window and renderer, and
 * answers questions about the desktop, keys, pointer and running copies. StartWindowSystem comes
 * first and gives gMessageQueue its event source: SDL's, with any script handed to it, or the
 * script alone when headless. CreateMainWindow then adds a record, which later calls find by
 * handle. StopWindowSystem releases the windows before the source and SDL, but leaves the instance
 * locks held. The shared state belongs to the main thread, except the pointer position, which is
 * atomic.
 */
#include "platform/win/PlatformWindow.h"

#include "platform/PlatformConfig.h"
#include "platform/fs/PathTranslator.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/InstanceLock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/ScriptedEventSource.h"
#include "platform/win/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One window as the game knows it. Headless, both SDL pointers stay null, so code that uses them
// tests them first. The queue pointer is not owned.
struct WindowRecord {
    WindowHandle handle = 0;
    MessageQueue* queue = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool windowed = false;
    bool minimized = false;
    bool destroying = false;
};

bool gStarted = false;
bool gSdlVideo = false;
bool gSystemKeysEnabled = true;
std::vector<std::unique_ptr<WindowRecord>> gWindows;
std::unique_ptr<SdlEventSource> gSdlSource;
std::unique_ptr<ScriptedEventSource> gScript;
void (*gPresentHook)() = nullptr;

bool gSignalsInstalled = false;
// The handlers found at start, put back by RestoreSignalHandlers. They hold something meaningful
// only while gSignalsInstalled is true.
struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;

// Written by NotePointerPosition and read from any thread. Relaxed order is used throughout, so
// these values must not be relied on to publish other data.
std::atomic<int> gPointerX{0};
std::atomic<int> gPointerY{0};
std::atomic<bool> gPointerKnown{false};

// Locks taken by AnotherGameWindowExists. Nothing here removes one, not even StopWindowSystem,
// because the one-copy rule lasts as long as the process.
std::vector<std::unique_ptr<InstanceLock>> gInstanceLocks;

// The records sit behind unique_ptr, so the pointer returned survives growth of gWindows. It
// dangles once ReleaseWindow has erased the record. An unknown handle gives null.
WindowRecord* FindRecord(WindowHandle window) {
    for (const auto& record : gWindows) {
        if (record->handle == window) return record.get();
    }
    return nullptr;
}

// The scale asked for, as far as the desktop's usable area (less panels and docks) has room.
int WindowScale(int width, int height) {
    // The whole desktop is the starting room; with video running, the usable bounds of the first
    // display replace it.
    SDL_Rect room{0, 0, PlatformDesktopWidth(), PlatformDesktopHeight()};
    if (gSdlVideo) (void)SDL_GetDisplayUsableBounds(0, &room);
    return FitWindowScale(gPlatformConfig.scale, width, height, room.w, room.h);
}

// Runs in signal context, so it does no more than leave the request; the window's closing is
// handled later, when the queue is read.
void OnCloseSignal(int) {
    MessageQueue::RequestClose();
}

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that can be restarted carry on after the signal instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
    gSignalsInstalled = true;
}

void RestoreSignalHandlers() {
    if (!gSignalsInstalled) return;
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gSignalsInstalled = false;
}

// The main thread's sleeps keep taking the window's events, so the desktop does not take the
// game for hung; the messages wait in the queue for the game.
void PumpWhileSleeping() {
    gMessageQueue->Pump();
}

// The order matters: the event source lets go of the window before its SDL objects die, and the
// renderer goes before the window it draws to. Erasing the entry frees the record, so the caller's
// pointer is dead on return.
void ReleaseWindow(WindowRecord* record) {
    if (gSdlSource) gSdlSource->Detach(record->handle);
    if (record->renderer) SDL_DestroyRenderer(record->renderer);
    if (record->sdlWindow) SDL_DestroyWindow(record->sdlWindow);
    record->queue->RemoveWindow(record->handle);
    std::erase_if(gWindows, [record](const auto& entry) { return entry.get() == record; });
}

// Builds a hidden file name from class and title. Bytes other than ASCII letters, digits, '-' and
// '.' become '_', which keeps path separators out: "Main" and "A/b c" give ".Main-A_b_c.lock". A
// null text counts as empty.
std::string LockFileName(const char* className, const char* title) {
    std::string name = ".";
    auto append = [&name](const char* text) {
        for (const char* c = text ? text : ""; *c; ++c) {
            const unsigned char byte = static_cast<unsigned char>(*c);
            const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                               (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
            name += plain ? static_cast<char>(byte) : '_';
        }
    };
    append(className);
    name += '-';
    append(title);
    return name + ".lock";
}

}  // namespace

bool StartWindowSystem() {
    if (gStarted) return true;
    if (!gPlatformConfig.inputScript.empty()) {
        gScript = std::make_unique<ScriptedEventSource>();
        // The script is read before SDL starts, so a bad one fails with no subsystem to shut down
        // again.
        if (!gScript->LoadFile(gPlatformConfig.inputScript)) {
            std::fprintf(stderr, "skarnhold: input script %s\n", gScript->Error().c_str());
            gScript.reset();
            return false;
        }
    }
    if (!gPlatformConfig.headless) {
        // The platform's own handlers turn signals into the close command; quitting is the
        // game's decision, not SDL's; and the game minimises itself when it loses the focus.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "skarnhold: SDL video cannot start: %s\n", SDL_GetError());
            gScript.reset();
            return false;
        }
        gSdlVideo = true;
        gSdlSource = std::make_unique<SdlEventSource>();
        // The source gets a plain pointer, null without a script. gScript stays the owner and has
        // to outlive gSdlSource, which is why StopWindowSystem resets it later.
        gSdlSource->SetScript(gScript.get());
        gSdlSource->SetKeepActive(gPlatformConfig.keepActive);
        // A hook set before the start was only remembered in gPresentHook; here it reaches the
        // source.
        gSdlSource->SetPresentHook(gPresentHook);
        gMessageQueue->SetEventSource(gSdlSource.get());
        // Installed after the source is in place, since the sleeps will pump the queue from now
        // on.
        SetMainThreadSleepHook(PumpWhileSleeping);
    } else if (gScript) {
        gMessageQueue->SetEventSource(gScript.get());
    }
    InstallSignalHandlers();
    gStarted = true;
    return true;
}

void StopWindowSystem() {
    if (!gStarted) return;
    // The game has ended: its procedures are not called any more.
    while (!gWindows.empty()) ReleaseWindow(gWindows.back().get());
    EventSource* source = gMessageQueue->Source();
    // The queue's source is cleared only if it is one of ours; a source that other code has set
    // stays. This must come before the resets below, or the queue would keep a dangling pointer.
    if (source && (source == gSdlSource.get() || source == gScript.get())) gMessageQueue->SetEventSource(nullptr);
    if (gSdlVideo) {
        // The sleep hook goes first, so that no sleep pumps the queue for a window system that is
        // being taken down.
        SetMainThreadSleepHook(nullptr);
        gSdlSource.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        gSdlVideo = false;
    }
    gScript.reset();
    RestoreSignalHandlers();
    gStarted = false;
}

WindowHandle CreateMainWindow(const char* className, const char* title, int width, int height, bool windowed,
                              WindowProc proc) {
    if (width <= 0 || height <= 0) return 0;
    auto record = std::make_unique<WindowRecord>();
    record->queue = gMessageQueue;
    record->logicalWidth = width;
    record->logicalHeight = height;
    // The configuration can force a window but cannot force full screen: either flag is enough.
    record->windowed = windowed || gPlatformConfig.windowed;
    if (gSdlVideo) {
        const std::string utf8Title = PathTranslator::Cp1252ToUtf8(title ? title : "");
        const uint32_t flags = SDL_WINDOW_SHOWN | (record->windowed ? 0u : uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP});
        // Full screen uses 1 because the desktop's size replaces the window size below; the factor
        // then matters only if the desktop mode cannot be read.
        const int scale = record->windowed ? WindowScale(width, height) : 1;
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        int windowWidth = width * scale;
        int windowHeight = height * scale;
        SDL_DisplayMode desktop;
        if (!record->windowed && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            // Full screen is a request to the window manager; without one the window would keep
            // the game's size while the picture is laid out for the desktop's. A borderless
            // window of the desktop's own size covers the screen either way.
            x = 0;
            y = 0;
            windowWidth = desktop.w;
            windowHeight = desktop.h;
        }
        record->sdlWindow = SDL_CreateWindow(utf8Title.c_str(), x, y, windowWidth, windowHeight,
                                             flags | (record->windowed ? 0u : uint32_t{SDL_WINDOW_BORDERLESS}));
        if (!record->sdlWindow) {
            std::fprintf(stderr, "skarnhold: the window cannot be created: %s\n", SDL_GetError());
            // The record has not been registered with the queue or added to gWindows yet, so
            // dropping it is all the cleanup needed.
            return 0;
        }
        record->renderer = SDL_CreateRenderer(record->sdlWindow, -1, 0);
        // The first attempt takes whatever driver SDL prefers; the software renderer is the second
        // choice. If both fail the window is still created, with a null renderer.
        if (!record->renderer) record->renderer = SDL_CreateRenderer(record->sdlWindow, -1, SDL_RENDERER_SOFTWARE);
        if (record->renderer) {
            SDL_SetRenderDrawColor(record->renderer, 0, 0, 0, 255);
            SDL_RenderClear(record->renderer);
            SDL_RenderPresent(record->renderer);
        }
    }
    // Registration waits until the SDL window exists, so a failed creation leaves no handle behind
    // in the queue.
    record->handle = record->queue->AddWindow(proc);
    // Only a window created while nothing is attached gets SDL's input; a second one leaves the
    // first attached.
    if (gSdlSource && gSdlSource->Attached() == 0) {
        gSdlSource->Attach(record->handle, record->sdlWindow, record->renderer, width, height);
        SDL_StartTextInput();
    }
    if (!gPointerKnown.load(std::memory_order_relaxed)) {
        // Until the pointer moves it rests in the middle, away from the scrolling edges.
        NotePointerPosition(width / 2, height / 2);
    }
    // Copied out first, because the move below empties record.
    const WindowHandle handle = record->handle;
    gWindows.push_back(std::move(record));
    return handle;
}

bool DestroyMainWindow(WindowHandle window) {
    WindowRecord* record = FindRecord(window);
    if (!record || record->destroying) return false;
    // Set before the message goes out, so a procedure that calls DestroyMainWindow again while
    // handling kWmDestroy gets false instead of a second teardown.
    record->destroying = true;
    // The SDL window and renderer are still alive here, so the procedure can release what it made
    // with them.
    record->queue->Send(window, kWmDestroy, 0, 0);
    // The procedure may have created windows meanwhile; look the record up again.
    record = FindRecord(window);
    if (record) ReleaseWindow(record);
    return true;
}

// Headless there is nothing to minimise and just the flag changes; the call still succeeds for a
// known handle.
bool MinimizeMainWindow(WindowHandle window) {
    WindowRecord* record = FindRecord(window);
    if (!record) return false;
    if (record->sdlWindow) SDL_MinimizeWindow(record->sdlWindow);
    record->minimized = true;
    return true;
}

void PlatformSetSystemKeysEnabled(bool enabled) {
    // Stored even without video, so that PlatformSystemKeysEnabled gives back what was last set.
    gSystemKeysEnabled = enabled;
    if (!gSdlVideo) return;
    if (enabled) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
    for (const auto& record : gWindows) {
        if (!record->sdlWindow) continue;
        // A windowed window never grabs the keyboard, so the desktop's key combinations keep
        // working beside it.
        const bool grab = !enabled && !record->windowed;
        SDL_SetWindowKeyboardGrab(record->sdlWindow, grab ? SDL_TRUE : SDL_FALSE);
    }
}

bool PlatformSystemKeysEnabled() { return gSystemKeysEnabled; }

bool RestoreMainWindow(WindowHandle window) {
    WindowRecord* record = FindRecord(window);
    if (!record) return false;
    if (record->sdlWindow) {
        SDL_RestoreWindow(record->sdlWindow);
        SDL_RaiseWindow(record->sdlWindow);
    }
    record->minimized = false;
    return true;
}

bool IsMainWindowForeground(WindowHandle window) {
    const WindowRecord* record = FindRecord(window);
    if (!record) return false;
    // Without an SDL window there is no focus to lose, so the game carries on as if in front.
    if (!record->sdlWindow || gPlatformConfig.keepActive) return true;
    return SDL_GetKeyboardFocus() == record->sdlWindow;
}

namespace {

// The one-copy lock's file in the user folder (empty when there is none), and the one in the
// temporary folder used when that folder is read-only.
void GameWindowLockPaths(const char* className, const char* title, std::string& root, std::string& primary,
                         std::string& fallback) {
    namespace fs = std::filesystem;
    if (gPlatformFiles) {
        const PlatformFileRoots& roots = gPlatformFiles->Roots();
        // May still end up empty when neither folder is configured; primary is then empty too and
        // the fallback alone is used.
        root = roots.userRoot.empty() ? roots.dataRoot : roots.userRoot;
    }
    std::error_code error;
    if (!root.empty()) {
        // Different spellings of one folder, through links or "..", must lead to the same lock
        // file and the same hash in the fallback name. On an error the spelling given is kept.
        const fs::path canonical = fs::weakly_canonical(root, error);
        if (!error) root = canonical.string();
    }
    const std::string name = LockFileName(className, title);
    primary = root.empty() ? std::string() : (fs::path(root) / name).string();
    // A read-only folder cannot hold the lock file; one in the temporary folder, named after the
    // folder, keeps the rule for it.
    fallback =
        (fs::temp_directory_path(error) / ("skarnhold-" + std::to_string(std::hash<std::string>{}(root)) + name))
            .string();
}

}  // namespace

bool AnotherGameWindowExists(const char* className, const char* title) {
    std::string root;
    std::string primary;
    std::string fallback;
    GameWindowLockPaths(className, title, root, primary, fallback);
    // This process already holds the lock, so a repeated call is not another copy. Both paths are
    // compared because the lock may have been taken in either place.
    for (const auto& held : gInstanceLocks) {
        if (held->IsHeld() && (held->Path() == primary || held->Path() == fallback)) return false;
    }
    auto lock = std::make_unique<InstanceLock>();
    InstanceLock::Result result = primary.empty() ? InstanceLock::Result::Unavailable : lock->Acquire(primary);
    // The temporary folder is tried only when the first file cannot be used. Busy is a final
    // answer: falling through on it would let a second copy lock the other file and run.
    if (result == InstanceLock::Result::Unavailable) result = lock->Acquire(fallback);
    switch (result) {
    case InstanceLock::Result::Taken:
        // Keeping the object keeps the lock; as a local it would end with this call.
        gInstanceLocks.push_back(std::move(lock));
        return false;
    case InstanceLock::Result::Busy: {
        const std::string holder = lock->BusyHolder() > 0 ? " (process " + std::to_string(lock->BusyHolder()) + ")" : "";
        std::fprintf(stderr, "skarnhold: another copy of the game%s already uses %s; this one ends\n",
                     holder.c_str(), root.c_str());
        return true;
    }
    case InstanceLock::Result::Unavailable:
        break;
    }
    // Failing to make a lock file does not stop the game: the answer is "no other copy", with a
    // warning.
    std::fprintf(stderr, "skarnhold: no lock file could be made for %s; a second copy will not be noticed\n",
                 root.c_str());
    return false;
}

bool GameWindowRunning(const char* className, const char* title) {
    std::string root;
    std::string primary;
    std::string fallback;
    GameWindowLockPaths(className, title, root, primary, fallback);
    for (const std::string& path : {primary, fallback}) {
        std::error_code error;
        // A lock file that was never made was never held; asking must not leave one behind.
        if (path.empty() || !std::filesystem::exists(path, error)) continue;
        // A fresh object for each path, gone at the end of the pass, so a lock gained by asking is
        // not kept.
        InstanceLock probe;
        if (probe.Acquire(path) == InstanceLock::Result::Busy) return true;
    }
    return false;
}

int PlatformDesktopWidth() {
    SDL_DisplayMode mode;
    // A failed query falls back to the configured size, just as having no video does.
    if (gSdlVideo && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.w;
    return gPlatformConfig.desktopWidth;
}

int PlatformDesktopHeight() {
    SDL_DisplayMode mode;
    if (gSdlVideo && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.h;
    return gPlatformConfig.desktopHeight;
}

// Counts down from the clamped request until both sides fit. Asked for 3 with 640x480 in a room of
// 1920x1040, 3 needs a height of 1440 and fails, while 2 needs 1280x960 and is returned. A request
// of 0 becomes 1, and 12 becomes 8.
int FitWindowScale(int requested, int width, int height, int roomWidth, int roomHeight) {
    int scale = std::clamp(requested, 1, 8);
    if (roomWidth <= 0 || roomHeight <= 0 || width <= 0 || height <= 0) return scale;
    while (scale > 1 && (width * scale > roomWidth || height * scale > roomHeight)) --scale;
    return scale;
}

int16_t PlatformAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    const EventSource* source = gMessageQueue->Source();
    // The value is -32768 as an int16_t, so callers may test the sign or the top bit. Without an
    // event source every key reads as up.
    return source && source->IsKeyDown(virtualKey) ? static_cast<int16_t>(0x8000) : int16_t{0};
}

void PlatformShowCursor(bool show) {
    if (gSdlVideo) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Either pointer may be null when just one coordinate is wanted.
bool PlatformGetCursorPos(int* x, int* y) {
    if (x) *x = gPointerX.load(std::memory_order_relaxed);
    if (y) *y = gPointerY.load(std::memory_order_relaxed);
    return true;
}

bool PlatformSetCursorPos(int x, int y) {
    // Recorded at once, so a following PlatformGetCursorPos gives the new place without waiting
    // for a pointer message.
    NotePointerPosition(x, y);
    // SDL may only be called from the window's thread; elsewhere the position alone moves.
    if (gSdlSource && IsMainThread()) gSdlSource->WarpPointer(x, y);
    return true;
}

void NotePointerPosition(int x, int y) {
    gPointerX.store(x, std::memory_order_relaxed);
    gPointerY.store(y, std::memory_order_relaxed);
    // From now on CreateMainWindow leaves the position alone instead of centring it.
    gPointerKnown.store(true, std::memory_order_relaxed);
}

bool SetMainWindowLogicalSize(WindowHandle window, int width, int height) {
    WindowRecord* record = FindRecord(window);
    if (!record || width <= 0 || height <= 0) return false;
    record->logicalWidth = width;
    record->logicalHeight = height;
    // A full-screen window keeps the desktop's size; only the logical size changes for it.
    if (record->sdlWindow && record->windowed) {
        const int scale = WindowScale(width, height);
        SDL_SetWindowSize(record->sdlWindow, width * scale, height * scale);
    }
    if (gSdlSource && gSdlSource->Attached() == window) {
        // Attached again with the new size, because the source was given the old one and maps
        // pointer positions with it.
        gSdlSource->Attach(window, record->sdlWindow, record->renderer, width, height);
    }
    return true;
}

void SetWindowPresentHook(void (*hook)()) {
    // Remembered as well as passed on, so the hook may be set before or after StartWindowSystem.
    gPresentHook = hook;
    if (gSdlSource) gSdlSource->SetPresentHook(hook);
}

SDL_Window* MainSdlWindow(WindowHandle window) {
    const WindowRecord* record = FindRecord(window);
    return record ? record->sdlWindow : nullptr;
}

SDL_Renderer* MainSdlRenderer(WindowHandle window) {
    const WindowRecord* record = FindRecord(window);
    return record ? record->renderer : nullptr;
}
