// Timed effects: which effect of a kind counts, when effects run out and what the sound hears of
// it, and the "SSPC" chunks written and read back, damaged ones refused whole.

#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "tests/map/MapTestSupport.h"
#include "world/TimedEffectList.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Calls to the sound sink in the order they came: the sprite, 1 for a start or 0 for a stop, and
// the code. Tests clear it between steps so that a comparison covers one step alone.
std::vector<std::tuple<MapSprite*, int32_t, int16_t>> gHeard;

void Hear(MapSprite* sprite, int32_t on, int16_t code) { gHeard.emplace_back(sprite, on, code); }

// The stream has to be closed before the bytes are copied, because open_memstream settles the
// buffer and its size only on a flush or close. The buffer comes from malloc and is freed here.
std::vector<uint8_t> Saved(const TimedEffectList& list) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    EXPECT_TRUE(list.Save(file));
    std::fclose(file);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The kind is repeated as the first value, so Data(24, 3) has kind 24, strength 3 and the values
// 24, 2, 3, 4.
TimedEffectData Data(int32_t kind, int32_t strength) { return TimedEffectData{kind, strength, {kind, 2, 3, 4}}; }

class TimedEffectListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gHeard.clear();
        // The sink is a plain function pointer, so Hear can't carry the fixture with it and writes
        // to a global instead.
        gUnitSoundEventSink = &Hear;
        UnitStats stats{};
        stats.hitPoints = 5;
        mUnit = std::make_unique<Unit>(-1, 0, stats);
        mUnit->SetSprite(&mUnitSprite);
    }
    // The unit is destroyed after this has run, so by then no sound event can reach Hear. The
    // scene pointer is cleared because the saving test points it at a local Scene, which is gone
    // once that test's body returns.
    void TearDown() override {
        gUnitSoundEventSink = nullptr;
        gScene = nullptr;
    }

    TimedEffectList& List() { return mUnit->TimedEffects(); }

    // Declared before the unit so that it is destroyed after it: the unit holds a pointer to this
    // sprite.
    maptest::TestSprite mUnitSprite{0, kSpriteKindUnit};
    std::unique_ptr<Unit> mUnit;
};

// Kind 24 is held by keys 1, 2 and 4 with strengths 2, 3 and 3, ending at 5000, 3000 and 4000. The
// answer therefore moves from key 2 to key 4 to key 1 and then to null, while kind 25 (key 3)
// stays untouched until 9000.
TEST_F(TimedEffectListTest, TheStrongestOfAKindCountsAndOfEqualsTheOldest) {
    TimedEffectList& list = List();
    EXPECT_EQ(list.FindStrongest(24), nullptr);
    list.Add(Data(24, 2), 5000, mUnit.get(), nullptr, 1);
    list.Add(Data(24, 3), 3000, mUnit.get(), nullptr, 2);
    list.Add(Data(25, 9), 9000, mUnit.get(), nullptr, 3);
    list.Add(Data(24, 3), 4000, mUnit.get(), nullptr, 4);
    // The kind is compared as a 16-bit value.
    list.Add(Data(0x10000 + 26, 7), 9000, mUnit.get(), nullptr, 5);

    ASSERT_NE(list.FindStrongest(24), nullptr);
    EXPECT_EQ(list.FindStrongest(24)->strength, 3);
    // Keys 2 and 4 both have strength 3, so comparing strengths could not tell them apart; the
    // address can.
    EXPECT_EQ(list.FindStrongest(24), &list.FindByKey(2)->data) << "of equals, the older";
    ASSERT_NE(list.FindStrongest(26), nullptr);
    EXPECT_EQ(list.FindStrongest(26)->strength, 7);

    ASSERT_TRUE(list.ExpireDue(3000));   // expiry equal to now counts as over
    EXPECT_EQ(list.FindByKey(2), nullptr);
    EXPECT_EQ(list.FindStrongest(24), &list.FindByKey(4)->data);
    ASSERT_TRUE(list.ExpireDue(4000));
    ASSERT_NE(list.FindStrongest(24), nullptr);
    EXPECT_EQ(list.FindStrongest(24)->strength, 2) << "the weaker one counts once the stronger is over";
    // Keys 2 and 4 are over but key 1 runs until 5000, so it is still the oldest. After 5000 the
    // answer jumps to key 3.
    EXPECT_EQ(list.FirstSpell(), 1);
    ASSERT_TRUE(list.ExpireDue(5000));
    EXPECT_EQ(list.FindStrongest(24), nullptr);
    EXPECT_EQ(list.FindStrongest(25)->strength, 9);
    EXPECT_EQ(list.FirstSpell(), 3);
}

TEST_F(TimedEffectListTest, ExpiryStopsTheLoopAndStartsTheNewHeadsSound) {
    TimedEffectList& list = List();
    list.Add(Data(24, 1), 100, mUnit.get(), nullptr, 1);
    list.Add(Data(24, 1), 200, mUnit.get(), nullptr, 2);
    ASSERT_TRUE(list.ExpireDue(150));
    using Event = std::tuple<MapSprite*, int32_t, int16_t>;
    // At 150 the effect ending at 100 is over and the one ending at 200 becomes the head. The stop
    // must come before the start, as both use the same sprite and code. The record was not cleared
    // after the two Add calls, so the exact match also shows that they reported nothing.
    EXPECT_EQ(gHeard, (std::vector<Event>{{&mUnitSprite, 0, 10}, {&mUnitSprite, 1, 10}}));

    gHeard.clear();
    ASSERT_TRUE(list.ExpireDue(200));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(gHeard, (std::vector<Event>{{&mUnitSprite, 0, 10}})) << "no start event for an empty list";

    gHeard.clear();
    // An empty list is no failure: the call still returns true and reports nothing.
    ASSERT_TRUE(list.ExpireDue(99999));
    EXPECT_TRUE(gHeard.empty());
}

TEST_F(TimedEffectListTest, RemovalFinishesTheSpriteAndIgnoresForeignNodes) {
    TimedAnimationSprite sprite(0, 0, 0, 0, false, 900);
    sprite.animating = 1;
    sprite.frameCount = 4;
    TimedEffectList& list = List();
    TimedEffect* node = list.Add(Data(24, 1), 100, mUnit.get(), &sprite, 1);
    TimedEffectList other;
    TimedEffect* foreign = other.Add(Data(24, 1), 100, nullptr, nullptr, 2);

    // The node belongs to the other list, so this must leave both counts at 1; unlinking it here
    // would damage a list that still owns it.
    list.Remove(foreign);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(list.Count(), 1);

    list.HideSprites();
    EXPECT_EQ(sprite.hiddenWithParent, 1);
    list.ShowSprites();
    EXPECT_EQ(sprite.hiddenWithParent, 0);

    // The sprite is a local of this test and is used again below, so removal may release it but
    // must not delete it.
    list.Remove(node);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(sprite.Animate(sprite.nextFrameTime + 1)) << "a released looping effect ends by itself";
}

TEST_F(TimedEffectListTest, SavedEffectsComeBackInOrderWithTheirSprites) {
    Scene scene(16);
    gScene = &scene;
    TimedAnimationSprite sprite(0, 0, 0, 0, false, 4321);
    sprite.tileY = 3;
    // Loading finds the sprite through the scene by its serial, 4321, so it has to stand in a row
    // while the chunks are read.
    scene.InsertInRow(&sprite);

    TimedEffectList& list = List();
    list.Add(TimedEffectData{23, 1, {40, 6, 5, -7}}, 12000, mUnit.get(), &sprite, 14);
    // A negative expiry checks that the time is read back as a signed value.
    list.Add(Data(24, 3), -5, mUnit.get(), nullptr, 15);
    const std::vector<uint8_t> bytes = Saved(list);
    ASSERT_EQ(bytes.size(), 2 * kTimedEffectChunkSize);
    // The length 0x34 is 52, the whole chunk with its tag and length field included.
    EXPECT_EQ(std::memcmp(bytes.data(), "SSPC\x34\0\0\0", 8), 0);

    // What follows the chunks stays for the next reader.
    std::vector<uint8_t> file = bytes;
    file.insert(file.end(), {'S', 'D', 'O', 'Q'});
    FILE* in = fmemopen(file.data(), file.size(), "rb");
    UnitStats stats{};
    Unit loaded(-1, 0, stats);
    ASSERT_TRUE(loaded.TimedEffects().Load(in, &loaded));
    // Two chunks of 52 bytes end at 104. The reader has to look at the next tag to know it is
    // done, and must leave the file standing in front of it.
    EXPECT_EQ(std::ftell(in), static_cast<long>(bytes.size()));
    std::fclose(in);

    const TimedEffect* first = loaded.TimedEffects().Head();
    ASSERT_EQ(loaded.TimedEffects().Count(), 2);
    EXPECT_EQ(first->key, 14);
    EXPECT_EQ(first->expiry, 12000);
    EXPECT_EQ(first->data.values[3], -7);
    EXPECT_EQ(first->sprite, &sprite);
    // The chunk holds no owner; it is taken from the argument given to Load.
    EXPECT_EQ(first->owner, &loaded);
    EXPECT_EQ(first->next->key, 15);
    EXPECT_EQ(first->next->expiry, -5);
    EXPECT_EQ(first->next->sprite, nullptr);
    EXPECT_EQ(Saved(loaded.TimedEffects()), bytes);

    scene.RemoveFromRow(&sprite);
    TimedEffectList lost;
    ASSERT_TRUE(lost.LoadFromBytes(bytes.data(), bytes.size(), nullptr));
    EXPECT_EQ(lost.Head()->sprite, nullptr) << "a serial no sprite has any more gives no sprite";
    // The fixture's unit outlives this test's sprite, so its list has to let go of the sprite
    // here.
    list.Clear();
    loaded.TimedEffects().Clear();
    lost.Clear();
}

// Every field of the chunk holds a value of its own: the chunk encodes to these bytes and
// decodes back to the same record.
TEST(TimedEffectChunkTest, TheChunkHasFixedBytes) {
    // Numbers are little-endian, so kind 0x0102 is stored as 02 01 00 00 and strength -3 as FD FF
    // FF FF. The expiry is at offset 32, the key at 40 and the serial at 48; the damage cases
    // below count on these places.
    static constexpr uint8_t kGolden[kTimedEffectChunkSize] = {
        'S',  'S',  'P',  'C',  0x34, 0x00, 0x00, 0x00,  // tag, length
        0x02, 0x01, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFF,  // kind, strength
        0x0A, 0x00, 0x00, 0x00, 0x0B, 0x0C, 0x00, 0x00,  // values
        0xF9, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
        0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0x00, 0x00,  // expiry, reserved
        0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,  // key, reserved
        0x66, 0x55, 0x00, 0x00,                          // the effect sprite's serial
    };
    TimedAnimationSprite sprite(0, 0, 0, 0, false, 0x5566);
    const TimedEffectData data{0x0102, -3, {10, 0x0C0B, -7, 0x12345678}};
    TimedEffect effect;
    effect.Init(&data, 0x11223344, nullptr, &sprite, -2);
    uint8_t bytes[kTimedEffectChunkSize];
    EncodeTimedEffectChunk(effect, bytes);
    EXPECT_EQ(std::memcmp(bytes, kGolden, sizeof bytes), 0);

    TimedEffectRecord record{};
    ASSERT_TRUE(DecodeTimedEffectChunk(kGolden, sizeof kGolden, record));
    EXPECT_EQ(record.data.kind, 0x0102);
    EXPECT_EQ(record.data.strength, -3);
    EXPECT_EQ(record.data.values[1], 0x0C0B);
    EXPECT_EQ(record.data.values[3], 0x12345678);
    EXPECT_EQ(record.expiry, 0x11223344);
    EXPECT_EQ(record.key, -2);
    EXPECT_EQ(record.spriteSerial, 0x5566);
    effect.sprite = nullptr;
    EncodeTimedEffectChunk(effect, bytes);
    // A missing sprite is written as its own marker at offset 48, so a reader can tell it from a
    // serial.
    EXPECT_EQ(LoadI32(bytes + 48), kNoSpriteSerial);
}

TEST_F(TimedEffectListTest, ADamagedChunkFailsTheReadAndAppendsNothing) {
    TimedEffectList source;
    source.Add(Data(24, 3), 100, nullptr, nullptr, 1);
    source.Add(Data(24, 2), 200, nullptr, nullptr, 2);
    const std::vector<uint8_t> good = Saved(source);

    struct Damage {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t cut;   // bytes taken off the end
    };
    // Offsets from 52 on fall in the second chunk. Byte 42 of a chunk is the third byte of its
    // key, so setting it to 1 turns key 2 into 0x10002, which no longer fits 16 bits. Cutting 44
    // of the 104 bytes leaves 60: one full chunk and the next one's tag and length.
    const Damage cases[] = {
        {"length too small", 52 + 4, 44, 0},
        {"length too large", 4, 53, 0},
        {"key beyond a spell id", 52 + 42, 0x01, 0},
        {"second chunk cut short", 0, 0, 1},
        {"second chunk's head only", 0, 0, 44},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bytes = good;
        // Offset and value count only for cases that cut nothing off.
        if (d.cut == 0) bytes[d.offset] = d.value;
        bytes.resize(bytes.size() - d.cut);
        TimedEffectList list;
        // The effect already in the list must survive a failed read. In four of the five cases the
        // first chunk is sound, so a count of 1 also shows that chunks read before the damage are
        // not kept.
        list.Add(Data(30, 1), 7, nullptr, nullptr, 9);
        FILE* in = fmemopen(bytes.data(), bytes.size(), "rb");
        EXPECT_FALSE(list.Load(in, nullptr)) << d.what;
        std::fclose(in);
        EXPECT_EQ(list.Count(), 1) << d.what;
        EXPECT_FALSE(list.LoadFromBytes(bytes.data(), bytes.size(), nullptr)) << d.what;
        EXPECT_EQ(list.Count(), 1) << d.what;
    }

    // Another tag is not damage: there are simply no effects.
    std::vector<uint8_t> other = {'S', 'D', 'O', 'Q', 1, 2, 3, 4};
    TimedEffectList list;
    FILE* in = fmemopen(other.data(), other.size(), "rb");
    EXPECT_TRUE(list.Load(in, nullptr));
    // The tag was read to be recognised, so the position has to be put back for the reader it
    // belongs to.
    EXPECT_EQ(std::ftell(in), 0);
    std::fclose(in);
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
