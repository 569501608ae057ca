// Sounds played at a map position or for the whole map, and the terrain ambience stream.

#include "audio/GameSoundSets.h"
#include "audio/SoundBank.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/Options.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "tests/audio/world/SceneSoundFixture.h"
#include "world/PlayerHeroes.h"

#include <algorithm>
#include <set>
#include <utility>

using namespace audiotest;

namespace {

// Fog over everything but the tiles named.
class PatchyFog : public FogOfWar {
public:
    // Pairs are column first, then row. An empty set hides the whole map.
    explicit PatchyFog(std::set<std::pair<int32_t, int32_t>> visible) : FogOfWar(true, false), mVisible(visible) {}
    bool IsTileVisible(int32_t column, int32_t row) const override { return mVisible.count({column, row}) != 0; }

private:
    std::set<std::pair<int32_t, int32_t>> mVisible;
};

class SceneSoundPlayTest : public SceneSoundFixture {
protected:
    // The fog and effects objects are locals of the test bodies and are gone by now, so both
    // pointers are dropped before the scene is taken down.
    void TearDown() override {
        gFogOfWar = nullptr;
        gWorldEffects = nullptr;
        SceneSoundFixture::TearDown();
    }
    // Counts sample voices only; SoundsInUse leaves streams out.
    int32_t Count(int32_t id) const {
        const std::vector<int32_t> ids = SoundsInUse();
        return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
    }
    // Adds isStream as 0 or 1 without looking at inUse, so it relies on a released voice losing
    // its stream mark.
    int32_t StreamVoices() const {
        int32_t count = 0;
        for (int32_t v = 0; v < mSound->GetVoiceCount(); ++v) count += mSound->GetVoice(v)->isStream;
        return count;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // The fixture's piece table holds a piece of each code the tests use.
    void OnTerrain(const char* code) {
        // An unknown code gives a negative index, which must not reach PlacePiece. The piece goes
        // under the view centre, the tile that decides the ambience.
        const int16_t piece = mMap->FindPieceByCode(MakeFourCharCode(code));
        ASSERT_GE(piece, 0) << code;
        ASSERT_TRUE(mMap->PlacePiece(kViewColumn, kViewRow, piece));
    }
};

TEST_F(SceneSoundPlayTest, AnnouncementsAreHeldBackExceptVictoryAndDefeat) {
    EXPECT_TRUE(mScene->PlayAnnouncement(2));
    EXPECT_EQ(Count(BankId(kBankAnnouncement, 2, 0)), 1);
    // Nothing else is playing yet, so the announcement is expected in the first voice.
    EXPECT_EQ(mSound->GetVoice(0)->priority, kAnnouncementPriority);
    EXPECT_FALSE(mScene->PlayAnnouncement(4));
    EXPECT_TRUE(mScene->PlayAnnouncement(kAnnouncementVictory));
    EXPECT_TRUE(mScene->PlayAnnouncement(kAnnouncementDefeat));
    Steps(10);
    // Ten steps after the defeat announcement type 4 is still refused; after 21 it is accepted.
    EXPECT_FALSE(mScene->PlayAnnouncement(4));
    Steps(11);
    EXPECT_TRUE(mScene->PlayAnnouncement(4));
}

TEST_F(SceneSoundPlayTest, FrequentAnnouncementWaitsForTheBankThrottle) {
    // Two waits are at work: the scene's own counter, moved by Steps, and the bank's throttle,
    // moved by AgeBankSounds. The throttle needs 21 ageings. After 20 the request still fails in
    // spite of 11 scene steps, which shows that steps do not age the bank.
    ASSERT_TRUE(mScene->PlayAnnouncement(1));
    for (int i = 0; i < 20; ++i) AgeBankSounds();
    Steps(11);
    EXPECT_FALSE(mScene->PlayAnnouncement(1));
    AgeBankSounds();
    Steps(11);
    EXPECT_TRUE(mScene->PlayAnnouncement(1));
    // A type the bank does not throttle plays again as soon as the counter allows.
    ASSERT_TRUE(mScene->PlayAnnouncement(kAnnouncementVictory));
    // The bank is not aged between the two victory announcements, so a throttled type would be
    // refused here.
    Steps(11);
    EXPECT_TRUE(mScene->PlayAnnouncement(kAnnouncementVictory));
}

TEST_F(SceneSoundPlayTest, SoundAtCellNeedsRangeAndSight) {
    // At 25 tiles on either axis the sound takes no voice at all. At 24 it takes one, although its
    // level is zero.
    PlaySoundAtCell("Garrison.wav", kViewColumn + 25, kViewRow);
    PlaySoundAtCell("Garrison.wav", kViewColumn, kViewRow - 25);
    EXPECT_EQ(VoicesInUse(), 0);
    PlaySoundAtCell("Garrison.wav", kViewColumn + 24, kViewRow);
    EXPECT_EQ(VoicesInUse(), 1);
    // 24 steps away is the silent entry.
    EXPECT_EQ(CountSoundingFrames(Render(500)), 0u);

    // Only tile (53, 50) can be seen. The sound at column 47 is equally near but hidden, so the
    // voice count stays at 1 until the one at 53 plays.
    PatchyFog fog({{kViewColumn + 3, kViewRow}});
    gFogOfWar = &fog;
    PlaySoundAtCell("Garrison.wav", kViewColumn - 3, kViewRow);
    EXPECT_EQ(VoicesInUse(), 1);
    PlaySoundAtCell("Garrison.wav", kViewColumn + 3, kViewRow);
    EXPECT_EQ(VoicesInUse(), 2);
}

TEST_F(SceneSoundPlayTest, PositionalSoundsArePannedAndFollowTheVolumeTable) {
    int64_t left = 0;
    int64_t right = 0;
    // Column 30 with the centre at 50 is pan step 5 of 0 to 49, and column 70 is step 45. The
    // factor of 2 asks for a clear lean to one side without fixing the exact levels.
    PlaySoundAtCell("Garrison.wav", kViewColumn - 20, kViewRow);
    Levels(500, &left, &right);
    EXPECT_GT(left, 2 * right);
    // The sound has 2000 frames and only 500 were mixed, so without the release its rest would
    // spill into the measurement of the other side.
    ReleaseAllVoices();

    PlaySoundAtCell("Garrison.wav", kViewColumn + 20, kViewRow);
    Levels(500, &left, &right);
    EXPECT_GT(right, 2 * left);
    ReleaseAllVoices();

    gOptions.soundVolume = 0;
    // Levels are read from the scene's table, so it is rebuilt after the option changes. Sounds at
    // volume zero still take their voices, here two.
    mScene->BuildVolumeTable();
    PlaySoundAtCell("Garrison.wav", kViewColumn, kViewRow);
    mScene->PlayMissileSound(2, kViewColumn, kViewRow);
    EXPECT_EQ(VoicesInUse(), 2);
    EXPECT_EQ(CountSoundingFrames(Render(500)), 0u);
}

TEST_F(SceneSoundPlayTest, DeathSoundsAreThrottledAndMissilesAreNot) {
    mScene->PlayDeathSound(3, kViewColumn, kViewRow);
    mScene->PlayDeathSound(3, kViewColumn, kViewRow);
    EXPECT_EQ(Count(BankId(kBankDeath, 3, 0)), 1);
    // After 30 steps the same death sound is still held back, and one more step lets it through,
    // so the refused try in between does not restart the wait. No frames are mixed, so the first
    // voice is still busy and the count becomes 2.
    Steps(30);
    mScene->PlayDeathSound(3, kViewColumn, kViewRow);
    EXPECT_EQ(Count(BankId(kBankDeath, 3, 0)), 1);
    Step();
    mScene->PlayDeathSound(3, kViewColumn, kViewRow);
    EXPECT_EQ(Count(BankId(kBankDeath, 3, 0)), 2);

    // Column 110 is far beyond the 24 tiles of hearing, yet this missile takes a voice too. Two in
    // a row both play, as they have neither a range limit nor a wait.
    mScene->PlayMissileSound(2, kViewColumn + 60, kViewRow);
    mScene->PlayMissileSound(2, kViewColumn, kViewRow);
    EXPECT_EQ(Count(BankId(kBankMissile, 2, 0)), 2);
}

TEST_F(SceneSoundPlayTest, TerrainAmbienceStartsOnlyWithTheOptionOnTerrainTiles) {
    OnTerrain("GRS1");
    Step();
    EXPECT_EQ(StreamVoices(), 0);

    // A small t counts as terrain like a capital one, so from here only the option holds the
    // ambience back.
    OnTerrain("tRK1");
    gOptions.terrainAmbience = 0;
    Steps(3);
    EXPECT_EQ(StreamVoices(), 0);

    gOptions.terrainAmbience = 1;
    Step();
    ASSERT_EQ(StreamVoices(), 1);
    // The index is kept to check further down that the stream stays in the same voice.
    const int32_t voice = mScene->SoundState().ambienceVoice;
    EXPECT_TRUE(mSound->GetVoice(voice)->playing);
    EXPECT_GT(CountSoundingFrames(Render(500)), 0u);
    // It keeps playing, and is not opened again, while the view moves off the terrain.
    OnTerrain("GRS1");
    Steps(2);
    EXPECT_EQ(StreamVoices(), 1);
    EXPECT_EQ(mScene->SoundState().ambienceVoice, voice);

    mScene->StopSounds();
    EXPECT_EQ(StreamVoices(), 0);
    EXPECT_EQ(mScene->SoundState().ambienceVoice, -1);
}

TEST_F(SceneSoundPlayTest, TerrainAmbienceRetriesAfterFailureAndSwitchesAtDusk) {
    WorldEffects effects;
    gWorldEffects = &effects;
    OnTerrain("TGR1");
    // No free voice: the ambience is marked inactive and tried again at the next step.
    std::vector<int32_t> held;
    // Takes every voice, so the stream has none left to open in.
    for (int32_t v = 0; v < mSound->GetVoiceCount(); ++v) held.push_back(mSound->AllocateVoice(kSoundIdBuild, 1));
    EXPECT_FALSE(mScene->UpdateTerrainAmbience(false));
    EXPECT_EQ(mScene->SoundState().ambienceActive, 0);
    EXPECT_EQ(StreamVoices(), 0);
    for (int32_t v : held) mSound->ReleaseVoice(v);
    Step();
    ASSERT_EQ(StreamVoices(), 1);
    EXPECT_EQ(mScene->SoundState().ambienceActive, 1);
    EXPECT_EQ(mScene->SoundState().nightFlag, 0);

    effects.SetNight(true);
    Step();
    // The night stream replaces the day stream within one step, so there is still exactly one
    // stream.
    EXPECT_EQ(StreamVoices(), 1);
    EXPECT_EQ(mScene->SoundState().nightFlag, 1);
    EXPECT_TRUE(mSound->GetVoice(mScene->SoundState().ambienceVoice)->playing);
    // Without a world effects object it is day, and not a switch.
    gWorldEffects = nullptr;
    const int32_t voice = mScene->SoundState().ambienceVoice;
    Step();
    EXPECT_EQ(mScene->SoundState().ambienceVoice, voice);
    EXPECT_EQ(StreamVoices(), 1);

    // The options panel re-levels the running stream.
    gOptions.soundVolume = 0;
    EXPECT_TRUE(mScene->UpdateTerrainAmbience(true));
    // The first 2000 frames are thrown away, so the silence check does not depend on the new level
    // showing in the mix at once.
    Render(2000);
    EXPECT_EQ(CountSoundingFrames(Render(500)), 0u);
}

TEST_F(SceneSoundPlayTest, SpellRepliesNeedTheLocalHero) {
    PlayUnitSpellSound(kHeroSpellReply);
    EXPECT_EQ(VoicesInUse(), 0);

    MapSprite& hero = AddUnit(kHeroType, kViewColumn + 2, kViewRow);
    // The sprite's owner defaults to 0, matching the hero slot filled here. Before this the slot
    // was null and the reply took no voice.
    gPlayerHeroes[0] = &UnitOf(hero);
    std::set<int32_t> variants;
    // Each call picks one of three replies. If they are drawn evenly, the chance that 40 calls
    // miss a given one is (2/3)^40, about one in 11 million.
    for (int i = 0; i < 40; ++i) {
        PlayUnitSpellSound(kHeroSpellReply);
        for (int32_t id : SoundsInUse()) variants.insert(id);
        // Frees the voices each round, so the next round lists only its own reply and the voices
        // do not run out.
        ReleaseAllVoices();
    }
    EXPECT_EQ(variants, (std::set<int32_t>{BankId(kBankHeroSpell, 0, 1), BankId(kBankHeroSpell, 0, 2),
                                           BankId(kBankHeroSpell, 0, 3)}));
    PlayUnitSpellSound(kHeroManaReply);
    EXPECT_EQ(SoundsInUse(), std::vector<int32_t>{BankId(kBankHeroMana, 0, 0)});
}

}  // namespace
