#pragma once
// Game message 531, the remaining stock of resource sites: to everyone, not urgent. The sending
// side lists up to four buildings (-1 an empty entry) and their remaining stocks. Each listed
// building takes its value as the stock of its first resource with any left.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kResourceStockMessage = 531;
inline constexpr int kResourceStockRecordSize = 17;
inline constexpr int kResourceStockEntries = 4;

struct ResourceStockRecord {
    static constexpr uint16_t kType = kResourceStockMessage;
    static constexpr bool kUrgent = false;

    uint8_t player = 0;
    int16_t ids[kResourceStockEntries] = {-1, -1, -1, -1};
    int16_t values[kResourceStockEntries] = {};

    using Layout = RecordLayout<ResourceStockRecord, kResourceStockRecordSize, Field<&ResourceStockRecord::player, 0>,
                                Field<&ResourceStockRecord::ids, 1>,
                                Field<&ResourceStockRecord::values, 1 + 2 * kResourceStockEntries>>;
    void Encode(uint8_t out[kResourceStockRecordSize]) const { Layout::Encode(*this, out); }
    static ResourceStockRecord Decode(const uint8_t in[kResourceStockRecordSize]) { return Layout::Decode(in); }
};

// Handler of 531: a side outside 0-6 drops the message; the machine that controls the side keeps
// its own stocks; ids outside the table, of no building, or negative stocks are passed by.
void ApplyResourceStock(GameMessage* message);
