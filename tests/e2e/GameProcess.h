#pragma once
// Runs the real game program headless, the way CI and a player's machine start it.

#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string output;       // stdout and stderr
    std::string messageBoxes; // what the game showed in message boxes, one line each
};

struct GameLaunch {
    std::string dataRoot;
    std::string userRoot;
    std::string script;                 // scripted input, one event per line
    std::vector<std::string> arguments; // game words and further platform options
    bool headless = true;               // false: a real SDL window on the X display of the test
};

// The thread checker's game runs several times slower than the normal one, and the scripts keep
// the platform clock: there the runs check what does not depend on how far the game has come
// when an event arrives (the way to a screen, clean exits), not what a given moment shows.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kSlowGameBuild = true;
#else
inline constexpr bool kSlowGameBuild = false;
#endif

// Script lines: the pointer's place on main menu button i, and a move to a place ("x y") with a
// press and release there.
std::string MenuButton(int i);
std::string ClickAt(int ms, const std::string& place);

// A headless launch on the content kit's data folder with the given user folder and script.
GameLaunch KitLaunch(const std::string& userRoot, const std::string& script);

// Starts the game, waits for it to end (killing it after timeoutSeconds) and returns the result.
GameRun RunGameProgram(const GameLaunch& launch, int timeoutSeconds = 60);

// Starts the game in the background; returns its process id.
int StartGameProgram(const GameLaunch& launch, const std::string& logPath);
// Waits for a started game; returns its exit code (-1 when killed after the timeout).
int WaitGameProgram(int pid, int timeoutSeconds);

// Makes the hero "Aldric" in the user folder as a player on a fresh machine does (Skirmish, the
// new-hero form, Enter), then closes the game the form led into. False, with the run's output,
// when the run did not end cleanly.
bool MakeStoredHero(const std::string& userRoot, std::string& output);

// Copies the standard data folder into dest, leaving out the files named (relative paths).
void CopyGameData(const std::string& dest, const std::vector<std::string>& leaveOut = {});
