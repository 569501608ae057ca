// The shared movement-loop and fire channels: claims, take-over by distance, release.

#include "audio/GameSoundSets.h"
#include "audio/world/UnitVoices.h"
#include "engine/core/Options.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "rules/GameDataTables.h"
#include "tests/audio/world/SceneSoundFixture.h"

using namespace audiotest;

namespace {

// Unit types of sound sets 2 and 3 beside the fixture's sets 0 and 1.
constexpr int16_t kSet2Type = 5;
// With the fixture's two sets this makes four, one more than the three loops that can sound at
// once, so the fourth has to take a channel from another.
constexpr int16_t kSet3Type = 6;

// Checks both sides of a claim: the channel in the scene's sound state names its owner and voice,
// and the sprite's own state holds the same voice. Posting a movement event only makes a request;
// Step claims the channel and starts the loop.
class UnitVoiceLoopsTest : public SceneSoundFixture {
protected:
    // The base SetUp runs first, since the lines after it work with its mSound. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        SceneSoundFixture::SetUp();
        gUnitTypes[kSet2Type].soundSet = 2;
        gUnitTypes[kSet3Type].soundSet = 3;
        ASSERT_GE(mSound->RegisterSound("Loop0.wav", 42, kSoundSourceEffects), 0);
        ASSERT_GE(mSound->RegisterSound("Loop1.wav", 43, kSoundSourceEffects), 0);
        // These ids must match the ones just registered, as they are the only link from a sound
        // set to its loop.
        gSoundSetLoopIds[2] = 42;
        gSoundSetLoopIds[3] = 43;
    }
    // A unit that moves at that many steps right of the view centre.
    MapSprite& Mover(int16_t type, int16_t distance) {
        MapSprite& sprite = AddUnit(type, static_cast<int16_t>(kViewColumn + distance), kViewRow);
        PostUnitSoundEvent(&sprite, 1, kSoundEventMovementLoop);
        return sprite;
    }
    const MovementLoopChannel& Loop(int i) const { return mScene->SoundState().loopChannels[i]; }
    const MovementLoopChannel& Fire(int i) const { return mScene->SoundState().fireChannels[i]; }
    // The loop channel the sprite owns, or -1.
    int ChannelOf(const MapSprite& sprite) const {
        for (int i = 0; i < kMovementLoopChannels; ++i) {
            if (Loop(i).owner == &sprite) return i;
        }
        return -1;
    }
    // Both parts are needed: a unit that lost its channel has loopVoice -1, and a request alone
    // does not count as sounding.
    static bool Looping(const MapSprite& sprite) {
        return sprite.SoundState().loopActive && sprite.SoundState().loopVoice >= 0;
    }
};

TEST_F(UnitVoiceLoopsTest, MovingUnitStartsItsSoundSetLoop) {
    MapSprite& unit = Mover(kRider, 4);
    Step();
    EXPECT_EQ(Loop(0).owner, &unit);
    EXPECT_EQ(Loop(0).soundSet, 1);
    EXPECT_EQ(Loop(0).distanceIndex, 4);
    ASSERT_TRUE(Looping(unit));
    EXPECT_EQ(unit.SoundState().loopVoice, Loop(0).voice);
    EXPECT_EQ(SoundsInUse(), std::vector<int32_t>{kLoopSoundSet1});
    EXPECT_EQ(mSound->GetVoice(Loop(0).voice)->priority, 10);
    // Later steps keep the one voice and follow the unit.
    unit.SetTile(kViewColumn + 7, kViewRow);
    Step();
    Step();
    EXPECT_EQ(SoundsInUse().size(), 1u);
    EXPECT_EQ(Loop(0).distanceIndex, 7);

    // Posting with 0 frees the channel and its voice at once, with no Step in between.
    PostUnitSoundEvent(&unit, 0, kSoundEventMovementLoop);
    EXPECT_EQ(Loop(0).inUse, 0);
    EXPECT_FALSE(Looping(unit));
    EXPECT_TRUE(SoundsInUse().empty());
}

TEST_F(UnitVoiceLoopsTest, NewSoundSetTakesOnlyAFarEnoughChannel) {
    // Three different sound sets at distances 10, 3 and 8 fill all the loop channels.
    MapSprite& far = Mover(kFootman, 10);
    MapSprite& near = Mover(kRider, 3);
    MapSprite& middle = Mover(kSet2Type, 8);
    Step();
    ASSERT_TRUE(Looping(far) && Looping(near) && Looping(middle));

    // 5 steps closer than the farthest is not enough.
    MapSprite& close = Mover(kSet3Type, 5);
    Step();
    EXPECT_FALSE(Looping(close));
    // A refused request is cleared, not kept waiting, which is why a new unit makes the next
    // attempt.
    EXPECT_EQ(close.SoundState().loopRequested, 0);
    EXPECT_TRUE(Looping(far));

    // The farthest owner is at 10. A lead of 10 - 5 = 5 was refused, while 10 - 4 = 6 is enough,
    // so the newcomer must be more than five steps closer.
    MapSprite& closer = Mover(kSet3Type, 4);
    Step();
    ASSERT_TRUE(Looping(closer));
    EXPECT_FALSE(Looping(far));
    EXPECT_EQ(far.SoundState().loopVoice, -1);
    EXPECT_EQ(ChannelOf(far), -1);
    ASSERT_GE(ChannelOf(closer), 0);
    EXPECT_EQ(Loop(ChannelOf(closer)).soundSet, 3);
    EXPECT_EQ(Loop(ChannelOf(closer)).distanceIndex, 4);
    EXPECT_TRUE(Looping(near) && Looping(middle));
    EXPECT_EQ(SoundsInUse().size(), 3u);
}

TEST_F(UnitVoiceLoopsTest, SameSoundSetPassesToTheNearerUnit) {
    MapSprite& far = Mover(kFootman, 12);
    Step();
    const int32_t voice = Loop(0).voice;
    // Footman and scout share a sound set, so the scout may not open a second channel although
    // others are free. Its lead of 12 - 7 = 5 is too small; the next scout's 12 - 6 = 6 suffices.
    MapSprite& notNearEnough = Mover(kScout, 7);
    Step();
    EXPECT_FALSE(Looping(notNearEnough));
    EXPECT_EQ(Loop(0).owner, &far);

    MapSprite& near = Mover(kScout, 6);
    Step();
    EXPECT_EQ(Loop(0).owner, &near);
    // Only the owner changes; the loop goes on in the same voice and does not start afresh.
    EXPECT_EQ(Loop(0).voice, voice);
    EXPECT_EQ(near.SoundState().loopVoice, voice);
    EXPECT_FALSE(Looping(far));
    EXPECT_EQ(Loop(1).inUse, 0);
}

TEST_F(UnitVoiceLoopsTest, LeavingHearingRangeOrTheSceneFreesTheChannel) {
    MapSprite& unit = Mover(kRider, 4);
    Step();
    ASSERT_TRUE(Looping(unit));
    // 25 columns is just out of hearing, and the next Step gives up the channel without any stop
    // event.
    unit.SetTile(kViewColumn + 25, kViewRow);
    Step();
    EXPECT_EQ(Loop(0).inUse, 0);
    EXPECT_FALSE(Looping(unit));
    EXPECT_TRUE(SoundsInUse().empty());

    // A claim made but not yet started must not outlive its sprite either.
    MapSprite& other = AddUnit(kRider, kViewColumn, kViewRow);
    PostUnitSoundEvent(&other, 1, kSoundEventMovementLoop);
    StartUnitLoopSound(other);
    ASSERT_EQ(Loop(0).owner, &other);
    // Both the owner and the in-use mark must go, or the channel would keep a pointer to a sprite
    // that has left the scene.
    mScene->ForgetSprite(&other);
    EXPECT_EQ(Loop(0).owner, nullptr);
    EXPECT_EQ(Loop(0).inUse, 0);
}

TEST_F(UnitVoiceLoopsTest, VoicesOffReleasesAMovingUnitsChannel) {
    MapSprite& unit = Mover(kRider, 4);
    Step();
    ASSERT_TRUE(Looping(unit));
    gOptions.unitVoices = 0;
    // With voices off, the order is recorded as the unit's loop code in place of the movement
    // loop, so the next Step finds no loop to keep up and lets the channel go.
    PostUnitSoundEvent(&unit, 1, kSoundEventOrder);
    Step();
    EXPECT_EQ(Loop(0).inUse, 0);
    EXPECT_FALSE(Looping(unit));
    EXPECT_TRUE(SoundsInUse().empty());
}

TEST_F(UnitVoiceLoopsTest, FireTakesOverOnlyAChannelNotFiveStepsCloser) {
    MapSprite& farFire = AddBuilding(0, kViewColumn + 12, kViewRow - 1);
    MapSprite& nearFire = AddBuilding(0, kViewColumn + 2, kViewRow);
    PostUnitSoundEvent(&farFire, 1, kSoundEventFireStart);
    PostUnitSoundEvent(&nearFire, 1, kSoundEventFireStart);
    Step();
    ASSERT_EQ(Fire(0).owner, &farFire);
    ASSERT_EQ(Fire(1).owner, &nearFire);
    // Two fires sound at once with the same id; unlike movement loops, they do not share a channel
    // per sound.
    EXPECT_EQ(SoundsInUse(), (std::vector<int32_t>{kSoundIdFire, kSoundIdFire}));

    // Claims are tried building by building; here one at a time, so each answer is its own.
    MapSprite& distant = AddBuilding(0, kViewColumn + 20, kViewRow);
    // Both channels are taken. This building is 20 columns out against farFire's 12, and 8 steps
    // farther is too much.
    UpdateBuildingFireSound(distant);
    EXPECT_EQ(distant.SoundState().fireVoice, -1);

    MapSprite& middle = AddBuilding(0, kViewColumn + 16, kViewRow);
    // At 16 columns it is 4 farther than farFire, which is within the limit, so it takes that
    // channel although it is not the closer one. The number of voices stays at two.
    UpdateBuildingFireSound(middle);
    EXPECT_EQ(Fire(0).owner, &middle);
    EXPECT_EQ(middle.SoundState().fireVoice, Fire(0).voice);
    EXPECT_EQ(farFire.SoundState().fireVoice, -1);
    EXPECT_EQ(SoundsInUse().size(), 2u);

    // Stopping frees only this building's channel; the fire that is left belongs to nearFire.
    StopBuildingFireSound(middle);
    EXPECT_EQ(Fire(0).inUse, 0);
    EXPECT_EQ(middle.SoundState().fireVoice, -1);
    EXPECT_EQ(SoundsInUse(), std::vector<int32_t>{kSoundIdFire});
}

}  // namespace
