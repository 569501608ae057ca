#pragma once
// Game message 531, the remaining stock of resource sites: 17 bytes, to everyone, not urgent.
//   u8 the sending side; 4 x i16 building ids (-1 an empty entry); 4 x i16 remaining stocks.
// Each listed building takes its value as the stock of its first resource with any left.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kResourceStockMessage = 531;
inline constexpr int kResourceStockRecordSize = 17;
inline constexpr int kResourceStockEntries = 4;

struct ResourceStockRecord {
    uint8_t player = 0;
    int16_t ids[kResourceStockEntries] = {-1, -1, -1, -1};
    int16_t values[kResourceStockEntries] = {};

    void Encode(uint8_t out[kResourceStockRecordSize]) const;
    static ResourceStockRecord Decode(const uint8_t in[kResourceStockRecordSize]);
};

void SendResourceStock(const ResourceStockRecord& record);
// Handler of 531: a side outside 0-6 drops the message; the machine that controls the side keeps
// its own stocks; ids outside the table, of no building, or negative stocks are passed by.
void ApplyResourceStock(GameMessage* message);
