// The sound bank: slots and file names, loading on demand, eviction, throttling, voice sets.

#include "audio/SoundBank.h"
#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "rules/GameDataTables.h"
#include "tests/audio/AudioTestSupport.h"

#include <cstring>
#include <map>
#include <set>
#include <tuple>

using namespace audiotest;

namespace {

// The hero has two codes because the bank names its files by both: select replies use the sprite's
// code, as in AEHXSelect2.wav, and spell replies the type's code, as in AHHXSpell3.wav.
constexpr uint32_t kHeroSprite = MakeFourCharCode("AEHX");
constexpr uint32_t kHeroType = MakeFourCharCode("AHHX");
// Lets a test bring the hero in halfway through, since LocalHero is a free function without access
// to the fixture.
bool gHeroInPlay = false;

// With no hero it returns false and leaves both outputs untouched, so a caller must not read them
// then.
bool LocalHero(uint32_t* sprite, uint32_t* type) {
    if (!gHeroInPlay) return false;
    *sprite = kHeroSprite;
    *type = kHeroType;
    return true;
}

// Type tables of a few known codes; everything the bank names lives in the fixture's archives.
class SoundBankTest : public SoundLayerFixture {
protected:
    void SetUp() override {
        std::memset(gUnitTypes, 0, sizeof gUnitTypes);
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
        gUnitTypes[0].code = MakeFourCharCode("AHIX");
        gUnitTypes[1].code = MakeFourCharCode("AEMX");
        gUnitTypes[2].code = MakeFourCharCode("AHHX");
        // Slots 0 and 1 are the standard types, which makes type 2 the first hero type.
        gUnitTypeCount = 2;
        gBuildingTypes[0].code = MakeFourCharCode("BKT2");
        gBuildingTypes[1].code = MakeFourCharCode("BWT2");
        gBuildingTypes[2].code = MakeFourCharCode("BABA");
        gFeatureTypes[0].code = MakeFourCharCode("FSW0");
        // A high feature slot, used to check that it does not run into the slots of another kind.
        gFeatureTypes[100].code = MakeFourCharCode("FMF0");
        gHeroInPlay = false;
        gLocalHeroCodeQuery = LocalHero;
        InstallBankTypeCodes();
        SoundLayerFixture::SetUp();
        // Loading a bank sound registers it with the sound layer, so the bank is built after the
        // base SetUp.
        ASSERT_TRUE(BuildSoundBank(kGameBankCapacity));
    }
    void TearDown() override {
        SoundLayerFixture::TearDown();
        gLocalHeroCodeQuery = nullptr;
        // The code lookups and the hero query are globals, so they are cleared or the next test
        // would inherit them.
        gBankTypeCodes = {};
        gUnitTypeCount = 0;
    }
    // A sound is recognised by its length in frames, so lengths that a test compares must stay
    // distinct. Missile files are left out, which gives the tests requests for files that do not
    // exist.
    FixtureSounds Sounds() const override {
        FixtureSounds sounds;
        sounds.effects = {{"BKTX.wav", 120}, {"BWT2.wav", 140}, {"BKTXAmbient.wav", 160}, {"LS07.wav", 180},
                          {"Attack32.wav", 200}, {"FSW0Ambient.wav", 220}};
        // The death sounds can share one length, as the tests use them to fill the bank and tell
        // them apart by id.
        for (int i = 0; i < 40; ++i) sounds.effects["Death" + std::to_string(i) + ".wav"] = 300;
        sounds.speech = {{"AHIXSelect1.wav", 240}, {"AHIXDeathblow.wav", 260}, {"System2.wav", 280},
                         {"AEHXSelect2.wav", 320}, {"AHHXSpell3.wav", 340}, {"BobOrder4.wav", 360}};
        return sounds;
    }
    // Frames the bank sound plays when given a voice.
    size_t Played(int32_t id) {
        // Mixes 2000 frames, more than the longest fixture sound of 360, so the count of sounding
        // frames is the full length of the sound. Another voice playing at the same time would
        // distort it. The result is 0 for a silent sound and also when no voice could be had or
        // started.
        const int32_t voice = mSound->AllocateVoice(id, 10);
        if (voice < 0 || mSound->PlayVoice(voice, 1, 1) != 0) return 0;
        const size_t frames = CountSoundingFrames(Render(2000));
        mSound->Update();
        return frames;
    }
    // Looks at the whole registry, so sounds registered by something other than the bank count as
    // well.
    int32_t Registered() const {
        int32_t count = 0;
        for (int32_t e = 0; e < kSoundRegistrySize; ++e) count += mSound->GetRegistryEntry(e)->id != kNoSoundId;
        return count;
    }
};

// A tuple that names no sound gives an empty string, so an empty expectation in the table means
// the request was refused.
std::string FileName(int16_t kind, int16_t type, int16_t variant, const BankNameCodes& codes) {
    char name[kBankFileNameSize];
    return BuildBankFileName(kind, type, variant, codes, name, sizeof name) ? name : "";
}

}  // namespace

TEST(SoundBankNames, FileNamesOfEachKind) {
    struct Case {
        int16_t kind;
        int16_t type;
        int16_t variant;
        const char* code;
        const char* name;
        const char* expected;
    };
    // The fourth letter becomes X only in some cases: BKT2 does so for both building kinds, BWT2
    // only for the ambience, and BKT7 keeps its digit. A character's name takes the place of the
    // unit code. Numbered effects are padded to two digits (LS07), while deaths, announcements and
    // missiles are not. For build replies variant 0 is one file and the others shown share the
    // refusal, so 1 and 7 both give CantBuild.
    const Case cases[] = {
        {kBankBuilding, 0, 0, "BKT2", nullptr, "BKTX.wav"},
        {kBankBuilding, 0, 0, "BWT2", nullptr, "BWT2.wav"},
        {kBankBuilding, 0, 0, "BKT7", nullptr, "BKT7.wav"},
        {kBankBuilding, 0, 0, "BABA", nullptr, "BABA.wav"},
        {kBankBuilding, 0, 3, "BKT2", nullptr, "BKTX.wav"},
        {kBankBuildingAmbience, 0, 0, "BKT2", nullptr, "BKTXAmbient.wav"},
        {kBankBuildingAmbience, 0, 0, "BWT2", nullptr, "BWTXAmbient.wav"},
        {kBankUnitSelect, 0, 3, "AHIX", nullptr, "AHIXSelect3.wav"},
        {kBankUnitSelect, 0, 3, "AHIX", "Bob", "BobSelect3.wav"},
        {kBankUnitOrder, 5, 1, "AHIX", nullptr, "AHIXOrder1.wav"},
        {kBankFeatureAmbience, 7, 0, "FSW0", nullptr, "FSW0Ambient.wav"},
        {kBankUnitReady, 0, 0, "AHIX", nullptr, "AHIXReady.wav"},
        {kBankNumberedEffect, 7, 0, "", nullptr, "LS07.wav"},
        {kBankNumberedEffect, 12, 0, "", nullptr, "LS12.wav"},
        {kBankAttack, 3, 2, "", nullptr, "Attack32.wav"},
        {kBankDeath, 19, 0, "", nullptr, "Death19.wav"},
        {kBankUnitDeathblow, 0, 0, "AHIX", "Bob", "BobDeathblow.wav"},
        {kBankAnnouncement, 12, 0, "", nullptr, "System12.wav"},
        {kBankUnitAmbience, 0, 0, "AHIX", nullptr, "AHIXAmbient.wav"},
        {kBankUnitBuildReply, 0, 0, "AHIX", nullptr, "AHIXBuild.wav"},
        {kBankUnitBuildReply, 0, 1, "AHIX", nullptr, "AHIXCantBuild.wav"},
        {kBankUnitBuildReply, 0, 7, "AHIX", nullptr, "AHIXCantBuild.wav"},
        {kBankHeroSpell, 0, 2, "AHHX", nullptr, "AHHXSpell2.wav"},
        {kBankUnitConversion, 0, 0, "AWGX", nullptr, "AWGXConversion.wav"},
        {kBankHeroMana, 0, 0, "AHHX", nullptr, "AHHXMana.wav"},
        {kBankMissile, 15, 0, "", nullptr, "Missile15.wav"},
        // Tuples that name no sound.
        {kBankUnitSelect, 0, 0, "AHIX", nullptr, ""},
        {kBankUnitOrder, 0, 5, "AHIX", nullptr, ""},
        {kBankHeroSpell, 0, 4, "AHHX", nullptr, ""},
        {kBankAttack, 15, 0, "", nullptr, ""},
        {kBankBuilding, 0, 0, "", nullptr, ""},
        {17, 0, 0, "", nullptr, ""},
        {-1, 0, 0, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        BankNameCodes codes;
        // All four code fields get the same code, so the table checks how a name is formed but not
        // which field it was taken from.
        codes.building = codes.feature = codes.unit = codes.hero = MakeFourCharCode(c.code);
        codes.name = c.name;
        EXPECT_EQ(FileName(c.kind, c.type, c.variant, codes), c.expected);
    }
}

TEST(SoundBankNames, EverySoundHasASlotOfItsOwn) {
    // Every tuple that names a sound, the variants that name the same file counted once.
    std::map<int32_t, std::tuple<int, int, int, int>> owner;
    // Records the first tuple seen for a slot. emplace leaves an existing entry alone and returns
    // it, so a later tuple must either be new to the map or equal to the recorded one. Tuples
    // without a slot claim nothing.
    auto claim = [&](int kind, int type, int variant, int set) {
        const int32_t slot = BankSlotFor(static_cast<int16_t>(kind), static_cast<int16_t>(type),
                                         static_cast<int16_t>(variant), set);
        if (slot < 0) return;
        ASSERT_LT(slot, kBankSlotCount);
        // Hero replies and the replies of named characters do not depend on the unit type, so
        // their type is reduced to 0. Otherwise types 3 and 4 would look like two owners of one
        // slot.
        const bool typeless = kind == kBankHeroSpell || kind == kBankHeroMana || set >= 0;
        const bool hasVariants = kind == kBankUnitSelect || kind == kBankUnitOrder || kind == kBankAttack ||
                                 kind == kBankHeroSpell;
        // Reduces variants that mean the same file to one value: build replies 1 and 7 both become
        // 1, and kinds without variants become 0.
        const int sameFile = kind == kBankUnitBuildReply ? variant != 0 : hasVariants ? variant : 0;
        const auto tuple = std::make_tuple(kind, typeless ? 0 : type, sameFile, set);
        const auto [it, fresh] = owner.emplace(slot, tuple);
        EXPECT_TRUE(fresh || it->second == tuple)
            << "slot " << slot << " of kind " << kind << " type " << type << " variant " << variant << " set " << set
            << " already belongs to kind " << std::get<0>(it->second) << " type " << std::get<1>(it->second);
    };
    // The ranges run one past each end on purpose, from -1 up to and including the count, so
    // values outside the tables are tried as well.
    for (int kind = -1; kind <= kBankKindCount; ++kind) {
        for (int type = -1; type <= kFeatureTypeSlots; ++type) {
            for (int variant = -1; variant <= 8; ++variant) claim(kind, type, variant, -1);
        }
        // Only these three kinds have voice sets for named characters.
        if (kind != kBankUnitSelect && kind != kBankUnitOrder && kind != kBankUnitDeathblow) continue;
        for (int set = 0; set <= kBankVoiceSets; ++set) {
            for (int variant = -1; variant <= 8; ++variant) claim(kind, 0, variant, set);
        }
    }
    // Select and order replies of every unit slot, and every feature ambience, have a slot.
    for (int type = 0; type < kUnitTypeSlots; ++type) {
        // The claims above would also pass if every request came back as -1, so this part insists
        // that the slots exist.
        for (int v = 1; v <= 4; ++v) {
            EXPECT_GE(BankSlotFor(kBankUnitSelect, static_cast<int16_t>(type), static_cast<int16_t>(v), -1), 0);
            EXPECT_GE(BankSlotFor(kBankUnitOrder, static_cast<int16_t>(type), static_cast<int16_t>(v), -1), 0);
        }
    }
    for (int type = 0; type < kFeatureTypeSlots; ++type) {
        EXPECT_GE(BankSlotFor(kBankFeatureAmbience, static_cast<int16_t>(type), 0, -1), 0);
    }
    // Reply variants start at 1, so 0 has no slot. Voice sets are numbered from 0, so the count
    // itself is already one too many.
    EXPECT_EQ(BankSlotFor(kBankUnitSelect, 0, 0, -1), -1);
    EXPECT_EQ(BankSlotFor(kBankUnitSelect, 0, 1, kBankVoiceSets), -1);
}

TEST_F(SoundBankTest, LoadsOnFirstRequestAndHandsOutTheSameIdAfter) {
    const int32_t id = GetBankSound(kBankBuilding, 0, 0, 0, nullptr);
    // The id follows from the slot alone, which lets a test work it out without loading anything.
    EXPECT_EQ(id, BankSlotFor(kBankBuilding, 0, 0, -1) + kBankIdBase);
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(GetBankSound(kBankBuilding, 0, 0, 0, nullptr), id);
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(gSoundBank.loadedCount, 1);
    EXPECT_EQ(Played(id), 120u);

    struct Case {
        int16_t kind;
        int16_t type;
        int16_t variant;
        size_t frames;
    };
    const Case cases[] = {
        {kBankBuilding, 1, 0, 140},           {kBankBuildingAmbience, 0, 0, 160}, {kBankNumberedEffect, 7, 0, 180},
        {kBankAttack, 3, 2, 200},             {kBankFeatureAmbience, 0, 0, 220},  {kBankUnitSelect, 0, 1, 240},
        {kBankUnitDeathblow, 0, 0, 260},      {kBankAnnouncement, 2, 0, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const int32_t got = GetBankSound(c.kind, c.type, c.variant, 0, nullptr);
        // Throttled and failed requests also come back as numbers, so the id is checked against
        // the base before it is played.
        ASSERT_GE(got, kBankIdBase);
        EXPECT_EQ(Played(got), c.frames);
    }
    // A file that does not exist still loads, silent, and counts against the capacity.
    const int32_t silent = GetBankSound(kBankMissile, 4, 0, 0, nullptr);
    ASSERT_GE(silent, kBankIdBase);
    EXPECT_EQ(Played(silent), 0u);
    // One building sound, the eight cases and the silent missile make 10. The repeated request for
    // the first sound did not count again.
    EXPECT_EQ(gSoundBank.loadedCount, 10);
}

TEST_F(SoundBankTest, FeatureAmbienceAndDeathblowsNeverShareASlot) {
    const int32_t deathblow = GetBankSound(kBankUnitDeathblow, 0, 0, 0, nullptr);
    const int32_t water = GetBankSound(kBankFeatureAmbience, 0, 0, 0, nullptr);
    const int32_t high = GetBankSound(kBankFeatureAmbience, 100, 0, 0, nullptr);
    // All three sounds are loaded before any is played, so a shared slot would show. Feature 100
    // has no file and must be silent; if it shared the deathblow's slot it would play 260 frames.
    EXPECT_NE(deathblow, high);
    EXPECT_EQ(Played(deathblow), 260u);
    EXPECT_EQ(Played(water), 220u);
    EXPECT_EQ(Played(high), 0u);
}

TEST_F(SoundBankTest, FullBankUnloadsTheSoundUnusedLongest) {
    std::vector<int32_t> ids;
    // The bank ages after each load, so Death0 ends up 20 steps old, Death1 19, and so on down to
    // Death19 with 1. The 20 missiles loaded after that have age 0 and bring the count to 40, the
    // full capacity.
    for (int16_t n = 0; n < 20; ++n) {
        ids.push_back(GetBankSound(kBankDeath, n, 0, 0, nullptr));
        AgeBankSounds();
    }
    for (int16_t n = 0; n < 20; ++n) ids.push_back(GetBankSound(kBankMissile, n, 0, 0, nullptr));
    ASSERT_EQ(gSoundBank.loadedCount, kGameBankCapacity);
    // Death0 is the oldest, but it plays: its voice goes with it.
    const int32_t deathVoice = mSound->AllocateVoice(ids[0], 30);
    ASSERT_EQ(mSound->PlayVoice(deathVoice, -1, 0), 0);
    // Noted before the eviction, to check afterwards that the new sound takes over the list entry
    // of the one that was unloaded.
    const int16_t entryOfOldest = gSoundBank.slots[ids[0] - kBankIdBase].listIndex;
    // Handing a sound out makes it young again.
    EXPECT_EQ(GetBankSound(kBankDeath, 1, 0, 0, nullptr), ids[1]);

    // The bank is full, so this load has to push a sound out first.
    const int32_t next = GetBankSound(kBankAnnouncement, 2, 0, 0, nullptr);
    ASSERT_GE(next, kBankIdBase);
    EXPECT_EQ(gSoundBank.loadedCount, kGameBankCapacity);
    // Unloading must clear every trace: the slot's loaded mark, the registry entry, and the voice
    // that was still playing the sound.
    EXPECT_FALSE(gSoundBank.slots[ids[0] - kBankIdBase].loaded);
    EXPECT_EQ(gSoundBank.slots[next - kBankIdBase].listIndex, entryOfOldest);
    EXPECT_EQ(mSound->FindSound(ids[0]), -1);
    EXPECT_FALSE(mSound->GetVoice(deathVoice)->inUse);
    EXPECT_EQ(Played(next), 280u);

    // The next one out is Death2: Death1 was handed out since.
    ASSERT_GE(GetBankSound(kBankAnnouncement, 3, 0, 0, nullptr), kBankIdBase);
    // Death1 was 19 steps old but went back to 0 when it was handed out, which leaves Death2 with
    // 18 as the oldest.
    EXPECT_TRUE(gSoundBank.slots[ids[1] - kBankIdBase].loaded);
    EXPECT_FALSE(gSoundBank.slots[ids[2] - kBankIdBase].loaded);
}

TEST_F(SoundBankTest, ThrottledSoundWaitsTwentyOneAgeingSteps) {
    // The fourth argument, 1, asks for throttling. The first request loads the sound and is served
    // at once, and the wait starts there.
    const int32_t id = GetBankSound(kBankAnnouncement, 2, 0, 1, nullptr);
    ASSERT_GE(id, kBankIdBase);
    EXPECT_EQ(GetBankSound(kBankAnnouncement, 2, 0, 1, nullptr), kBankThrottled);
    for (int step = 0; step < 20; ++step) AgeBankSounds();
    // This refusal after 20 ageings does not restart the wait, since one more ageing is enough.
    // Being served does restart it, so the next request is refused again.
    EXPECT_EQ(GetBankSound(kBankAnnouncement, 2, 0, 1, nullptr), kBankThrottled);
    AgeBankSounds();
    EXPECT_EQ(GetBankSound(kBankAnnouncement, 2, 0, 1, nullptr), id);
    EXPECT_EQ(GetBankSound(kBankAnnouncement, 2, 0, 1, nullptr), kBankThrottled);
    // Unthrottled requests are always served, and reset the wait.
    EXPECT_EQ(GetBankSound(kBankAnnouncement, 2, 0, 0, nullptr), id);
}

TEST_F(SoundBankTest, RequestsThatCannotBeServed) {
    // These requests are refused in turn for an unknown kind, a variant without a slot, and a type
    // beyond either end of its table. They give kBankFailed, which callers can tell from
    // kBankThrottled.
    EXPECT_EQ(GetBankSound(17, 0, 0, 0, nullptr), kBankFailed);
    EXPECT_EQ(GetBankSound(kBankUnitSelect, 0, 0, 0, nullptr), kBankFailed);
    EXPECT_EQ(GetBankSound(kBankBuilding, -1, 0, 0, nullptr), kBankFailed);
    EXPECT_EQ(GetBankSound(kBankBuilding, kBuildingTypeSlots, 0, 0, nullptr), kBankFailed);
    // A type slot without a record has no code to name a file by.
    EXPECT_EQ(GetBankSound(kBankBuilding, 50, 0, 0, nullptr), kBankFailed);
    // A refused request must not use up capacity.
    EXPECT_EQ(gSoundBank.loadedCount, 0);

    ASSERT_TRUE(FreeSoundBank());
    // Without a bank both requesting and freeing fail, until BuildSoundBank has run again.
    EXPECT_EQ(GetBankSound(kBankBuilding, 0, 0, 0, nullptr), kBankFailed);
    EXPECT_FALSE(FreeBankSound(0));
    ASSERT_TRUE(BuildSoundBank(kGameBankCapacity));
    EXPECT_FALSE(FreeBankSound(-1));
    EXPECT_FALSE(FreeBankSound(kBankSlotCount));
    // Slot 5 is valid but holds nothing. Freeing an empty slot counts as success; only an index
    // outside the table is an error.
    EXPECT_TRUE(FreeBankSound(5));

    // A full registry: the slot stays unloaded.
    for (int32_t i = 0; i < kSoundRegistrySize; ++i) ASSERT_GE(mSound->RegisterSound("x.wav", 5000 + i, kSoundSourceEffects), 0);
    // The loop above took every registry entry, one id each from 5000 up, so the bank cannot
    // register its sound. The slot and the loaded count must then be as they were before the
    // request.
    EXPECT_EQ(GetBankSound(kBankBuilding, 0, 0, 0, nullptr), kBankFailed);
    EXPECT_FALSE(gSoundBank.slots[BankSlotFor(kBankBuilding, 0, 0, -1)].loaded);
    EXPECT_EQ(gSoundBank.loadedCount, 0);
}

TEST_F(SoundBankTest, HeroSoundsNeedTheLocalHero) {
    // Type 2 lies past the standard types: a hero, speaking with the voice of the hero's sprite.
    EXPECT_EQ(GetBankSound(kBankUnitSelect, 2, 2, 0, nullptr), kBankFailed);
    // Spell replies take their code from the local hero rather than from the type argument, so
    // they fail too while there is none.
    EXPECT_EQ(GetBankSound(kBankHeroSpell, 0, 3, 0, nullptr), kBankFailed);
    gHeroInPlay = true;
    // The same request that failed before now works, so a failure is not remembered. Type 2 has
    // the code AHHX, yet the 320 frames are those of AEHXSelect2.wav, named by the sprite's code.
    EXPECT_EQ(Played(GetBankSound(kBankUnitSelect, 2, 2, 0, nullptr)), 320u);
    EXPECT_EQ(Played(GetBankSound(kBankHeroSpell, 0, 3, 0, nullptr)), 340u);
}

TEST_F(SoundBankTest, NamedCharactersHaveEightVoiceSets) {
    const int32_t bob = GetBankSound(kBankUnitOrder, 0, 4, 0, "Bob");
    EXPECT_EQ(Played(bob), 360u);
    // With a name given the unit type no longer matters, so types 0 and 1 share the character's
    // sound. Without a name the type's own slot is used.
    EXPECT_EQ(GetBankSound(kBankUnitOrder, 1, 4, 0, "Bob"), bob);
    EXPECT_NE(GetBankSound(kBankUnitOrder, 0, 4, 0, nullptr), bob);
    const char* others[] = {"Ann", "Cid", "Dag", "Eve", "Fay", "Gus", "Hal"};
    // Seven more names after Bob take up all eight voice sets.
    for (const char* name : others) EXPECT_GE(GetBankSound(kBankUnitSelect, 0, 1, 0, name), kBankIdBase) << name;
    for (int16_t kind : {kBankUnitSelect, kBankUnitOrder, kBankUnitDeathblow}) {
        // A ninth name is refused for all three reply kinds, and no earlier character loses a set
        // to it.
        EXPECT_EQ(GetBankSound(kind, 0, 1, 0, "Ivy"), kBankFailed) << kind;
    }
    EXPECT_EQ(GetBankSound(kBankUnitOrder, 0, 4, 0, "Bob"), bob);
    // Hal took a set with a select reply, and the same set serves the deathblow, so no further one
    // is needed.
    EXPECT_GE(GetBankSound(kBankUnitDeathblow, 0, 0, 0, "Hal"), kBankIdBase);
    // A name only steers the reply kinds, and one that could name a path gets no set.
    EXPECT_EQ(Played(GetBankSound(kBankAnnouncement, 2, 0, 0, "Ivy")), 280u);
    // Rebuilding the bank gives all eight sets back. The path-like name is therefore refused for
    // what it contains and not for lack of a set, and Ivy, refused before, now gets one.
    ASSERT_TRUE(FreeSoundBank());
    ASSERT_TRUE(BuildSoundBank(kGameBankCapacity));
    EXPECT_EQ(GetBankSound(kBankUnitSelect, 0, 1, 0, "..\\..\\x"), kBankFailed);
    EXPECT_GE(GetBankSound(kBankUnitSelect, 0, 1, 0, "Ivy"), kBankIdBase);
}
