/*
 * Converts an item record to and from its 164-byte stored image, field by field at fixed offsets.
 * Encode and Decode must use the same offsets; the reserved bytes are copied too, so a round trip
 * loses nothing.
 */
#include "heroes/data/ItemRecord.h"

#include "engine/core/LittleEndian.h"

#include <cstring>

void ItemRecord::Encode(uint8_t out[kItemRecordSize]) const {
    for (int i = 0; i < kItemPositionCount; ++i) {
        StoreI32(out + 4 * i, properties[i]);
        // The two arrays lie one after the other: properties at 0, 4 and 8, levels at 12, 16 and
        // 20.
        StoreI32(out + 12 + 4 * i, levels[i]);
    }
    StoreI32(out + 24, worth);
    StoreI32(out + 28, type);
    std::memcpy(out + 32, name, kItemNameSize);
    StoreI32(out + 124, amount);
    out[128] = flag128;
    std::memcpy(out + 129, reserved129, sizeof(reserved129));
    StoreI32(out + 140, variant);
    StoreI32(out + 144, typeAgain);
    StoreI32(out + 148, presence);
    std::memcpy(out + 152, reserved152, sizeof(reserved152));
}

ItemRecord ItemRecord::Decode(const uint8_t in[kItemRecordSize]) {
    ItemRecord record = {};
    for (int i = 0; i < kItemPositionCount; ++i) {
        record.properties[i] = LoadI32(in + 4 * i);
        record.levels[i] = LoadI32(in + 12 + 4 * i);
    }
    record.worth = LoadI32(in + 24);
    record.type = LoadI32(in + 28);
    // Copies all 92 bytes and adds no terminator, so a name that fills the field stays
    // unterminated.
    std::memcpy(record.name, in + 32, kItemNameSize);
    record.amount = LoadI32(in + 124);
    record.flag128 = in[128];
    std::memcpy(record.reserved129, in + 129, sizeof(record.reserved129));
    record.variant = LoadI32(in + 140);
    record.typeAgain = LoadI32(in + 144);
    record.presence = LoadI32(in + 148);
    std::memcpy(record.reserved152, in + 152, sizeof(record.reserved152));
    return record;
}
