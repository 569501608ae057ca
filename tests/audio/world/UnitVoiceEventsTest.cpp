// Sound events posted on sprites and the replies, shouts and building sounds they give.

#include "audio/GameSoundSets.h"
#include "audio/SoundBank.h"
#include "audio/world/UnitVoices.h"
#include "engine/core/Options.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "scenario/GameRunState.h"
#include "scenario/ScriptedSequence.h"
#include "tests/audio/world/SceneSoundFixture.h"

#include "rules/GameDataTables.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace audiotest;

namespace {

// Follows sound events from the post to the voice that plays. PostUnitSoundEvent only marks the
// event on the sprite's sound state; Step then turns the mark into a sound, or drops it, and
// clears it. The tests read the ids and priorities of the voices in use afterwards. Reply
// throttles live in the scene's sound state and are shared by all units, so tests that need a
// reply each time raise the counters first. Options, run state and the sequence player are globals
// that decide whether an event counts at all.
class UnitVoiceEventsTest : public SceneSoundFixture {
protected:
    std::set<int32_t> Distinct() const {
        const std::vector<int32_t> ids = SoundsInUse();
        return std::set<int32_t>(ids.begin(), ids.end());
    }
    // Plays one reply with the throttle out of the way; the reply's sound id, or -1.
    int32_t OneReply(MapSprite& sprite, void (*player)(MapSprite&)) {
        ReleaseAllVoices();
        mScene->SoundState().selectCounter = 100;
        player(sprite);
        const std::vector<int32_t> ids = SoundsInUse();
        // Both silence and more than one sound give -1, so a caller comparing with a bank id also
        // checks that nothing else played.
        return ids.size() == 1 ? ids[0] : -1;
    }
};

TEST_F(UnitVoiceEventsTest, PostedEventsReachTheInstalledSink) {
    MapSprite& unit = AddUnit(kFootman, kViewColumn, kViewRow);
    PostUnitSoundEvent(&unit, 1, kSoundEventSelect);
    EXPECT_EQ(unit.SoundState().selectPending, 1);
    // Posting to a null sprite is allowed and does nothing; the single sound counted below belongs
    // to the footman.
    PostUnitSoundEvent(nullptr, 1, kSoundEventSelect);
    Step();
    EXPECT_EQ(unit.SoundState().selectPending, 0);
    const std::vector<int32_t> ids = SoundsInUse();
    ASSERT_EQ(ids.size(), 1u);
    // A footman draws one of four variants at random, so the id is checked as a range from variant
    // 1 to variant 4.
    EXPECT_GE(ids[0], BankId(kBankUnitSelect, kFootman, 1));
    EXPECT_LE(ids[0], BankId(kBankUnitSelect, kFootman, 4));
    EXPECT_EQ(mSound->GetVoice(0)->priority, kReplyPriority);
}

TEST_F(UnitVoiceEventsTest, SelectRepliesShareOneThrottle) {
    MapSprite& first = AddUnit(kScout, kViewColumn, kViewRow);
    MapSprite& second = AddUnit(kScout, kViewColumn + 1, kViewRow);
    PostUnitSoundEvent(&first, 1, kSoundEventSelect);
    // Both events are posted before the same Step, so they compete for one throttle even though
    // one is a select and the other an order.
    PostUnitSoundEvent(&second, 1, kSoundEventOrder);
    Step();
    EXPECT_EQ(SoundsInUse().size(), 1u);
    // The refused event is dropped, not kept for later.
    EXPECT_EQ(first.SoundState().selectPending + second.SoundState().selectPending +
                  first.SoundState().orderPending + second.SoundState().orderPending,
              0);
    // Had the refused reply been kept, it would show up as a second voice once the throttle opened
    // again during these steps.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(SoundsInUse().size(), 1u);

    PostUnitSoundEvent(&first, 1, kSoundEventReady);
    PostUnitSoundEvent(&second, 1, kSoundEventReady);
    Step();
    const std::vector<int32_t> ids = SoundsInUse();
    // The earlier reply may still hold a voice, so only the ready sound is counted. Both scouts
    // would give the same id, and a count of 1 means that the second was refused.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), BankId(kBankUnitReady, kScout, 0)), 1);
}

TEST_F(UnitVoiceEventsTest, ReplyVariantsFollowTheReplyCount) {
    struct Case {
        int16_t type;
        std::set<int16_t> variants;
    } cases[] = {{kScout, {1}}, {kRider, {1, 2}}, {kFootman, {1, 2, 3, 4}}, {kHeroType, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        MapSprite& unit = AddUnit(c.type, kViewColumn, kViewRow);
        std::set<int16_t> seen;
        // With four equally likely variants, 200 draws miss a given one with a chance of 0.75^200,
        // so the exact comparison of sets is dependable.
        for (int i = 0; i < 200; ++i) seen.insert(DrawReplyVariant(UnitOf(unit)));
        EXPECT_EQ(seen, c.variants) << c.type;
    }
    // A named unit speaks with four replies whatever its type.
    MapSprite& named = AddUnit(kScout, kViewColumn, kViewRow);
    // The scout's type has one reply; the flag on the unit overrides that with four.
    UnitOf(named).Stats().namedFlag = 1;
    std::set<int16_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(DrawReplyVariant(UnitOf(named)));
    EXPECT_EQ(seen.size(), 4u);
    // A type without replies gets variant 0, which names no bank sound.
    gUnitTypes[kScout].voiceVariantCount = 0;
    // A fresh scout is needed, because the one above carries namedFlag and would still draw from
    // four.
    EXPECT_EQ(DrawReplyVariant(UnitOf(AddUnit(kScout, kViewColumn, kViewRow))), 0);
    // Reply variants in the select bank start at 1. Other banks, such as the ready one, do use 0
    // for a real sound.
    EXPECT_EQ(GetBankSound(kBankUnitSelect, kScout, 0, 0, nullptr), kBankFailed);
}

TEST_F(UnitVoiceEventsTest, EachReplyEventPlaysItsBankSound) {
    // A scout has a single select and order variant, so the expected ids below are exact and need
    // no range.
    MapSprite& unit = AddUnit(kScout, kViewColumn, kViewRow);
    MapSprite& hero = AddUnit(kHeroType, kViewColumn, kViewRow);
    UnitOf(hero).Stats().heroFlag = 1;
    // Each row gives an event code, the bank sound it must play and the priority of its voice. The
    // build reply and the cannot-build reply share one bank and differ only in the variant, 0 and
    // 1.
    struct Case {
        MapSprite* sprite;
        int16_t code;
        int32_t id;
        int32_t priority;
    } cases[] = {
        {&unit, kSoundEventSelect, BankId(kBankUnitSelect, kScout, 1), kReplyPriority},
        {&unit, kSoundEventOrder, BankId(kBankUnitOrder, kScout, 1), kReplyPriority},
        {&unit, kSoundEventReady, BankId(kBankUnitReady, kScout, 0), kReadyPriority},
        {&unit, kSoundEventBuildReply, BankId(kBankUnitBuildReply, kScout, 0), kSpeechPriority},
        {&unit, kSoundEventCannotBuild, BankId(kBankUnitBuildReply, kScout, 1), kSpeechPriority},
        {&unit, kSoundEventConversion, BankId(kBankUnitConversion, kScout, 0), kSpeechPriority},
        {&unit, kSoundEventDeathblow, BankId(kBankUnitDeathblow, kScout, 0), kShoutPriority},
        {&unit, kSoundEventUnitAmbience, BankId(kBankUnitAmbience, kScout, 0), kUnitAmbiencePriority},
        // A hero answers a build order with its conversion shout.
        {&hero, kSoundEventBuildReply, BankId(kBankUnitConversion, kHeroType, 0), kSpeechPriority},
    };
    for (const Case& c : cases) {
        ReleaseAllVoices();
        mScene->SoundState().selectCounter = 100;
        // Ready replies have a counter of their own, so raising selectCounter alone would not let
        // them through.
        mScene->SoundState().readyCounter = 100;
        PostUnitSoundEvent(c.sprite, 1, c.code);
        Step();
        const std::vector<int32_t> ids = SoundsInUse();
        ASSERT_EQ(ids.size(), 1u) << c.code;
        EXPECT_EQ(ids[0], c.id) << c.code;
        // All voices were released before the event, so its one sound sits in voice 0.
        EXPECT_EQ(mSound->GetVoice(0)->priority, c.priority) << c.code;
    }
    // One-shot replies release their voices when they end.
    Render(2000);
    // Rendering runs the sound to its end; Update then hands the finished voice back.
    mSound->Update();
    EXPECT_EQ(VoicesInUse(), 0);
}

TEST_F(UnitVoiceEventsTest, NamedUnitsSpeakFromTheirVoiceSet) {
    MapSprite& unit = AddUnit(kScout, kViewColumn, kViewRow);
    UnitOf(unit).Stats().namedFlag = 1;
    std::strcpy(UnitOf(unit).Stats().name, "Bob");
    const int32_t id = OneReply(unit, PlayUnitDeathblowSound);
    EXPECT_EQ(id, BankSlotFor(kBankUnitDeathblow, kScout, 0, 0) + kBankIdBase);
    // Playing the shout enters the unit's name in the first voice set, and the id expected above
    // is built from that set's slot.
    EXPECT_STREQ(gSoundBank.voiceSetNames[0], "Bob");
}

TEST_F(UnitVoiceEventsTest, EventsThatDoNotCount) {
    MapSprite& unit = AddUnit(kFootman, kViewColumn, kViewRow);
    SpriteSoundState& sound = unit.SoundState();

    // While paused, both events are dropped outright: no pending flag is set, and the loop code
    // stays -1 instead of taking the event's code.
    gGameRunState = kGameRunPaused;
    PostUnitSoundEvent(&unit, 1, kSoundEventDeathblow);
    PostUnitSoundEvent(&unit, 1, kSoundEventUnitAmbience);
    EXPECT_EQ(sound.deathblowPending + sound.ambiencePending, 0);
    EXPECT_EQ(sound.loopCode, -1);

    gGameRunState = kGameRunRunning;
    int sequence = 0;
    // The pointer only has to be non-null here, and nothing may read through it, since it points
    // at a local int. The checks up to the reset are EXPECTs, which carry on after a failure, so
    // the global is always cleared before the local goes away.
    gNisPlayer = reinterpret_cast<NisPlayer*>(&sequence);
    PostUnitSoundEvent(&unit, 1, kSoundEventSelect);
    EXPECT_EQ(sound.selectPending, 0);
    // A running sequence blocks replies but not movement loops.
    PostUnitSoundEvent(&unit, 1, kSoundEventMovementLoop);
    EXPECT_EQ(sound.loopCode, kSoundEventMovementLoop);
    gNisPlayer = nullptr;

    // Voices off: a reply event is recorded as a loop code and plays nothing.
    gOptions.unitVoices = 0;
    PostUnitSoundEvent(&unit, 1, kSoundEventOrder);
    EXPECT_EQ(sound.orderPending, 0);
    EXPECT_EQ(sound.loopCode, kSoundEventOrder);
    // No Step came after the movement loop was posted, so it never started. The order event has
    // since replaced its loop code, and an order code starts no sound.
    Step();
    EXPECT_TRUE(SoundsInUse().empty());
}

TEST_F(UnitVoiceEventsTest, AttackSoundsNeedTheOptionRangeAndTheBank) {
    MapSprite& unit = AddUnit(kFootman, kViewColumn + 3, kViewRow);
    UnitOf(unit).SetAttackSoundVariant(2);
    EXPECT_TRUE(PlayUnitAttackSound(unit));
    EXPECT_EQ(SoundsInUse(), std::vector<int32_t>{BankId(kBankAttack, 1, 2)});

    ReleaseAllVoices();
    gOptions.movementSounds = 0;
    // True does not mean that a sound was started: with the option off, or out of range, the call
    // still returns true and plays nothing. Only the failed bank lookup at the end gives false.
    EXPECT_TRUE(PlayUnitAttackSound(unit));
    // The option is switched back on so that distance alone keeps the next call silent.
    gOptions.movementSounds = 1;
    unit.SetTile(kViewColumn + 30, kViewRow);
    EXPECT_TRUE(PlayUnitAttackSound(unit));
    EXPECT_TRUE(SoundsInUse().empty());

    unit.SetTile(kViewColumn, kViewRow);
    // The unit is back in range with the option on, so the call gets as far as the bank, which has
    // no variant 99.
    UnitOf(unit).SetAttackSoundVariant(99);
    EXPECT_FALSE(PlayUnitAttackSound(unit));
}

TEST_F(UnitVoiceEventsTest, BuildingSelectionPlaysBuildUntilNinetyPercent) {
    MapSprite& sprite = AddBuilding(0, kViewColumn, kViewRow);
    Building& building = BuildingOf(sprite);
    // While construction is under way, 89 percent still gives the build sound and 90 the
    // building's own. A finished building ignores its completion, so 0 gives its own sound, and
    // state 2 gives the build sound even at 100.
    struct Case {
        uint8_t state;
        int16_t completion;
        int32_t id;
    } cases[] = {{kConstructionUnderWay, 89, kSoundIdBuild},
                 {kConstructionUnderWay, 90, BankId(kBankBuilding, 0, 0)},
                 {kConstructionFinished, 0, BankId(kBankBuilding, 0, 0)},
                 {2, 100, kSoundIdBuild}};
    for (const Case& c : cases) {
        building.SetConstruction(c.state, c.completion);
        // The state is cast because a uint8_t would be printed as a character.
        EXPECT_EQ(OneReply(sprite, PlayBuildingSelectSound), c.id) << int(c.state) << " " << c.completion;
    }
    // A building without a character shows no portrait and clears the talking object.
    EXPECT_EQ(gTalkingObject, nullptr);
}

TEST_F(UnitVoiceEventsTest, CollapseSoundsNeedOnlyRange) {
    // At 24 columns from the view centre the collapse is still heard; at 25, further down, it is
    // not.
    MapSprite& sprite = AddBuilding(0, kViewColumn + 24, kViewRow);
    // The sprite is hidden to show that a collapse, unlike what its name may suggest, does not
    // depend on being seen.
    sprite.visible = 0;
    std::set<int32_t> seen;
    // One of two sounds is picked each time. If both are equally likely, 30 collapses give only
    // one of them about twice in a billion runs.
    for (int i = 0; i < 30; ++i) {
        ReleaseAllVoices();
        PostUnitSoundEvent(&sprite, 1, kSoundEventCollapse);
        Step();
        for (int32_t id : SoundsInUse()) seen.insert(id);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{kSoundIdFalling0, kSoundIdFalling1}));
    ReleaseAllVoices();
    sprite.SetTile(kViewColumn + 25, kViewRow);
    PostUnitSoundEvent(&sprite, 1, kSoundEventCollapse);
    Step();
    EXPECT_TRUE(SoundsInUse().empty());
    // An event out of range is used up in silence, so it cannot sound later when the view moves
    // closer.
    EXPECT_EQ(sprite.SoundState().collapsePending, 0);
}

}  // namespace
