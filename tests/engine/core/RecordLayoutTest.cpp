/*
 * Checks that a record layout turns a struct into a fixed run of bytes and back again. Static
 * assertions hold FieldsFill to its rule: fields listed in order must cover the stated total from
 * byte 0 with no gap or overlap. The tests then encode a record into an array, compare it with
 * bytes written out by hand, and decode to compare the members. One record mixes integers, arrays,
 * an enum, a bool and nested records, while smaller ones cover reserved bytes and a field with its
 * own codec.
 */
#include "engine/core/RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Stored in the one byte of its underlying type, so kAngry goes out as 0xFD and must regain its
// sign when read.
enum class Mood : int8_t { kCalm = 1, kAngry = -3 };

struct Inner {
    int16_t x = 0;
    uint8_t y = 0;
    using Layout = RecordLayout<Inner, 3, Field<&Inner::x, 0>, Field<&Inner::y, 2>>;
};

struct Sample {
    int16_t id = 0;
    uint8_t flag = 0;
    int32_t narrow = 0;  // kept in two bytes
    uint32_t wide = 0;
    char name[4] = {};
    int16_t list[2][2] = {};
    Mood mood = Mood::kCalm;
    bool on = false;
    // Two elements of three bytes each, at 23 and 26, which end exactly at the total of 29.
    Inner inner[2];
    using Layout = RecordLayout<Sample, 29, Field<&Sample::id, 0>, Field<&Sample::flag, 2>,
                                NarrowField<&Sample::narrow, 3, 2>, Field<&Sample::wide, 5>, Field<&Sample::name, 9>,
                                Field<&Sample::list, 13>, Field<&Sample::mood, 21>, Field<&Sample::on, 22>,
                                NestedField<&Sample::inner, 23, Inner::Layout>>;
};

}  // namespace

namespace {

// One byte and two bytes make a total of 3. The layout counts field widths only, not any padding
// the struct has in memory.
struct Two {
    uint8_t a = 0;
    int16_t b = 0;
};
using record_layout::FieldsFill;
static_assert(FieldsFill<3, Field<&Two::a, 0>, Field<&Two::b, 1>>());
static_assert(!FieldsFill<4, Field<&Two::a, 0>, Field<&Two::b, 1>>(), "a short total");
static_assert(!FieldsFill<2, Field<&Two::a, 0>, Field<&Two::b, 1>>(), "a field past the end");
static_assert(!FieldsFill<4, Field<&Two::a, 0>, Field<&Two::b, 2>>(), "a gap");
static_assert(!FieldsFill<3, Field<&Two::a, 0>, Field<&Two::b, 0>>(), "an overlap");
// These are the same offsets and widths as in the accepted case; only the order of listing
// differs.
static_assert(!FieldsFill<3, Field<&Two::b, 1>, Field<&Two::a, 0>>(), "fields out of order");
// Here b is kept in one byte, and the reserved byte makes up the third.
static_assert(FieldsFill<3, Field<&Two::a, 0>, NarrowField<&Two::b, 1, 1>, Reserved<2, 1>>());

}  // namespace

TEST(RecordLayoutTest, EncodesEveryKindOfFieldLittleEndianAtItsOffset) {
    Sample sample;
    sample.id = -2;
    sample.flag = 0xAB;
    // In 16 bits -300 is 0xFED4, so bytes 3 and 4 hold 0xD4 and 0xFE.
    sample.narrow = -300;
    sample.wide = 0x01020304;
    sample.name[0] = 'K';
    sample.name[3] = 'z';
    // Rows follow one another from byte 13, which puts [0][1] at 15 and [1][0] at 17.
    sample.list[0][1] = 0x1122;
    sample.list[1][0] = -1;
    sample.mood = Mood::kAngry;
    sample.on = true;
    sample.inner[1].x = 0x0506;
    sample.inner[1].y = 7;
    std::array<uint8_t, 29> bytes{};
    bytes.fill(0xEE);
    Sample::Layout::Encode(sample, bytes.data());
    const std::array<uint8_t, 29> expected = {0xFE, 0xFF, 0xAB, 0xD4, 0xFE, 0x04, 0x03, 0x02, 0x01, 'K',
                                              0,    0,    'z',  0,    0,    0x22, 0x11, 0xFF, 0xFF, 0,
                                              0,    0xFD, 1,    0,    0,    0,    0x06, 0x05, 7};
    EXPECT_EQ(bytes, expected);

    const Sample back = Sample::Layout::Decode(bytes.data());
    EXPECT_EQ(back.id, -2);
    EXPECT_EQ(back.flag, 0xAB);
    EXPECT_EQ(back.narrow, -300) << "a narrow signed field widens with its sign";
    EXPECT_EQ(back.wide, 0x01020304u);
    EXPECT_EQ(back.name[0], 'K');
    EXPECT_EQ(back.name[3], 'z');
    EXPECT_EQ(back.list[0][1], 0x1122);
    EXPECT_EQ(back.list[1][0], -1);
    EXPECT_EQ(back.mood, Mood::kAngry);
    EXPECT_TRUE(back.on);
    EXPECT_EQ(back.inner[1].x, 0x0506);
    EXPECT_EQ(back.inner[1].y, 7);
}

TEST(RecordLayoutTest, ReservedBytesGoOutAsZerosAndAnyByteReadsAsTrue) {
    struct Padded {
        uint8_t a = 0;
        bool b = false;
        using Layout = RecordLayout<Padded, 4, Field<&Padded::a, 0>, Reserved<1, 2>, Field<&Padded::b, 3>>;
    };
    // Filled with nines, so the zeros checked below must have been written by Encode.
    uint8_t bytes[4] = {9, 9, 9, 9};
    Padded::Layout::Encode(Padded{5, false}, bytes);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    // The 2 and 3 lie in the reserved bytes, which decoding passes over; 0x40 shows that a bool
    // need not be stored as 1.
    const uint8_t in[4] = {1, 2, 3, 0x40};
    EXPECT_TRUE(Padded::Layout::Decode(in).b);
}

namespace {

// A sub-record with a hand-written codec: the word is stored big-endian, which no field does.
struct Stamp {
    uint16_t word = 0;
};
void EncodeStamp(const Stamp& stamp, uint8_t* out) {
    out[0] = static_cast<uint8_t>(stamp.word >> 8);
    out[1] = static_cast<uint8_t>(stamp.word & 0xFF);
}
Stamp DecodeStamp(const uint8_t* in) { return Stamp{static_cast<uint16_t>(in[0] << 8 | in[1])}; }

// The plain bytes on either side would show a codec that wrote outside bytes 1 and 2.
struct Stamped {
    uint8_t before = 0;
    Stamp stamp;
    uint8_t after = 0;
    using Layout = RecordLayout<Stamped, 4, Field<&Stamped::before, 0>,
                                CodedField<&Stamped::stamp, 1, 2, EncodeStamp, DecodeStamp>, Field<&Stamped::after, 3>>;
};

}  // namespace

TEST(RecordLayoutTest, ACodedFieldUsesItsOwnCodecAtItsOffset) {
    uint8_t bytes[4] = {};
    Stamped::Layout::Encode(Stamped{7, Stamp{0x1234}, 9}, bytes);
    const uint8_t expected[4] = {7, 0x12, 0x34, 9};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
    const Stamped back = Stamped::Layout::Decode(expected);
    EXPECT_EQ(back.before, 7);
    EXPECT_EQ(back.stamp.word, 0x1234);
    EXPECT_EQ(back.after, 9);
}
