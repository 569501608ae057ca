#pragma once
// The game's main window and what the game asks the desktop: SDL video and events, or a window
// object without SDL when headless (gPlatformConfig.headless), where input comes from the
// script in gPlatformConfig.inputScript. Main thread only, except where said.

#include "platform/win/WindowMessages.h"

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

// Starts SDL video and events (nothing real when headless), loads the input script, installs
// the SIGINT/SIGTERM handlers (the next Peek then closes the main window as its close button
// does) and the sleep hook that keeps the window answering. False, with the reason on stderr,
// when video cannot start or the script cannot be read.
[[nodiscard]] bool StartWindowSystem();
void StopWindowSystem();

// Creates the main window of width x height logical pixels and registers proc with
// gMessageQueue: full screen over the desktop unless windowed or --windowed, else a window of
// the logical size times --scale. 0 on failure. The window shows black until a present hook
// draws it.
WindowHandle CreateMainWindow(const char* className, const char* title, int width, int height, bool windowed,
                              WindowProc proc);
// Sends kWmDestroy to the window's procedure, then destroys it. False when there is no such
// window (or it is being destroyed already).
bool DestroyMainWindow(WindowHandle window);
bool MinimizeMainWindow(WindowHandle window);
bool RestoreMainWindow(WindowHandle window);
// True while the window has the keyboard focus; always true headless and with --keep-active.
bool IsMainWindowForeground(WindowHandle window);

// While disabled the desktop's screen saver stays off and a full-screen window keeps the
// task-switch keys to itself (the keyboard is grabbed); enabled gives both back. Enabled at start.
void PlatformSetSystemKeysEnabled(bool enabled);
bool PlatformSystemKeysEnabled();

// The one-copy rule: true when another process runs a window of this class and title for the
// same user folder (gPlatformFiles's user root, else its data root). The first caller takes a
// lock on a file named after class and title in that folder (in the temporary folder when the
// folder is read-only) and keeps it for the life of the process, so copies with different
// user folders run side by side.
bool AnotherGameWindowExists(const char* className, const char* title);
// True while someone holds that lock for this class, title and user folder: a tool asks before
// it rewrites files the running game keeps open. Holds no lock beyond the moment of asking.
bool GameWindowRunning(const char* className, const char* title);

// The desktop's size: the first display's mode, or gPlatformConfig.desktopWidth/Height when
// headless or before video has started.
int PlatformDesktopWidth();
int PlatformDesktopHeight();

// The largest scale from 1 up to the one asked for (itself capped at 8) at which a window of
// width x height still fits a room of roomWidth x roomHeight; 1 when even that does not fit, and
// the scale asked for when the room is unknown (0 or less).
int FitWindowScale(int requested, int width, int height, int roomWidth, int roomHeight);

// 0x8000 (as a negative int16_t) while the key is held, else 0; also kVkLButton, kVkRButton,
// kVkMButton. Reads the event source's state: SDL's keyboard, or the script's keys.
int16_t PlatformAsyncKeyState(int virtualKey);
void PlatformShowCursor(bool show);

// The pointer in the main window's logical pixels, as of the last pointer message. Any thread.
bool PlatformGetCursorPos(int* x, int* y);
// Moves the pointer there (the system pointer too, when there is a window).
bool PlatformSetCursorPos(int x, int y);
// Platform-internal: the event sources record where the pointer went.
void NotePointerPosition(int x, int y);

// For the display: the logical size the game draws at (mode changes); a windowed window is
// resized to it times --scale. Pointer positions are mapped through ComputeLetterbox
// (SdlEventTranslator.h), so draw the picture there and do not set an SDL logical size, which
// would scale the pointer a second time.
bool SetMainWindowLogicalSize(WindowHandle window, int width, int height);
// Called on the main thread after every poll of SDL's events (every Peek and sleep slice);
// it draws the window. Null for none, when exposures just clear the window to black.
void SetWindowPresentHook(void (*hook)());
// The SDL objects of the window; null headless.
SDL_Window* MainSdlWindow(WindowHandle window);
SDL_Renderer* MainSdlRenderer(WindowHandle window);
