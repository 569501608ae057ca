/*
 * Runs the start-up chain of logo movie, intro movie and main menu. Each movie gets the next step
 * as its end callback, so PlayStartupVideos returns once the logo has started and the rest follows
 * from the clips. A step whose movie is not found or does not start opens the menu itself, so the
 * chain still ends there. A play count kept in gOptions decides whether the chain begins with
 * movies at all.
 */
#include "app/IntroVideos.h"

#include "audio/VideoClip.h"
#include "engine/core/ShellState.h"
#include "app/AppShell.h"
#include "frontend/MainMenu.h"
#include "engine/core/Options.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* kLogoVideo = "TVK_Logo.bik";
constexpr const char* kIntroVideo = "SkarnholdIntro.bik";
constexpr int16_t kIntroPlayLimit = 2;
constexpr int16_t kMovieWidth = 640;
constexpr int16_t kMovieHeight = 480;
constexpr int16_t kMovieY = 80;

bool Readable(const char* path) {
    FILE* file = PlatformFopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// A full-screen movie that deletes itself at its end. False when it did not start, and then
// nothing of it is left.
bool PlayMovie(const char* path, VideoEndCallback done) {
    auto* clip = new (std::nothrow) VideoClip(path, kVideoFullScreenMovie);
    if (!clip) return false;
    clip->SetDisplaySize(kMovieWidth, kMovieHeight);
    clip->SetEndCallback(done);
    // After a successful start the clip owns itself, so the pointer must not be used or deleted
    // past this line.
    if (clip->Play(0, kMovieY, 0)) return true;
    delete clip;
    return false;
}

}  // namespace

bool FindVideoFile(const char* name, char* path, size_t pathSize) {
    if (!path || pathSize == 0) return false;
    path[0] = '\0';
    if (!name) return false;
    char candidate[260];
    std::snprintf(candidate, sizeof candidate, "VIDEO\\%s", name);
    if (!Readable(candidate)) {
        std::snprintf(candidate, sizeof candidate, "%c:\\VIDEO\\%s", static_cast<char>(gMediaDriveLetter), name);
        if (!Readable(candidate)) return false;
    }
    std::snprintf(path, pathSize, "%s", candidate);
    return true;
}

void PlayStartupVideos() {
    char path[260];
    // Counts 0 and 1 play the movies; at 2 the logo is skipped, and the intro with it, since the
    // logo's callback starts it.
    if (gOptions.introCount < kIntroPlayLimit && FindVideoFile(kLogoVideo, path, sizeof path) &&
        PlayMovie(path, PlayIntroVideo)) {
        return;
    }
    ShowMainMenu(0);
}

void PlayIntroVideo(int32_t) {
    char path[260];
    if (FindVideoFile(kIntroVideo, path, sizeof path) && PlayMovie(path, OnIntroVideoDone)) return;
    ShowMainMenu(0);
}

void OnIntroVideoDone(int32_t finished) {
    int16_t count = gIntroPlays;
    if (finished == 0) {
        // A 0 raises the count: 1 becomes 2 and is saved below, and a start with 2 goes straight
        // to the menu.
        count = static_cast<int16_t>(gOptions.introCount + 1);
        gIntroPlays = count;
    }
    if (count != gOptions.introCount) {
        gOptions.introCount = count;
        (void)Options::WriteFile();
    }
    ShowMainMenu(0);
}
