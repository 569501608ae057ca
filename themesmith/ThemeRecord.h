#pragma once
// The theme being edited: fourteen sounds and one portrait, each slot empty, the full path of a
// file the user chose, or (after Save or Load) the slot's entry name, whose file then lies in
// the temporary folder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int32_t kThemeTag = 102;
inline constexpr int32_t kThemeSlotCount = 15;
inline constexpr int32_t kThemeSoundSlotCount = 14;
inline constexpr size_t kThemeSlotFieldSize = 260;

// Slots in stored order.
enum ThemeSlot : int32_t {
    kSlotSelect1 = 0,
    kSlotSelect2,
    kSlotSelect3,
    kSlotSelect4,
    kSlotOrder1,
    kSlotOrder2,
    kSlotOrder3,
    kSlotOrder4,
    kSlotSpell1,
    kSlotSpell2,
    kSlotSpell3,
    kSlotConversion,
    kSlotDeathblow,
    kSlotMana,
    kSlotPicture,
};

// The picture slot stands for both portrait files.
inline constexpr const char* kHeroPicEntry = "HeroPic.bmp";
inline constexpr const char* kHeroPicPanelEntry = "HeroPic_Panel.bmp";

struct ThemeRecord {
    int32_t tag = kThemeTag;
    std::array<std::string, kThemeSlotCount> slots;
};

extern ThemeRecord gTheme;

// "Select1.wav" ... "Mana.wav", "HeroPic.bmp"; null for a slot out of range.
const char* ThemeSlotEntryName(int32_t slot);
// The slot whose file this entry name is (case-sensitive), kSlotPicture for both portrait
// files; -1 for any other name.
int32_t ThemeSlotOfEntry(const std::string& entryName);

// True when at least one slot is non-empty.
bool ThemeHasContent(const ThemeRecord& theme = gTheme);
// Tag 102, every slot empty.
void ClearTheme(ThemeRecord& theme);
