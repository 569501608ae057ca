// A record that embeds another layer's record keeps that record's own hand-written codec.

#include "engine/core/RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Its bytes swapped on purpose, so a layout that skipped the codec would show.
struct Pair {
    uint8_t hi = 0;
    uint8_t lo = 0;
    void Encode(uint8_t* out) const {
        out[0] = lo;
        out[1] = hi;
    }
    static Pair Decode(const uint8_t* in) { return Pair{in[1], in[0]}; }
};

// This type has no codec members, so its field in Holder names the two free functions; Pair's
// field names none and relies on Pair's own Encode and Decode.
struct Plain {
    int16_t value = 0;
};
void EncodePlain(const Plain& plain, uint8_t* out) {
    out[0] = static_cast<uint8_t>(plain.value >> 8);
    out[1] = static_cast<uint8_t>(plain.value);
}
// The two bytes are joined as an int and then narrowed, so 0xFF 0xFE becomes 0xFFFE and comes back
// as -2.
Plain DecodePlain(const uint8_t* in) { return Plain{static_cast<int16_t>(in[0] << 8 | in[1])}; }

struct Holder {
    uint8_t tag = 0;
    Pair pair;
    Plain plain;
    using Layout = RecordLayout<Holder, 5, Field<&Holder::tag, 0>, CodedField<&Holder::pair, 1, 2>,
                                CodedField<&Holder::plain, 3, 2, EncodePlain, DecodePlain>>;
};

TEST(RecordLayoutCodedFieldTest, MembersGoThroughTheirOwnCodecAtTheirOffsets) {
    Holder holder;
    holder.tag = 9;
    holder.pair = Pair{0xA1, 0xB2};
    holder.plain = Plain{0x1234};
    std::array<uint8_t, 5> bytes{};
    Holder::Layout::Encode(holder, bytes.data());
    // The pair begins at byte 1 with its low half first, and the plain value at byte 3 with its
    // high byte first; a little-endian field would have left 0x34 before 0x12.
    EXPECT_EQ(bytes, (std::array<uint8_t, 5>{9, 0xB2, 0xA1, 0x12, 0x34}));

    const Holder back = Holder::Layout::Decode(bytes.data());
    EXPECT_EQ(back.tag, 9);
    EXPECT_EQ(back.pair.hi, 0xA1);
    EXPECT_EQ(back.pair.lo, 0xB2);
    EXPECT_EQ(back.plain.value, 0x1234);
}

}  // namespace
