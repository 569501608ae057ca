// Records drawn from a larger object: members of members, fields written but not read back,
// computed fields, and the checks on what the bytes hold.

#include "engine/core/RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Takes four bytes: the kind, one reserved byte, then the value in bytes 2 and 3. An array of
// parts therefore steps by four.
struct Part {
    uint8_t kind = 0;
    int16_t value = 0;
    using Layout = RecordLayout<Part, 4, Field<&Part::kind, 0>, Reserved<1, 1>, Field<&Part::value, 2>>;
};

struct Deep {
    int32_t end = 0;
};
struct Group {
    int8_t bonus = 0;
    uint16_t list[2] = {};
    Deep deep;
};

struct Base {
    int32_t id = 0;
};

class Thing : public Base {
public:
    // Defined after the class. Being a member, it can still form pointers to mGroup and mCount,
    // which code outside the class cannot.
    struct Saved;
    void Encode(uint8_t* out) const;
    void Decode(const uint8_t* in);
    static bool IsValid(const uint8_t* in);

    int16_t cell = 0;        // kept in four bytes, read back through a setter
    // Counts the calls of the setter, so a test can tell that decoding went through it and did not
    // write cell directly.
    int cellSets = 0;
    uint8_t selected = 0;    // written, not read back
    Part parts[2];
    // This and Count hand out references, so the tests can fill and read the private members
    // without going through the layout.
    Group& Grouped() { return mGroup; }
    int16_t& Count() { return mCount; }

private:
    Group mGroup;
    int16_t mCount = 0;
};

// The check on an array of parts applies to each element: a kind of 5 in either slot makes the
// bytes invalid.
struct KindBelowFive {
    static bool Accepts(const Part& part) { return part.kind < 5; }
};

// Laid out by a member class, which reaches the private members.
struct Thing::Saved {
    // The return type sets the stored width: an int32_t takes four bytes, so a cell of -1 goes out
    // as four 0xFF bytes.
    static int32_t CellOf(const Thing& t) { return t.cell; }
    // Narrowing to 16 bits loses nothing for the values from -1 to INT16_MAX that the layout
    // accepts for this field.
    static void RestoreCell(Thing& t, int32_t cell) {
        t.cell = static_cast<int16_t>(cell);
        ++t.cellSets;
    }
    using Count = Checked<Field<&Thing::mCount, 14>, Range<-1, 4>>;
    using Parts = Checked<NestedField<&Thing::parts, 16, Part::Layout>, KindBelowFive>;
    using Bonus = Field<MemberPath<&Thing::mGroup, &Group::bonus>, 5>;
    using Layout = RecordLayout<Thing, 28, Field<&Thing::id, 0>, EncodeOnly<Field<&Thing::selected, 4>>, Bonus,
                                Field<MemberPath<&Thing::mGroup, &Group::list>, 6>,
                                Field<MemberPath<&Thing::mGroup, &Group::deep, &Deep::end>, 10>, Count, Parts,
                                Checked<Computed<24, &CellOf, &RestoreCell>, Range<-1, INT16_MAX>>>;
};

// The 28 bytes hold the id at 0, the selection at 4, the bonus at 5, the list at 6, the deep end
// at 10, the count at 14, two parts from 16 and the cell at 24.
void Thing::Encode(uint8_t* out) const { Saved::Layout::Encode(*this, out); }
void Thing::Decode(const uint8_t* in) { Saved::Layout::Decode(in, *this); }
// Works on the raw bytes and needs no object. FieldsValid judges the fields one by one; the second
// half joins two of them, so a negative bonus is accepted only with a count other than 0. A bonus
// of -3 passes with a count of 3 and fails with 0.
bool Thing::IsValid(const uint8_t* in) {
    return FieldsValid<Saved::Layout>(in) && (FieldValue<Saved::Bonus>(in) >= 0 || FieldValue<Saved::Count>(in) != 0);
}

// The widths add up as 1 + 1 + 2 + 2 = 6. If a wrapper hid its field's offset or width, the next
// field would no longer meet it.
static_assert(record_layout::FieldsFill<6, EncodeOnly<Field<&Part::kind, 0>>, Reserved<1, 1>,
                                        Checked<Field<&Part::value, 2>, Range<0, 1>>, Reserved<4, 2>>(),
              "the wrappers keep their field's offset and width");
// CellOf returns four bytes, so the field covers bytes 2 to 5 and runs past the total of 4. Taking
// the width of the int16_t member instead would fill the four exactly.
static_assert(!record_layout::FieldsFill<4, Field<&Part::kind, 0>, Reserved<1, 1>,
                                         Computed<2, &Thing::Saved::CellOf, &Thing::Saved::RestoreCell>>(),
              "a computed field takes the width of its value");

}  // namespace

TEST(RecordLayoutObjectTest, MembersOfMembersAndComputedFieldsHaveFixedBytes) {
    Thing thing;
    thing.id = 0x01020304;
    thing.selected = 1;
    thing.Grouped().bonus = -3;
    thing.Grouped().list[0] = 0x1122;
    thing.Grouped().list[1] = 0xFFFE;
    thing.Grouped().deep.end = -2;
    thing.Count() = 3;
    thing.parts[0] = {4, 0x0708};
    thing.parts[1] = {2, -1};
    thing.cell = -1;
    std::array<uint8_t, 28> bytes;
    // A byte that Encode left alone would still read 0xEE, so the zeros expected at 17 and 21
    // prove that the reserved bytes are written.
    bytes.fill(0xEE);
    thing.Encode(bytes.data());
    const std::array<uint8_t, 28> expected = {0x04, 0x03, 0x02, 0x01, 1, 0xFD, 0x22, 0x11, 0xFE, 0xFF,
                                              0xFE, 0xFF, 0xFF, 0xFF, 3, 0,    4,    0,    0x08, 0x07,
                                              2,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected) << "the parts' second slot begins after the first's four bytes";

    Thing back;
    // Differs from the 1 in the encoded bytes, so reading the field back by mistake would show.
    back.selected = 9;
    back.Decode(bytes.data());
    EXPECT_EQ(back.id, 0x01020304);
    EXPECT_EQ(back.selected, 9) << "a field written but not read back keeps the object's value";
    EXPECT_EQ(back.Grouped().bonus, -3);
    EXPECT_EQ(back.Grouped().list[1], 0xFFFE);
    EXPECT_EQ(back.Grouped().deep.end, -2);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.parts[0].value, 0x0708);
    EXPECT_EQ(back.parts[1].value, -1);
    EXPECT_EQ(back.cell, -1);
    EXPECT_EQ(back.cellSets, 1) << "a computed field is handed to its setter once";
    std::array<uint8_t, 28> again{};
    // Decoding left 9 here, so the value is set by hand before the second encoding can equal the
    // first.
    back.selected = 1;
    back.Encode(again.data());
    EXPECT_EQ(again, expected);
}

TEST(RecordLayoutObjectTest, ChecksRefuseWhatTheirFieldsRefuse) {
    Thing thing;
    // The highest kind accepted. Everything else stays 0, and a count of 0 is allowed because the
    // bonus is not negative.
    thing.parts[0].kind = 4;
    std::array<uint8_t, 28> good{};
    thing.Encode(good.data());
    ASSERT_TRUE(Thing::IsValid(good.data()));

    struct Patch {
        const char* what;
        int at;
        // Only the first width bytes are copied over the good record, starting at the offset in
        // at.
        std::array<uint8_t, 4> bytes;
        int width;
        bool valid;
    } patches[] = {
        {"count -1, the lowest", 14, {0xFF, 0xFF}, 2, true},
        {"count 4, the highest", 14, {4, 0}, 2, true},
        {"count 5", 14, {5, 0}, 2, false},
        {"count -2", 14, {0xFE, 0xFF}, 2, false},
        {"first part's kind 5", 16, {5}, 1, false},
        {"second part's kind 5", 20, {5}, 1, false},
        {"a cell of 32767", 24, {0xFF, 0x7F, 0, 0}, 4, true},
        {"a cell of 32768", 24, {0, 0x80, 0, 0}, 4, false},
        {"a cell of -2", 24, {0xFE, 0xFF, 0xFF, 0xFF}, 4, false},
        {"a negative bonus with a count of 0", 5, {0x80}, 1, false},
        {"the selection, which nothing checks", 4, {0xFF}, 1, true},
    };
    for (const Patch& p : patches) {
        // Each patch starts again from the good bytes, so a refusal has a single cause.
        std::array<uint8_t, 28> bytes = good;
        for (int i = 0; i < p.width; ++i) bytes[p.at + i] = p.bytes[i];
        EXPECT_EQ(Thing::IsValid(bytes.data()), p.valid) << p.what;
    }

    std::array<uint8_t, 28> bytes = good;
    bytes[16 + 4] = 3;
    bytes[16 + 6] = 0x34;
    bytes[16 + 7] = 0x12;
    // Index 1 selects the second part at 16 + 4 = 20, with its kind at 20 and its value at 22 and
    // 23, low byte first.
    const Part second = FieldValue<Thing::Saved::Parts>(bytes.data(), 1);
    EXPECT_EQ(second.kind, 3);
    EXPECT_EQ(second.value, 0x1234);
    EXPECT_EQ(FieldValue<Thing::Saved::Count>(bytes.data()), 0);
}
