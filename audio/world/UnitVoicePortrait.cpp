/*
 * Opens a building character's video in the control panel and tidies up when it ends.
 * ShowBuildingPortrait closes an older clip, checks the file, publishes the new clip in the
 * globals and plays it; OnPortraitVideoDone undoes that when the clip ends or fails to start. The
 * clip pointer in gPortraitVideo also tells whether a clip still has to be deleted here.
 */
#include "audio/world/UnitVoicePortrait.h"

#include "audio/VideoClip.h"
#include "audio/world/UnitVoiceFolders.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/ScriptedSequence.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/WorldVocabulary.h"

#include <cstdio>

VideoClip* gPortraitVideo = nullptr;
GAME_STATE(gPortraitVideo);
uint8_t gPortraitVideoPlaying = 0;
GAME_STATE(gPortraitVideoPlaying);

namespace {

void NoPortrait() {
    gTalkingObject = nullptr;
    gPortraitVideoPlaying = 0;
}

void CloseOpenPortrait() {
    // Closing can run the end callback, which nulls the global. The copy lets the code below
    // delete the clip only if it did not close itself and the global still names it.
    VideoClip* clip = gPortraitVideo;
    if (clip == nullptr) return;
    // A playing clip deletes itself on closing; one that never started is still ours.
    if (!clip->Close(0) && gPortraitVideo == clip) delete clip;
    gPortraitVideo = nullptr;
}

}  // namespace

void ShowBuildingPortrait(const Building& building) {
    if (!building.HasCharacter() || building.GetCharacterName()[0] == '\0') {
        NoPortrait();
        return;
    }
    CloseOpenPortrait();
    // The portrait's corner is (480, 640) on a screen 1024 wide and (365, 475) on any other width,
    // or when there is no map.
    const bool wide = gMap != nullptr && gMap->GetScreenWidth() == 1024;
    const int16_t x = wide ? 480 : 365;
    const int16_t y = wide ? 640 : 475;

    // The character name comes from the scenario, which a host sends: it names a file only when
    // it cannot step out of the folder.
    char path[kVoicePathSize];
    const char* name = building.GetCharacterName();
    FILE* file = nullptr;
    if (IsSafeVoiceFolderName(name, kCharacterNameSize)) {
        // The name check guarantees a terminator and at most 19 characters, so the longest path is
        // 11 + 19 + 4 = 34 characters and fits.
        std::snprintf(path, sizeof path, "Characters\\%s.bik", name);
        file = PlatformFopen(path, "rb");
    }
    if (file == nullptr) {
        NoPortrait();
        return;
    }
    std::fclose(file);

    VideoClip* clip = new VideoClip(path, kVideoPortraitClip);
    if (clip->GetError() != 0) {
        delete clip;
        NoPortrait();
        return;
    }
    // Set before Play, so that a callback during the call clears the current clip and the
    // comparison after it means something.
    gPortraitVideo = clip;
    gPortraitVideoPlaying = 1;
    gInterfaceHooks->InvalidatePanelArea(kPanelAreaSelection);
    if (gGraphics != nullptr) gGraphics->SetExcludedRect(ScreenRect{x, y, kPortraitWidth, kPortraitHeight});
    clip->SetEndCallback(OnPortraitVideoDone);
    // Loop limit 1: the portrait runs twice.
    if (!clip->Play(x, y, 1) && gPortraitVideo == clip) {
        // The clip never started and will not delete itself, so it is deleted here and the
        // callback is run by hand to lift the excluded rectangle.
        delete clip;
        OnPortraitVideoDone(0);
    }
    gInterfaceHooks->MergePanelDirtyRect();
    gInterfaceHooks->InvalidatePanel();
}

// Only forgets the clip and does not delete it, as a clip that played deletes itself.
void OnPortraitVideoDone(int32_t) {
    gPortraitVideo = nullptr;
    gPortraitVideoPlaying = 0;
    if (gGraphics != nullptr) gGraphics->ClearExcludedRect();
    gInterfaceHooks->InvalidatePanel();
}
