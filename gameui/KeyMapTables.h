#pragma once
// The default key bindings (KeyMapTables.cpp).

#include "gameui/KeyMap.h"

inline constexpr int16_t kKeyF11 = 276;
inline constexpr int16_t kKeyF12 = 277;
// The building entry the three tower codes "BWTC", "BWTM" and "BWTR" share.
inline constexpr int kTowerBuildingEntry = 29;

extern const int16_t kDefaultCommandKeys[kCommandKeyCount];
extern const int16_t kDefaultCommandContexts[kCommandKeyCount];
extern const int16_t kDefaultBuildingKeys[kBuildingKeyCount];
extern const char* const kBuildingKeyCodes[kBuildingKeyCount];
extern const int16_t kDefaultAbilityKeys[kAbilityKeyCount];
