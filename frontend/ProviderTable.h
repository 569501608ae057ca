#pragma once
// The options screen's table of 3D sound providers, filled from the names the sound layer offers
// in turn: the names the list shows, which one is chosen and the provider to fall back on when
// the chosen one is gone.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kProviderTableSlots = 16;
inline constexpr int kProviderTableNameSize = 260;   // 259 characters and the terminator

struct ProviderTable {
    std::array<std::array<char, kProviderTableNameSize>, kProviderTableSlots> names{};
    int32_t count = 0;
    // Table indexes of the names the list shows, in list order (empty names are not shown).
    std::vector<int32_t> listed;
    int32_t selected = -1;   // the table index of the current provider, -1 when it is not offered
    int32_t fallback = 0;    // the last name beginning with "Miles" (any case), else 0

    // Takes offered names in order, skipping those equal to noProvider, until 16 are kept.
    void Fill(const std::vector<std::string>& offered, const char* noProvider, const char* current);
    const char* Name(int32_t index) const;
    // The table index of a list position, -1 outside the list.
    int32_t TableIndexOfListPosition(int32_t position) const;
};
