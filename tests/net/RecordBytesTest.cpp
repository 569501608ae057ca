// The bytes each game message record puts on the wire: a record with a distinct value in every
// field encodes to the bytes written here, and what a handler reads from them encodes back to
// the same bytes. Peers and saved message logs depend on these bytes staying put.

#include "net/BoardTransportMessage.h"
#include "net/BuildingBySpellMessage.h"
#include "net/BuildingCreationMessage.h"
#include "net/BuildingOwnerSyncMessage.h"
#include "net/BuildingRetypeMessage.h"
#include "net/BuildingTimerMessage.h"
#include "net/BuildingWorkMessage.h"
#include "net/CastOrderMessage.h"
#include "net/ClearSideItemsMessage.h"
#include "net/ClearTimedEffectsMessage.h"
#include "net/ConditionsMessage.h"
#include "net/ConversionNoticeMessage.h"
#include "net/ConvertedListMessage.h"
#include "net/EffectAtPointMessage.h"
#include "net/EventDawnDuskMessage.h"
#include "net/EventWeatherMessage.h"
#include "net/GameMessage.h"
#include "net/HitPointsMessage.h"
#include "net/MessageRecord.h"
#include "rules/BuildingStats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Encoded over bytes that are not zero, so a byte the record leaves unwritten shows.
template <typename Record>
Bytes Sent(const Record& record) {
    // The buffer is exactly as long as the record's layout, so the returned vector holds the
    // encoded record and nothing after it.
    uint8_t bytes[Record::Layout::kSize];
    std::memset(bytes, 0xEE, sizeof bytes);
    EncodeRecord(record, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

// The bytes go into the payload of a zeroed message, because ReadRecord takes a whole message and
// not a bare buffer. They must fit in the payload; ExpectWireBytes compares the length with the
// layout's size before it calls this.
template <typename Record>
Record Received(const Bytes& bytes) {
    GameMessage message = {};
    std::memcpy(message.payload, bytes.data(), bytes.size());
    return ReadRecord<Record>(&message);
}

// Checks a record in both directions. The first comparison pins the encoder to bytes written out
// by hand, so a mistake shared by encoder and decoder can't cancel out. The second decodes those
// bytes and encodes the result, which shows a field lost in reading without needing an equality
// operator on the record.
template <typename Record>
void ExpectWireBytes(const Record& record, const Bytes& expected) {
    // A wrong length ends this helper here, before the bytes are copied or compared. The assertion
    // returns from the helper only; a test that calls it several times goes on with its next call.
    ASSERT_EQ(expected.size(), static_cast<size_t>(Record::Layout::kSize));
    EXPECT_EQ(Sent(record), expected);
    EXPECT_EQ(Sent(Received<Record>(expected)), expected) << "read back, every field comes back";
}

TEST(RecordBytesTest, BoardTransport) {
    // Multi-byte values travel low byte first and negative ones in two's complement: 0x1234
    // becomes 34 12 and -2 becomes FE FF. The 5 and the 3 take one byte each, six bytes in all.
    ExpectWireBytes(BoardTransportRecord{0x1234, 5, -2, 3}, {0x34, 0x12, 0x05, 0xFE, 0xFF, 0x03});
}

TEST(RecordBytesTest, BuildingBySpellWritesZerosInItsUnusedBytes) {
    BuildingBySpellRecord r;
    r.id = 0x01020304;
    r.player = 4;
    r.code = 0x42434445;
    r.tileX = 17;
    r.tileY = -3;
    r.effectCode = 0x0A0B0C0D;
    r.lifetimeMs = 90000;
    // Bytes 16 to 27 belong to no field set above, yet they must come out as zeros over the 0xEE
    // that Sent puts down first. The effect code follows at 28 and the lifetime at 32, where 90000
    // is 0x15F90 and so reads 90 5F 01 00.
    ExpectWireBytes(r, {0x04, 0x03, 0x02, 0x01, 0x04, 0x00, 0x00, 0x00, 0x45, 0x44, 0x43, 0x42,
                        0x11, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0x90, 0x5F, 0x01, 0x00});
}

TEST(RecordBytesTest, BuildingCreationCarriesTheStatsInTheirStoredForm) {
    // The stats' own bytes are tested with their codec; here they only have to land whole at 16.
    uint8_t statsBytes[kBuildingStatsSize];
    // Neighbouring bytes differ, so stats written one place too early or too late fail the
    // comparison.
    for (int i = 0; i < kBuildingStatsSize; ++i) statsBytes[i] = static_cast<uint8_t>(i + 1);
    BuildingCreationRecord r;
    r.id = 4001;
    r.player = 2;
    r.code = 0x41424344;
    r.pixelX = -5;
    r.pixelY = 0x0304;
    // The record holds the stats decoded, so encoding it has to give back the bytes they were
    // decoded from, not merely copy them through.
    r.stats = DecodeBuildingStats(statsBytes);
    r.state = 3;
    r.facing = 1;
    r.frame = 7;
    // The sixteen bytes before the stats: 4001 is 0x0FA1, the player and the code take four bytes
    // each, then the two pixel positions take two each, with -5 as FB FF.
    const uint8_t head[] = {0xA1, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                            0x44, 0x43, 0x42, 0x41, 0xFB, 0xFF, 0x04, 0x03};
    // State, facing and frame follow the stats as four-byte values, twelve bytes in all.
    const uint8_t tail[] = {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
    Bytes expected(kBuildingCreationRecordSize);
    std::memcpy(expected.data(), head, sizeof head);
    std::memcpy(expected.data() + sizeof head, statsBytes, kBuildingStatsSize);
    std::memcpy(expected.data() + sizeof head + kBuildingStatsSize, tail, sizeof tail);
    ExpectWireBytes(r, expected);
}

TEST(RecordBytesTest, BuildingOwnerSync) {
    // The 6 takes two bytes but the -2 after it takes four, so its sign runs through FE FF FF FF
    // and the record is ten bytes long.
    ExpectWireBytes(BuildingOwnerSyncRecord{0x01020304, 6, -2},
                    {0x04, 0x03, 0x02, 0x01, 0x06, 0x00, 0xFE, 0xFF, 0xFF, 0xFF});
}

TEST(RecordBytesTest, BuildingRetype) {
    ExpectWireBytes(BuildingRetypeRecord{2001, 2, 0x41424344},
                    {0xD1, 0x07, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x44, 0x43, 0x42, 0x41});
}

TEST(RecordBytesTest, BuildingTimer) {
    // The last value starts at offset 10, right behind a two-byte field. No padding is put in to
    // align it, so the record is 14 bytes long.
    ExpectWireBytes(BuildingTimerRecord{0x0A0B0C0D, 3, 0x0102, 0x11223344},
                    {0x0D, 0x0C, 0x0B, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x44, 0x33, 0x22, 0x11});
}

TEST(RecordBytesTest, BuildingWorkPacksItsFieldsAcrossOddOffsets) {
    BuildingWorkRecord r;
    r.buildingId = 0x01020304;
    r.hitPoints = 0x0506;
    r.spriteFrame = 2;
    r.remainingMs = 0x0708090A;
    r.totalMs = 0x0B0C0D0E;
    r.release = 1;
    r.senderClockMs = 0x11121314;
    r.workerId = 0x21222324;
    r.percent = 99;
    // The one-byte release at offset 16 pushes the sender's clock to 17 and the worker's id to 21,
    // and percent ends the record at 25. A plain copy of an aligned struct would put padding after
    // release and move the fields behind it.
    ExpectWireBytes(r, {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x02, 0x00, 0x0A, 0x09, 0x08, 0x07, 0x0E,
                        0x0D, 0x0C, 0x0B, 0x01, 0x14, 0x13, 0x12, 0x11, 0x24, 0x23, 0x22, 0x21, 0x63});
}

TEST(RecordBytesTest, CastOrderSplitsTheTargetAroundTwoBytesNobodyReads) {
    CastOrderRecord r;
    r.spell = 0x0152;
    r.player = 5;
    r.casterId = 0x01020304;
    r.level = -1;
    // The level and the target's first value are both -1 and together fill the four FF bytes at 8
    // to 11. The 0x1234 follows at 12, the rest of the target resumes at 16, and -30000 takes four
    // bytes, D0 8A FF FF.
    r.target = CastTarget{-1, 0x1234, 0x41424344, -7, 0x0102, -30000};
    Bytes expected = {0x52, 0x01, 0x05, 0x00, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12,
                      0x00, 0x00, 0x44, 0x43, 0x42, 0x41, 0xF9, 0xFF, 0x02, 0x01, 0xD0, 0x8A, 0xFF, 0xFF};
    ExpectWireBytes(r, expected);

    // Whatever a peer puts in them, the order read is the same.
    Bytes noisy = expected;
    noisy[14] = 0x5A;
    noisy[15] = 0xA5;
    // Comparing with the clean bytes shows both halves: reading ignores bytes 14 and 15, and
    // writing sets them to zero again.
    EXPECT_EQ(Sent(Received<CastOrderRecord>(noisy)), expected);
}

TEST(RecordBytesTest, ClearSideItems) { ExpectWireBytes(ClearSideItemsRecord{0x0102}, {0x02, 0x01}); }

TEST(RecordBytesTest, ClearTimedEffects) { ExpectWireBytes(ClearTimedEffectsRecord{0x1234, 5}, {0x34, 0x12, 0x05}); }

TEST(RecordBytesTest, ConditionsCarryTheConditionsPartAsItIs) {
    ConditionsRecord r;
    r.id = 0x1234;
    r.owner = 0x01020304;
    // The conditions are raw bytes, so they keep their order on the wire, 01 to 0A, while the
    // numbers on either side go low byte first.
    for (int i = 0; i < kConditionsPartSize; ++i) r.conditions[i] = static_cast<uint8_t>(i + 1);
    r.time = 0x0A0B0C0D;
    ExpectWireBytes(r, {0x34, 0x12, 0x04, 0x03, 0x02, 0x01, 0x01, 0x02, 0x03, 0x04,
                        0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x0C, 0x0B, 0x0A});
}

TEST(RecordBytesTest, ConversionNotice) { ExpectWireBytes(ConversionNoticeRecord{0x1234}, {0x34, 0x12}); }

TEST(RecordBytesTest, ConvertedList) {
    // The first two values take one byte each, then eight two-byte entries follow, 18 bytes in
    // all. The -1 sits among them as FF FF and does not end the list.
    ExpectWireBytes(ConvertedListRecord{6, 8, {2001, -1, 3, 4, 5, 6, 7, 0x0102}},
                    {0x06, 0x08, 0xD1, 0x07, 0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07,
                     0x00, 0x02, 0x01});
}

TEST(RecordBytesTest, EffectAtPoint) {
    ExpectWireBytes(EffectAtPointRecord{0x0102, -3, 0x0506, 0x0708}, {0x02, 0x01, 0xFD, 0xFF, 0x06, 0x05, 0x08, 0x07});
}

TEST(RecordBytesTest, SceneryEvents) {
    ExpectWireBytes(EventDawnDuskRecord{1, 0x0203}, {0x01, 0x03, 0x02});
    ExpectWireBytes(EventWeatherRecord{1, 0x0102}, {0x01, 0x02, 0x01});
    // A default record has nothing for the caller to fill in, and still puts a single 01 on the
    // wire.
    ExpectWireBytes(EventStopWeatherRecord{}, {0x01});
}

TEST(RecordBytesTest, HitPoints) {
    // Field widths run 2, 1, 1, 2, 2, 2, 4, 1, which makes 15 bytes. 300 is 0x012C and reads 2C
    // 01.
    ExpectWireBytes(HitPointsRecord{0x1234, 5, 2, -7, 300, 41, 0x0A0B0C0D, 1},
                    {0x34, 0x12, 0x05, 0x02, 0xF9, 0xFF, 0x2C, 0x01, 0x29, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0x01});
}

}  // namespace
