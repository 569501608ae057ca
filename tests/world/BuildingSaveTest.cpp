// The building's saved chunk "SDAB": a round trip of every saved field with the quest record and
// the orders, a garrisoned tower that keeps its crew, the worker found again by id, and damaged
// chunks that are refused whole.

#include "tests/world/ObjectWorldFixture.h"

#include "engine/core/LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using objecttest::Code;

// Rewinds first, so a caller may pass a file just written, with its position still at the end. The
// loop keeps the character as an int, because a data byte 0xFF would otherwise be taken for EOF
// and cut the chunk short.
std::vector<uint8_t> ReadAll(FILE* file) {
    std::vector<uint8_t> bytes;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

// Turns bytes into an open temporary file set to its start, which the caller must close. The
// result is null when no temporary file can be made. An empty vector gives an empty file, which
// the cut of length 0 in the damage test relies on.
FILE* FileOf(const std::vector<uint8_t>& bytes) {
    FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// Fixture that works on the chunk as plain bytes: FillRecord makes a valid record, Chunk wraps it,
// LoadInto feeds it to a building and Saved writes the building back for a comparison. Offsets in
// the tests count from the start of the record, so a position in the whole chunk is 8 higher.
class BuildingSaveTest : public objecttest::ObjectWorldTest {
protected:
    // The sprite must exist before the building, which takes its raw pointer, and only then can
    // the sprite be linked back to its owner. The id of -1 leaves the choice of an id to the
    // manager, so tests read it with GetId and never assume one.
    Building* Make(int16_t owner, const char* code) {
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code(code), kSpriteKindBuilding));
        auto* building = new Building(BuildingStats{}, owner, mSprites.back().get(), -1);
        mSprites.back()->SetOwner(building);
        EXPECT_TRUE(mManager->AddToPlayerList(building));
        return building;
    }

    // A chunk as a saved game holds it: the record, the quest record when its flag is set, and
    // an order queue with one production order.
    static std::vector<uint8_t> Chunk(const uint8_t (&record)[kBuildingRecordSize], const uint8_t* quest = nullptr) {
        // The head takes 8 bytes, the tag and then the length, and the 240-byte record follows, so
        // the next part begins at byte 248. That part is the quest record if one is given, else
        // the orders. This helper does not touch the quest flag at record byte 69; the caller has
        // to make it agree with the quest argument.
        std::vector<uint8_t> bytes(8);
        std::memcpy(bytes.data(), "SDAB", 4);
        StoreU32(bytes.data() + 4, kBuildingChunkLength);
        bytes.insert(bytes.end(), record, record + kBuildingRecordSize);
        if (quest != nullptr) bytes.insert(bytes.end(), quest, quest + kBuildingQuestRecordSize);
        OrderQueue orders;
        OrderNode product;
        product.kind = 2;
        product.targetId = static_cast<int32_t>(Code("AHBX"));
        EXPECT_TRUE(orders.PushBack(product));
        // The queue writes its own bytes, so the chunk follows the queue's format without a second
        // copy of it here.
        FILE* file = std::tmpfile();
        EXPECT_TRUE(orders.Save(file));
        const std::vector<uint8_t> tail = ReadAll(file);
        std::fclose(file);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    }

    // Returns the loader's verdict, so one helper serves both the good and the damaged chunks.
    static bool LoadInto(Building& building, const std::vector<uint8_t>& bytes) {
        FILE* file = FileOf(bytes);
        const bool loaded = building.LoadSavedChunks(file);
        std::fclose(file);
        return loaded;
    }

    static std::vector<uint8_t> Saved(Building& building) {
        FILE* file = std::tmpfile();
        EXPECT_TRUE(building.Save(file));
        std::vector<uint8_t> bytes = ReadAll(file);
        std::fclose(file);
        return bytes;
    }

    // A fresh tower's record with a value in every field, as a game in progress leaves it.
    void FillRecord(uint8_t (&r)[kBuildingRecordSize], Building& tower) {
        // Encoding comes first because it fills the whole array; the stores below then replace
        // single fields. In the other order it would wipe them out.
        tower.EncodeSavedRecord(r);
        StoreI32(r + 0, tower.GetId());
        StoreI16(r + 4, 0);
        StoreI16(r + 6, 1);
        StoreI16(r + 10, kObjectStateIdle);
        StoreI16(r + 12, 3);
        r[16] = 0;
        r[20] = 1;
        r[24] = 1;
        for (int at : {26, 28, 30, 32}) StoreI16(r + at, static_cast<int16_t>(at * 3));
        // Times come in pairs whose end must lie after the start: the repair runs from 5000 at
        // byte 36 to 65000 at byte 40. The conversion is stored the other way round, with its end
        // at 176 and its start at 180, and the work runs from byte 200 to byte 204.
        StoreI32(r + 36, 5000);
        StoreI32(r + 40, 65000);
        StoreI32(r + 44, 37);
        StoreI32(r + 48, 81000);
        r[52] = 1;
        StoreI32(r + 56, 90000);
        StoreI32(r + 64, 120000);
        // This is the quest flag. It promises a quest record behind this one, so a test that
        // builds its chunk without a quest has to clear it before loading.
        r[69] = 1;
        r[70] = 1;
        StoreI32(r + 72, 4400);
        r[76] = 1;
        r[80] = 1;
        StoreI32(r + 84, 2003);
        r[88] = 1;
        StoreI32(r + 92, 17000);
        r[96] = 3;
        r[102] = 1;
        r[104] = 2;          // a shot received: kind attack
        StoreI16(r + 106, 14);
        r[104 + 30] = kSpriteActionEmpty;
        r[172] = 1;
        StoreI16(r + 174, 28);
        StoreI32(r + 176, 150000);
        StoreI32(r + 180, 1000);
        StoreI16(r + 184, 2);
        // Marks the building as still being worked on. A tower in that state has no garrison
        // places, so tests about the crew clear this byte.
        r[188] = 1;
        StoreI16(r + 190, 77);
        StoreI16(r + 192, 64);
        StoreI32(r + 200, 1000);
        StoreI32(r + 204, 41000);
        for (int i = 0; i < 4; ++i) StoreI16(r + 208 + 2 * i, static_cast<int16_t>(100 + i));
        // The four garrison ids, with -1 for an empty place. Two are taken, which agrees with the
        // crew of 2 at byte 184.
        StoreI16(r + 216, 2001);
        StoreI16(r + 218, 2002);
        StoreI16(r + 220, -1);
        StoreI16(r + 222, -1);
        // No worker is named here; tests that need one store an id of their own.
        StoreI32(r + 224, -1);
        StoreI32(r + 232, 12);
        StoreI32(r + 236, 14);
    }
};

TEST_F(BuildingSaveTest, ARoundTripRestoresEveryFieldTheQuestAndTheOrders) {
    Building* saved = Make(0, "BWT0");
    uint8_t record[kBuildingRecordSize];
    FillRecord(record, *saved);
    record[188] = 0;   // finished, so the tower has its garrison places
    uint8_t quest[kBuildingQuestRecordSize];
    // Multiplying by 7 gives neighbouring bytes different values, so a quest record read from a
    // shifted position fails the comparison.
    for (int i = 0; i < kBuildingQuestRecordSize; ++i) quest[i] = static_cast<uint8_t>(i * 7);
    // Bytes 164 and 168 hold the two sequences. They start at values other than 0, so that the
    // reset made by a load can be seen.
    StoreI32(record + 164, 99);
    StoreI32(record + 168, 55);
    const std::vector<uint8_t> file = Chunk(record, quest);

    Building* loaded = Make(0, "BWT0");
    ASSERT_TRUE(LoadInto(*loaded, file));
    EXPECT_EQ(loaded->GetCrew(), 2);
    EXPECT_EQ(loaded->Garrison()[1], 2002);
    EXPECT_EQ(loaded->GetRallyX(), 12);
    EXPECT_EQ(loaded->GetRallyY(), 14);
    EXPECT_EQ(loaded->GetHitPointSequence(), 0) << "read back, then started again";
    ASSERT_NE(loaded->GetQuestRecord(), nullptr);
    EXPECT_EQ(std::memcmp(loaded->GetQuestRecord(), quest, sizeof quest), 0);
    ASSERT_EQ(loaded->Orders().Count(), 1);
    EXPECT_EQ(loaded->Orders().Head()->targetId, static_cast<int32_t>(Code("AHBX")));

    // Everything comes back but the two sequences, which a load starts again at 0.
    std::vector<uint8_t> expected = file;
    // The 8 skips the chunk head, so these are record bytes 164 and 168 again.
    StoreI32(expected.data() + 8 + 164, 0);
    StoreI32(expected.data() + 8 + 168, 0);
    // Comparing whole vectors also checks the length and the bytes no getter reaches. The id is
    // part of it: the loaded building must write back the id from the record, not the one it was
    // given when made.
    const std::vector<uint8_t> again = Saved(*loaded);
    EXPECT_EQ(again, expected);
    // The second pass starts from sequences that are already 0, so here the output has to equal
    // the input without any correction.
    Building* third = Make(0, "BWT0");
    ASSERT_TRUE(LoadInto(*third, again));
    EXPECT_EQ(Saved(*third), again);
}

// Every field of the saved record holds a value of its own; the record encodes to these bytes
// (the building's and the worker's ids aside) and a fresh building reads them back into the same
// record.
TEST_F(BuildingSaveTest, TheSavedRecordHasFixedBytes) {
    // Numbers are stored low byte first: 0x10203 at byte 36 appears as 03 02 01 00. Bytes that
    // belong to no saved field come out as 0 whatever was loaded. Byte 8, for one, is 0x33 in the
    // pattern below and 0x00 here.
    static constexpr uint8_t kGolden[kBuildingRecordSize] = {
        0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0x7D, 0xA2, 0xC7, 0xEC, 0x11, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0xCD, 0xF2, 0x17, 0x3C, 0x61, 0x86,
        0xAB, 0xD0, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00, 0x06, 0x05, 0x04, 0x00, 0x67, 0x8C, 0xB1, 0xD6,
        0xFB, 0x20, 0x45, 0x6A, 0x01, 0x00, 0x00, 0x00, 0x23, 0x48, 0x6D, 0x92, 0x01, 0x00, 0x00, 0x00,
        0x4B, 0x70, 0x95, 0xBA, 0x01, 0x01, 0x01, 0x00, 0x73, 0x98, 0xBD, 0xE2, 0x01, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x2F, 0x54, 0x79, 0x9E, 0x01, 0x00, 0x00, 0x00, 0x57, 0x7C, 0xA1, 0xC6,
        0xEB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x5D, 0x82, 0xA7, 0xCC, 0xF1, 0x16,
        0x3B, 0x60, 0x85, 0xAA, 0xCF, 0xF4, 0x19, 0x3E, 0x63, 0x88, 0xAD, 0xD2, 0xF7, 0x1C, 0x41, 0x66,
        0x8B, 0x00, 0xD5, 0xFA, 0x1F, 0x44, 0x02, 0x00, 0xB3, 0xD8, 0xFD, 0x22, 0x47, 0x6C, 0x91, 0xB6,
        0xDB, 0x00, 0x25, 0x4A, 0x6F, 0x94, 0xB9, 0xDE, 0x03, 0x28, 0x4D, 0x72, 0x97, 0xBC, 0xE1, 0x00,
        0x2B, 0x50, 0x75, 0x9A, 0x21, 0x43, 0x65, 0x07, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x31, 0x56,
        0x0B, 0x0A, 0x09, 0x00, 0x09, 0x08, 0x07, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x81, 0xA6,
        0x5D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x0D, 0x0C, 0x00, 0x11, 0x10, 0x0F, 0x00,
        0x1B, 0x40, 0x65, 0x8A, 0xAF, 0xD4, 0xF9, 0x1E, 0x43, 0x68, 0x8D, 0xB2, 0xD7, 0xFC, 0x21, 0x46,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xBC, 0x1A, 0x00, 0x00, 0xEF, 0x2D, 0x00, 0x00,
    };
    objecttest::TestUnit* worker = AddUnit(0);
    uint8_t pattern[kBuildingRecordSize];
    // Since 37 is odd, i * 37 + 11 taken modulo 256 does not repeat within 240 bytes. Byte 10 is
    // 381, which leaves 0x7D. A field that is swapped, shifted or too narrow therefore shows up as
    // a wrong value.
    for (size_t i = 0; i < sizeof pattern; ++i) pattern[i] = static_cast<uint8_t>(i * 37 + 11);
    // Values the load checks or acts on, kept in their ranges.
    for (int flag : {16, 20, 24, 52, 60, 68, 69, 70, 76, 88, 102, 172, 188, 228}) pattern[flag] = 1;
    StoreI16(pattern + 4, 2);                     // owner, first owner
    StoreI16(pattern + 6, 5);
    StoreI32(pattern + 36, 0x10203);              // a repair, a conversion and the work all run
    StoreI32(pattern + 40, 0x40506);
    pattern[80] = 4;                              // target player
    pattern[104] = 6;                             // a special animation, then an attack
    pattern[134] = 2;
    // The end is stored before the start, so 0x90A0B at byte 176 has to be the larger of the two.
    StoreI32(pattern + 176, 0x90A0B);
    StoreI32(pattern + 180, 0x70809);
    StoreI16(pattern + 184, 7);                   // crew
    StoreI16(pattern + 192, 93);                  // work percent
    StoreI32(pattern + 200, 0xC0D0E);
    StoreI32(pattern + 204, 0xF1011);
    StoreI32(pattern + 224, worker->GetId());
    StoreI32(pattern + 232, 0x1ABC);              // rally cell
    StoreI32(pattern + 236, 0x2DEF);

    Building* site = Make(0, "BABA");
    StoreI32(pattern, site->GetId());
    ASSERT_TRUE(Building::IsValidSavedRecord(pattern));
    // Load takes the bare record, without chunk head, quest or orders. It is called after
    // IsValidSavedRecord has accepted the bytes, and new callers should keep that order.
    site->Load(pattern);
    site->RelinkWorker();
    // Has to follow Load, which sets the sequence to 0. Set earlier, bytes 164 to 167 would be 0
    // instead of 21 43 65 07.
    site->SetHitPointsSequence(0x7654321);
    uint8_t expected[kBuildingRecordSize];
    std::memcpy(expected, kGolden, sizeof expected);
    // Both ids are handed out while the test runs, so they are written over the zeros in the
    // table.
    StoreI32(expected, site->GetId());
    StoreI32(expected + 224, worker->GetId());
    uint8_t saved[kBuildingRecordSize];
    site->EncodeSavedRecord(saved);
    // Compares byte by byte, so that a failure names the offset and thereby the field.
    for (size_t i = 0; i < sizeof saved; ++i) EXPECT_EQ(saved[i], expected[i]) << "byte " << i;

    Building* read = Make(0, "BABA");
    // Starts away from 0, so the check after the load proves a reset and not just an untouched
    // default.
    read->SetHitPointsSequence(99);
    StoreI32(expected, read->GetId());
    ASSERT_TRUE(Building::IsValidSavedRecord(expected));
    read->Load(expected);
    EXPECT_EQ(read->GetHitPointSequence(), 0) << "a load starts the sequence again";
    EXPECT_EQ(read->GetWorker(), nullptr);
    read->RelinkWorker();
    EXPECT_EQ(read->GetWorker(), worker) << "the saved worker id links the worker again";
    read->SetHitPointsSequence(0x7654321);
    read->EncodeSavedRecord(saved);
    EXPECT_EQ(std::memcmp(saved, expected, sizeof saved), 0);
}

// For a tower the ids decide the crew and the saved number does not: 0 saved with three ids gives
// 3, and 8 saved with four ids gives 4. Counting stops at the first -1, so 2001, -1, 2003, 2004
// gives 1. A building without garrison places keeps the saved number, be it -1 or 5.
TEST_F(BuildingSaveTest, AGarrisonedTowerKeepsTheCrewItsIdsName) {
    struct Case {
        const char* code;
        int16_t savedCrew;
        int16_t ids[4];
        int16_t crew;
    } cases[] = {
        {"BWT0", 2, {2001, 2002, -1, -1}, 2},
        {"BWTC", 0, {2001, 2002, 2003, -1}, 3},
        {"BWTM", 4, {2001, -1, 2003, 2004}, 1},
        {"BWTR", 8, {2001, 2002, 2003, 2004}, 4},
        {"BABA", -1, {-1, -1, -1, -1}, -1},
        {"BABA", 5, {2001, -1, -1, -1}, 5},
    };
    for (const Case& c : cases) {
        Building* building = Make(0, c.code);
        uint8_t record[kBuildingRecordSize];
        FillRecord(record, *building);
        // While work is pending the tower would offer no places, and the ids could not decide the
        // crew.
        record[188] = 0;
        record[69] = 0;
        StoreI16(record + 184, c.savedCrew);
        for (int i = 0; i < 4; ++i) StoreI16(record + 216 + 2 * i, c.ids[i]);
        ASSERT_TRUE(LoadInto(*building, Chunk(record))) << c.code;
        EXPECT_EQ(building->GetCrew(), c.crew) << c.code << " saved with " << c.savedCrew;
    }
}

TEST_F(BuildingSaveTest, TheWorkerComesBackByIdAndNoRallyPointStaysNone) {
    objecttest::TestUnit* worker = AddUnit(0);
    Building* site = Make(0, "BABA");
    uint8_t record[kBuildingRecordSize];
    FillRecord(record, *site);
    record[69] = 0;
    StoreI32(record + 224, worker->GetId());
    StoreI32(record + 232, -1);
    StoreI32(record + 236, -1);
    ASSERT_TRUE(LoadInto(*site, Chunk(record)));
    EXPECT_EQ(site->GetWorker(), nullptr) << "only once every object is read";
    // The load keeps just the id, because the worker may be read after the building. The pointer
    // is found in this separate step, once the objects exist.
    site->RelinkWorker();
    EXPECT_EQ(site->GetWorker(), worker);
    EXPECT_EQ(site->GetRallyX(), -1);
    EXPECT_EQ(site->GetRallyY(), -1);
    EXPECT_EQ(LoadI32(Saved(*site).data() + 8 + 224), worker->GetId());

    // No unit has the id 1999. The same site is loaded again while it still points to the first
    // worker, so the check also shows that the old link does not survive.
    StoreI32(record + 224, 1999);
    ASSERT_TRUE(LoadInto(*site, Chunk(record)));
    site->RelinkWorker();
    EXPECT_EQ(site->GetWorker(), nullptr) << "a worker that is gone is not invented";
}

// Each case damages one thing in a chunk that is otherwise good, expects a refusal, and then saves
// the building to prove that nothing was taken over. The fresh building differs from the good
// record, so a partial load would show.
TEST_F(BuildingSaveTest, DamagedChunksAreRefusedAndLeaveTheBuildingAsItWas) {
    Building* building = Make(0, "BWT0");
    uint8_t good[kBuildingRecordSize];
    FillRecord(good, *building);
    good[69] = 0;
    const std::vector<uint8_t> before = Saved(*building);

    // The values lie just outside what is accepted where a range has an edge: crew may be -1 to 8,
    // so -2 and 9 are tried, and progress ends at 100, so 101 is tried. For the time pairs the end
    // is set equal to the start, which leaves a span of 0.
    struct Patch {
        const char* what;
        int offset;   // into the record; -1 patches the chunk head's length
        int width;
        int32_t value;
    } patches[] = {
        {"a flag above 1", 52, 1, 2},
        {"the quest flag above 1", 69, 1, 3},
        {"an owner past the neutral side", 4, 2, 7},
        {"a target owner that is no player", 80, 1, 9},
        {"a crew past eight", 184, 2, 9},
        {"a crew below -1", 184, 2, -2},
        {"progress past 100", 192, 2, 101},
        {"an unknown shot kind", 104, 1, 7},
        {"a repair that ends when it starts", 40, 4, 5000},
        {"a conversion that ends when it starts", 176, 4, 1000},
        {"a worker's work without a span", 204, 4, 1000},
        {"a rally column past the map words", 232, 4, 70000},
        {"a length field of 240", -1, 4, 240},
    };
    for (const Patch& p : patches) {
        uint8_t record[kBuildingRecordSize];
        std::memcpy(record, good, sizeof record);
        // The good record names no worker, so this case adds an id. Otherwise it would not
        // describe a worker's work at all.
        if (p.what == std::string("a worker's work without a span")) StoreI32(record + 224, 2005);
        std::vector<uint8_t> bytes;
        if (p.offset >= 0) {
            uint8_t* at = record + p.offset;
            if (p.width == 1) at[0] = static_cast<uint8_t>(p.value);
            if (p.width == 2) StoreI16(at, static_cast<int16_t>(p.value));
            if (p.width == 4) StoreI32(at, p.value);
            bytes = Chunk(record);
        } else {
            bytes = Chunk(record);
            // The length sits in the chunk head at byte 4, outside the record, so it is changed
            // after the chunk is built.
            StoreU32(bytes.data() + 4, static_cast<uint32_t>(p.value));
        }
        EXPECT_FALSE(LoadInto(*building, bytes)) << p.what;
        // The building is reused from case to case, so this check also secures the starting point
        // of the next one.
        EXPECT_EQ(Saved(*building), before) << p.what;
    }

    const std::vector<uint8_t> whole = Chunk(good);
    // The cuts end in different parts: an empty file, within the 8-byte head, within the record,
    // right behind the record at 8 + 240 = 248 with the orders gone, and one byte before the end.
    for (size_t cut : {size_t{0}, size_t{7}, size_t{100}, size_t{248}, whole.size() - 1}) {
        EXPECT_FALSE(LoadInto(*building, std::vector<uint8_t>(whole.begin(), whole.begin() + cut))) << cut;
    }
    uint8_t withQuest[kBuildingRecordSize];
    std::memcpy(withQuest, good, sizeof withQuest);
    withQuest[69] = 1;
    // The bytes of the order queue now stand where the flag promises the quest record.
    EXPECT_FALSE(LoadInto(*building, Chunk(withQuest))) << "the quest record is missing";
    std::vector<uint8_t> foreign = whole;
    std::memcpy(foreign.data(), "SDAA", 4);
    EXPECT_FALSE(LoadInto(*building, foreign));
    EXPECT_EQ(Saved(*building), before);
    // Without this, the refusals above could come from a fault in the base chunk and would prove
    // nothing.
    EXPECT_TRUE(LoadInto(*building, whole)) << "the unpatched chunk is good";
}

}  // namespace
