/*
 * Copies offered provider names into fixed slots and keeps two numberings: table indexes, which
 * count empty names, and list positions, which don't. Fill resets the table first, so a refill
 * carries nothing over. The lookups then turn a position into an index and an index into a name,
 * giving -1 and "" when out of range.
 */
#include "frontend/ProviderTable.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* kFallbackPrefix = "Miles";

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ProviderTable::Fill(const std::vector<std::string>& offered, const char* noProvider, const char* current) {
    *this = ProviderTable{};
    for (const std::string& offer : offered) {
        // The table holds 16 names; later providers are not offered.
        if (count >= kProviderTableSlots) break;
        char name[kProviderTableNameSize] = {};
        std::strncpy(name, offer.c_str(), kProviderTableNameSize - 1);
        if (noProvider != nullptr && std::strcmp(name, noProvider) == 0) continue;
        // An empty name takes a slot too: offering "A", "", "B" gives count 3 and listed {0, 2},
        // so list position 1 is table index 2.
        const int32_t index = count++;
        if (StartsWithIgnoringCase(name, kFallbackPrefix)) fallback = index;
        std::memcpy(names[static_cast<size_t>(index)].data(), name, kProviderTableNameSize);
        if (name[0] == '\0') continue;
        listed.push_back(index);
        if (current != nullptr && std::strcmp(name, current) == 0) selected = index;
    }
}

const char* ProviderTable::Name(int32_t index) const {
    return index >= 0 && index < count ? names[static_cast<size_t>(index)].data() : "";
}

int32_t ProviderTable::TableIndexOfListPosition(int32_t position) const {
    return position >= 0 && position < static_cast<int32_t>(listed.size()) ? listed[static_cast<size_t>(position)] : -1;
}
