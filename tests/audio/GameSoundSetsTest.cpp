// The interface and game sound sets: what each load registers and allocates, and what each free
// leaves behind.

#include "audio/GameSoundSets.h"
#include "audio/SoundBank.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {

// Adds two probes: how many registry entries hold an id, and how many frames a voice sounds, which
// identifies its file by the fixture's lengths.
class GameSoundSetsTest : public SoundLayerFixture {
protected:
    int32_t Registrations(int32_t id) const {
        int32_t count = 0;
        // Scans the whole registry and adds 1 for each match, so a sound registered twice shows as
        // 2.
        for (int32_t e = 0; e < kSoundRegistrySize; ++e) count += mSound->GetRegistryEntry(e)->id == id;
        return count;
    }
    // Frames a voice plays on its own.
    size_t PlayedFrames(int32_t voice) {
        // A voice that does not start counts as 0 frames. Rendering 2000 frames outlasts every
        // sound of the sets, the longest being 450, so one measurement does not run into the next.
        // Any other voice still playing would be counted as well.
        if (mSound->PlayVoice(voice, 0, 0) != 0) return 0;
        return CountSoundingFrames(Render(2000));
    }
};

}  // namespace

TEST_F(GameSoundSetsTest, MenuSetRegistersAndAllocatesInOrder) {
    ASSERT_TRUE(LoadMenuSounds(0));
    // On a fresh layer the indexes show the order of allocation: error, boom, click.
    EXPECT_EQ(gErrorVoice, 0);
    EXPECT_EQ(gBoomVoice, 1);
    EXPECT_EQ(gClickVoice, 2);
    for (int32_t id : {kSoundIdBoom, kSoundIdClick, kSoundIdError}) EXPECT_EQ(Registrations(id), 1) << id;
    EXPECT_EQ(mSound->GetVoice(gClickVoice)->priority, kInterfaceVoicePriority);
    EXPECT_EQ(PlayedFrames(gClickVoice), 230u);
    EXPECT_EQ(PlayedFrames(gErrorVoice), 250u);
    // Played many times without allocating anything.
    EXPECT_EQ(PlayedFrames(gClickVoice), 230u);
    // Playing reuses the voices allocated by the load, so the count is still one for each of the
    // three sounds.
    EXPECT_EQ(VoicesInUse(), 3);

    ASSERT_TRUE(FreeMenuSounds());
    EXPECT_EQ(gClickVoice, -1);
    EXPECT_EQ(VoicesInUse(), 0);
    EXPECT_EQ(Registrations(kSoundIdClick), 0);
    // Freeing a set that is already free succeeds too.
    EXPECT_TRUE(FreeMenuSounds());
}

TEST_F(GameSoundSetsTest, LoadingTwiceLoadsOnceAndReloadReplacesTheSet) {
    ASSERT_TRUE(LoadMenuSounds(0));
    ASSERT_TRUE(LoadScreenSounds(0));
    ASSERT_TRUE(LoadScreenSounds(0));
    // Three menu voices and eight screen voices; the second screen load added none.
    EXPECT_EQ(VoicesInUse(), 3 + 8);
    EXPECT_EQ(Registrations(kSoundIdHighlight), 1);

    // A reload gives fresh voices without leaving the old ones or their entries behind.
    ASSERT_TRUE(LoadScreenSounds(1));
    // The argument 1 forces a reload where 0 keeps a loaded set. If the old voices stayed behind,
    // the count below would be 22 instead of 11.
    ASSERT_TRUE(LoadMenuSounds(1));
    EXPECT_EQ(VoicesInUse(), 3 + 8);
    EXPECT_EQ(Registrations(kSoundIdHighlight), 1);
    EXPECT_EQ(Registrations(kSoundIdClick), 1);
    EXPECT_EQ(PlayedFrames(gClickVoice), 230u);
    EXPECT_EQ(PlayedFrames(gHighlightVoice), 290u);
}

TEST_F(GameSoundSetsTest, ScreenSetSharesTheMenuClickAndFreesOnlyItsOwn) {
    ASSERT_TRUE(LoadMenuSounds(0));
    ASSERT_TRUE(LoadScreenSounds(0));
    const int32_t screenVoices[] = {gHighlightVoice, gHighlightLeftVoice, gHighlightRightVoice, gFadeVoice,
                                    gStatPopVoice,   gScreenClickVoice,   gPageTurnVoice,       gPageTurn2Voice};
    for (int32_t voice : screenVoices) EXPECT_GE(voice, 0);
    // Both voices play the 230 frames of NewClick.wav, but each set has a voice of its own, so
    // freeing the screen set cannot silence the menu click.
    EXPECT_NE(gScreenClickVoice, gClickVoice);
    EXPECT_EQ(PlayedFrames(gScreenClickVoice), 230u);
    EXPECT_EQ(PlayedFrames(gPageTurn2Voice), 410u);

    ASSERT_TRUE(FreeScreenSounds());
    for (int32_t* voice : {&gHighlightVoice, &gScreenClickVoice, &gPageTurnVoice}) EXPECT_EQ(*voice, -1);
    // Seven ids for eight voices: the click is left out because the menu set still uses its entry,
    // as the 230 frames below confirm.
    for (int32_t id : {1, 2, 4, 5, 6, 9, 10}) EXPECT_EQ(Registrations(id), 0) << id;
    EXPECT_EQ(VoicesInUse(), 3);
    EXPECT_EQ(PlayedFrames(gClickVoice), 230u);
    EXPECT_EQ(PlayedFrames(gBoomVoice), 210u);
}

TEST_F(GameSoundSetsTest, SliderSoundTakesTheErrorSoundAway) {
    ASSERT_TRUE(LoadMenuSounds(0));
    // Saved first, because loading the slider sound sets gErrorVoice to -1.
    const int32_t oldError = gErrorVoice;
    ASSERT_TRUE(LoadSliderSound());
    // The slider sound does not take over the index that the error sound had, so a stale copy of
    // that index would not play it.
    EXPECT_NE(gSliderVoice, oldError);
    EXPECT_EQ(gErrorVoice, -1);
    EXPECT_EQ(Registrations(kSoundIdError), 0);
    // Nothing of Error.wav plays any more, and the old index cannot reach another sound.
    EXPECT_EQ(mSound->PlayVoice(gErrorVoice, 0, 0), kSoundErrorBadVoice);
    EXPECT_EQ(CountSoundingFrames(Render(2000)), 0u);
    EXPECT_EQ(PlayedFrames(gSliderVoice), 270u);

    // A second load succeeds and leaves a single registration.
    ASSERT_TRUE(LoadSliderSound());
    EXPECT_EQ(Registrations(kSoundIdSlider), 1);
    ASSERT_TRUE(FreeSliderSound());
    EXPECT_EQ(gSliderVoice, -1);
    EXPECT_EQ(Registrations(kSoundIdSlider), 0);
    // The menu set brings the error sound back.
    ASSERT_TRUE(LoadMenuSounds(1));
    EXPECT_EQ(PlayedFrames(gErrorVoice), 250u);
}

TEST_F(GameSoundSetsTest, GameSetWithAndWithoutTheEditorSet) {
    ASSERT_TRUE(LoadGameSounds(0, 0));
    // The loop ids come from a table with one entry per movement set, and the three values checked
    // next pin entries 0, 8 and 11.
    for (int set = 0; set < kMovementSoundSets; ++set) EXPECT_EQ(Registrations(gSoundSetLoopIds[set]), 1) << set;
    EXPECT_EQ(gSoundSetLoopIds[0], 47);
    EXPECT_EQ(gSoundSetLoopIds[8], 28);
    EXPECT_EQ(gSoundSetLoopIds[11], 37);
    for (int32_t id : {kSoundIdFire, kSoundIdBuild, kSoundIdFalling0, kSoundIdFalling1}) EXPECT_EQ(Registrations(id), 1);
    EXPECT_TRUE(gSoundBank.built);
    EXPECT_EQ(gSoundBank.capacity, kGameBankCapacity);
    ASSERT_TRUE(FreeGameSounds());
    // No other set is loaded in this test, so the whole range up to the last game sound must be
    // empty after the free.
    for (int32_t id = 0; id <= kLastGameSoundId; ++id) EXPECT_EQ(Registrations(id), 0) << id;
    EXPECT_FALSE(gSoundBank.built);

    // The editor set: only fire and construction besides the bank, and its free leaves 22-54 be.
    ASSERT_GE(mSound->RegisterSound("Short.wav", 30, kSoundSourceEffects), 0);
    // The first argument 1 selects the editor set. Id 30, registered just before, stands for the
    // sounds in 22-54 that its free must not touch.
    ASSERT_TRUE(LoadGameSounds(1, 0));
    int32_t registered = 0;
    for (int32_t e = 0; e < kSoundRegistrySize; ++e) registered += mSound->GetRegistryEntry(e)->id != kNoSoundId;
    // Fire, construction and the id 30 registered by hand; a movement loop loaded by mistake would
    // raise this count.
    EXPECT_EQ(registered, 3);
    EXPECT_EQ(Registrations(kSoundIdFire), 1);
    EXPECT_EQ(Registrations(kSoundIdBuild), 1);
    EXPECT_TRUE(gSoundBank.built);
    ASSERT_TRUE(FreeGameSounds());
    // The full set's free above cleared every id up to the last, so this shows that the free
    // depends on which set was loaded.
    EXPECT_EQ(Registrations(30), 1);
    EXPECT_EQ(Registrations(kSoundIdFire), 0);
}

TEST_F(GameSoundSetsTest, SetsAreHarmlessWithoutSound) {
    // Replaces the running layer with one of 16 voices that has sound turned off.
    StartLayer(16, 0);
    // Loads and frees still report success with sound off, so a caller cannot tell from the result
    // that nothing was allocated. The voice index stays -1, and playing it returns an error code.
    EXPECT_TRUE(LoadMenuSounds(0));
    EXPECT_TRUE(LoadScreenSounds(0));
    EXPECT_TRUE(LoadGameSounds(0, 0));
    EXPECT_EQ(gClickVoice, -1);
    EXPECT_EQ(mSound->PlayVoice(gClickVoice, 0, 0), kSoundErrorBadVoice);
    // Unlike the loads, a bank lookup does report failure when sound is off.
    EXPECT_EQ(GetBankSound(kBankAnnouncement, 2, 0, 0, nullptr), kBankFailed);
    EXPECT_TRUE(FreeGameSounds());
    EXPECT_TRUE(FreeScreenSounds());
    EXPECT_TRUE(FreeMenuSounds());
}
