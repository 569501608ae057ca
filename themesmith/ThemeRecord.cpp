/*
 * Holds the theme being edited and translates between slot numbers and entry names through one
 * table, which both lookups share.
 */
#include "themesmith/ThemeRecord.h"

ThemeRecord gTheme;

namespace {

// The index is the slot number, so the order must follow ThemeSlot: 12 is kSlotDeathblow and
// "Deathblow.wav". A name left out would leave a null pointer at the end, which ThemeSlotOfEntry
// would compare with.
constexpr std::array<const char*, kThemeSlotCount> kEntryNames = {
    "Select1.wav", "Select2.wav", "Select3.wav", "Select4.wav", "Order1.wav",     "Order2.wav",
    "Order3.wav",  "Order4.wav",  "Spell1.wav",  "Spell2.wav",  "Spell3.wav",     "Conversion.wav",
    "Deathblow.wav", "Mana.wav",  kHeroPicEntry,
};

}  // namespace

const char* ThemeSlotEntryName(int32_t slot) {
    return slot >= 0 && slot < kThemeSlotCount ? kEntryNames[static_cast<size_t>(slot)] : nullptr;
}

int32_t ThemeSlotOfEntry(const std::string& entryName) {
    // The table holds only one name per slot, so the second portrait file is matched by hand.
    if (entryName == kHeroPicPanelEntry) return kSlotPicture;
    for (int32_t slot = 0; slot < kThemeSlotCount; ++slot) {
        if (entryName == kEntryNames[static_cast<size_t>(slot)]) return slot;
    }
    return -1;
}

bool ThemeHasContent(const ThemeRecord& theme) {
    for (const std::string& slot : theme.slots) {
        if (!slot.empty()) return true;
    }
    return false;
}

void ClearTheme(ThemeRecord& theme) {
    theme.tag = kThemeTag;
    for (std::string& slot : theme.slots) slot.clear();
}
