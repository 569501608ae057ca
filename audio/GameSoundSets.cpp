/*
 * Loads and frees the game's sound effects in four groups: menu, slider, screen and game. The
 * first three register their files with the sound system and hold interface voices in globals; the
 * game group registers movement and building sounds and builds the sound bank. A loaded flag for
 * each group makes a second load or free do nothing, unless a reload is asked for. The groups are
 * not fully separate: the slider group removes the error sound of the menu group, and the screen
 * group plays the menu group's click.
 */
#include "audio/GameSoundSets.h"

#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "engine/core/GameState.h"

// In this and the voice globals below, -1 means that no voice is held.
int32_t gBoomVoice = -1;
PROGRAM_STATE(gBoomVoice);
int32_t gClickVoice = -1;
PROGRAM_STATE(gClickVoice);
int32_t gErrorVoice = -1;
PROGRAM_STATE(gErrorVoice);
int32_t gSliderVoice = -1;
PROGRAM_STATE(gSliderVoice);
int32_t gHighlightVoice = -1;
PROGRAM_STATE(gHighlightVoice);
int32_t gHighlightLeftVoice = -1;
PROGRAM_STATE(gHighlightLeftVoice);
int32_t gHighlightRightVoice = -1;
PROGRAM_STATE(gHighlightRightVoice);
int32_t gFadeVoice = -1;
PROGRAM_STATE(gFadeVoice);
int32_t gStatPopVoice = -1;
PROGRAM_STATE(gStatPopVoice);
int32_t gPageTurnVoice = -1;
PROGRAM_STATE(gPageTurnVoice);
int32_t gPageTurn2Voice = -1;
PROGRAM_STATE(gPageTurn2Voice);
int32_t gScreenClickVoice = -1;
PROGRAM_STATE(gScreenClickVoice);
// The sound id for each movement set, filled by LoadGameSounds unless the editor set is loaded; 0
// before that.
int32_t gSoundSetLoopIds[kMovementSoundSets] = {};
PROGRAM_STATE(gSoundSetLoopIds);

namespace {

struct MovementSound {
    int32_t id;
    const char* file;
};

// By movement sound set 0 to 11.
constexpr MovementSound kMovementSounds[kMovementSoundSets] = {
    {47, "Walk.wav"},  {42, "Stomp.wav"}, {45, "Trot.wav"},     {30, "Flap.wav"},
    {38, "Soar.wav"},  {41, "Splash.wav"}, {46, "Wagon.wav"},   {35, "Pad.wav"},
    {28, "Fire.wav"},  {39, "Sparkles.wav"}, {26, "Clank.wav"}, {37, "Skeleton.wav"},
};

uint8_t gMenuLoaded = 0;
uint8_t gScreenLoaded = 0;
uint8_t gSliderLoaded = 0;
uint8_t gGameLoaded = 0;
// Remembers which variant was loaded, so that FreeGameSounds undoes the same registrations.
uint8_t gGameEditorSet = 0;

// Without a sound system this does nothing, and a failure is ignored. The loaders therefore return
// true and set their flags even when nothing can be heard.
void Register(const char* file, int32_t id) {
    if (gSoundSystem) (void)gSoundSystem->RegisterSound(file, id, kSoundSourceEffects);
}

void Unregister(int32_t id) {
    if (gSoundSystem) (void)gSoundSystem->UnregisterSound(id, 0);
}

// A failed allocation leaves -1, which the layer refuses to play.
int32_t Allocate(int32_t id) {
    return gSoundSystem ? gSoundSystem->AllocateVoice(id, kInterfaceVoicePriority) : -1;
}

// The global forgets the voice, so a later play cannot reach whatever sound takes it next.
void Release(int32_t& voice) {
    if (gSoundSystem && voice >= 0) (void)gSoundSystem->ReleaseVoice(voice);
    voice = -1;
}

}  // namespace

bool LoadMenuSounds(uint8_t reload) {
    if (gMenuLoaded) {
        // A plain load keeps what is there; a reload frees the group first, so no voice is
        // allocated over one still held.
        if (!reload) return true;
        FreeMenuSounds();
    }
    Register("Boom.wav", kSoundIdBoom);
    Register("NewClick.wav", kSoundIdClick);
    Register("Error.wav", kSoundIdError);
    // Voices are allocated by sound id, so the registrations come first.
    gErrorVoice = Allocate(kSoundIdError);
    gBoomVoice = Allocate(kSoundIdBoom);
    gClickVoice = Allocate(kSoundIdClick);
    gMenuLoaded = 1;
    return true;
}

bool FreeMenuSounds() {
    if (!gMenuLoaded) return true;
    gMenuLoaded = 0;
    // Voices go before their sounds, so none is left holding a sound that is being removed.
    // Releasing one that LoadSliderSound already gave up does nothing, since it is -1.
    Release(gErrorVoice);
    Release(gBoomVoice);
    Release(gClickVoice);
    Unregister(kSoundIdBoom);
    Unregister(kSoundIdClick);
    Unregister(kSoundIdError);
    return true;
}

bool LoadSliderSound() {
    if (gSliderLoaded) return true;
    Register("SlideOpt.wav", kSoundIdSlider);
    // Allocated before the error voice goes, so the two never share an index.
    gSliderVoice = Allocate(kSoundIdSlider);
    // The error sound stays gone after FreeSliderSound; a reload through LoadMenuSounds brings it
    // back.
    Release(gErrorVoice);
    Unregister(kSoundIdError);
    gSliderLoaded = 1;
    return true;
}

bool FreeSliderSound() {
    if (!gSliderLoaded) return true;
    gSliderLoaded = 0;
    Release(gSliderVoice);
    Unregister(kSoundIdSlider);
    return true;
}

bool LoadScreenSounds(uint8_t reload) {
    if (gScreenLoaded) {
        if (!reload) return true;
        FreeScreenSounds();
    }
    Register("Highlight.wav", kSoundIdHighlight);
    Register("HighlightL.wav", kSoundIdHighlightLeft);
    Register("HighlightR.wav", kSoundIdHighlightRight);
    gHighlightVoice = Allocate(kSoundIdHighlight);
    gHighlightLeftVoice = Allocate(kSoundIdHighlightLeft);
    gHighlightRightVoice = Allocate(kSoundIdHighlightRight);
    Register("Fade.wav", kSoundIdFade);
    Register("StatPop.wav", kSoundIdStatPop);
    Register("PageTurn.wav", kSoundIdPageTurn);
    Register("PageTurn2.wav", kSoundIdPageTurn2);
    gFadeVoice = Allocate(kSoundIdFade);
    gStatPopVoice = Allocate(kSoundIdStatPop);
    // This second click voice uses the sound that LoadMenuSounds registers, so the menu group has
    // to be loaded first.
    gScreenClickVoice = Allocate(kSoundIdClick);
    gPageTurnVoice = Allocate(kSoundIdPageTurn);
    gPageTurn2Voice = Allocate(kSoundIdPageTurn2);
    gScreenLoaded = 1;
    return true;
}

bool FreeScreenSounds() {
    if (!gScreenLoaded) return true;
    gScreenLoaded = 0;
    Release(gHighlightVoice);
    Release(gHighlightLeftVoice);
    Release(gHighlightRightVoice);
    Release(gFadeVoice);
    Release(gStatPopVoice);
    Release(gScreenClickVoice);
    Release(gPageTurnVoice);
    Release(gPageTurn2Voice);
    // The click sound is not in this list because the menu group owns it and may still be using
    // it.
    for (int32_t id : {kSoundIdHighlight, kSoundIdHighlightLeft, kSoundIdHighlightRight, kSoundIdFade,
                       kSoundIdStatPop, kSoundIdPageTurn, kSoundIdPageTurn2}) {
        Unregister(id);
    }
    return true;
}

bool LoadGameSounds(uint8_t editorSet, uint8_t reload) {
    if (gGameLoaded) {
        if (!reload) return true;
        FreeGameSounds();
    }
    gGameEditorSet = editorSet;
    if (!editorSet) {
        for (int set = 0; set < kMovementSoundSets; ++set) {
            Register(kMovementSounds[set].file, kMovementSounds[set].id);
            // The table index is the movement set: set 0 registers Walk.wav under id 47 and stores
            // 47 as its loop id.
            gSoundSetLoopIds[set] = kMovementSounds[set].id;
        }
        Register("Falling0.wav", kSoundIdFalling0);
        Register("Falling1.wav", kSoundIdFalling1);
    }
    Register("Fire.wav", kSoundIdFire);
    Register("Build.wav", kSoundIdBuild);
    BuildSoundBank(kGameBankCapacity);
    gGameLoaded = 1;
    return true;
}

bool FreeGameSounds() {
    if (!gGameLoaded) return true;
    gGameLoaded = 0;
    if (!gGameEditorSet) {
        // Goes through a range of ids and not the table, so an id added to the non-editor set must
        // lie within it.
        for (int32_t id = kFirstMovementSoundId; id <= kLastGameSoundId; ++id) Unregister(id);
    }
    Unregister(kSoundIdFire);
    Unregister(kSoundIdBuild);
    FreeSoundBank();
    return true;
}

bool AreMenuSoundsLoaded() { return gMenuLoaded != 0; }
bool AreScreenSoundsLoaded() { return gScreenLoaded != 0; }
bool IsSliderSoundLoaded() { return gSliderLoaded != 0; }
bool AreGameSoundsLoaded() { return gGameLoaded != 0; }

// Forgets the state without releasing or unregistering anything. It fits only where the sound
// system no longer holds these voices and sounds; otherwise they would stay taken with nothing
// left to free them.
void ResetSoundSetState() {
    gMenuLoaded = 0;
    gScreenLoaded = 0;
    gSliderLoaded = 0;
    gGameLoaded = 0;
    gGameEditorSet = 0;
    for (int32_t* voice : {&gBoomVoice, &gClickVoice, &gErrorVoice, &gSliderVoice, &gHighlightVoice,
                           &gHighlightLeftVoice, &gHighlightRightVoice, &gFadeVoice, &gStatPopVoice,
                           &gPageTurnVoice, &gPageTurn2Voice, &gScreenClickVoice}) {
        *voice = -1;
    }
    for (int32_t& id : gSoundSetLoopIds) id = 0;
}

void PlayClickVoice() {
    // Silent before the menu group is loaded, after it is freed, or when the allocation failed, as
    // the voice is then -1.
    if (gSoundSystem != nullptr && gClickVoice >= 0) (void)gSoundSystem->PlayVoice(gClickVoice, 0, 0);
}
