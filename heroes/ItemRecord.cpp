/*
 * Converts an item record to a block of kItemRecordSize bytes and back. Both directions use the
 * same fixed offsets, so a field moved in one must move in the other. Integers pass through the
 * two helpers, low byte first, whatever the byte order of the machine; the name and the reserved
 * runs are copied byte for byte.
 */
#include "heroes/ItemRecord.h"

#include <cstring>

namespace {

// Shifting the unsigned copy keeps negative values exact: -1 becomes four FF bytes, and 0x12345678
// becomes 78 56 34 12.
void PutI32(uint8_t* out, int offset, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    out[offset] = static_cast<uint8_t>(v);
    out[offset + 1] = static_cast<uint8_t>(v >> 8);
    out[offset + 2] = static_cast<uint8_t>(v >> 16);
    out[offset + 3] = static_cast<uint8_t>(v >> 24);
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never shifts
// into a sign bit.
int32_t GetI32(const uint8_t* in, int offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(in[offset]) | static_cast<uint32_t>(in[offset + 1]) << 8 |
                                static_cast<uint32_t>(in[offset + 2]) << 16 |
                                static_cast<uint32_t>(in[offset + 3]) << 24);
}

}  // namespace

void ItemRecord::Encode(uint8_t out[kItemRecordSize]) const {
    for (int i = 0; i < kItemPositionCount; ++i) {
        PutI32(out, 4 * i, properties[i]);
        // Properties and levels are two separate runs, not pairs: position 1 has its property at 4
        // and its level at 16.
        PutI32(out, 12 + 4 * i, levels[i]);
    }
    PutI32(out, 24, worth);
    PutI32(out, 28, type);
    std::memcpy(out + 32, name, kItemNameSize);
    PutI32(out, 124, amount);
    out[128] = flag128;
    std::memcpy(out + 129, reserved129, sizeof(reserved129));
    PutI32(out, 140, variant);
    PutI32(out, 144, typeAgain);
    PutI32(out, 148, presence);
    std::memcpy(out + 152, reserved152, sizeof(reserved152));
}

ItemRecord ItemRecord::Decode(const uint8_t in[kItemRecordSize]) {
    ItemRecord record = {};
    for (int i = 0; i < kItemPositionCount; ++i) {
        record.properties[i] = GetI32(in, 4 * i);
        record.levels[i] = GetI32(in, 12 + 4 * i);
    }
    record.worth = GetI32(in, 24);
    record.type = GetI32(in, 28);
    std::memcpy(record.name, in + 32, kItemNameSize);
    record.amount = GetI32(in, 124);
    record.flag128 = in[128];
    std::memcpy(record.reserved129, in + 129, sizeof(record.reserved129));
    record.variant = GetI32(in, 140);
    record.typeAgain = GetI32(in, 144);
    record.presence = GetI32(in, 148);
    std::memcpy(record.reserved152, in + 152, sizeof(record.reserved152));
    return record;
}
