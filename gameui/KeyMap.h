#pragma once
// The key bindings of the game screen's keyboard commands: 61 commands (with the panel kind each
// needs open), 31 building entries of the production panel and 21 unit abilities, their
// defaults and the language folder's key map file that overrides them.

#include <cstdint>
#include <cstdio>

inline constexpr int kCommandKeyCount = 61;
inline constexpr int kBuildingKeyCount = 31;
inline constexpr int kAbilityKeyCount = 21;
inline constexpr int kKeyMapLineCount = kCommandKeyCount + kBuildingKeyCount + kAbilityKeyCount;
// A key map line counts by its first 79 characters.
inline constexpr int kKeyMapLineLength = 79;

extern int16_t gCommandKeys[kCommandKeyCount];
// The open panel kind a command key needs, 0 for any.
extern int16_t gCommandKeyContext[kCommandKeyCount];
extern int16_t gBuildingKeys[kBuildingKeyCount];
extern int16_t gAbilityKeys[kAbilityKeyCount];

// The defaults of the three tables and the context table.
void SetDefaultKeyBindings();
// "%sKeyMap.txt" of the language folder; a missing file leaves the bindings as they are.
void LoadKeyMap();
// The same from an open text stream (not closed here): line n of the stream binds entry n of
// the commands, then the buildings, then the abilities. Returns the lines read.
int LoadKeyMapFrom(FILE* file);
// The key code one key map line stands for (the line without its line end).
int16_t ParseKeyMapLine(const char* line);

// The key of command 0-60; 0 for another number.
int32_t GetCommandKey(int16_t command);
// The building entry of a building code, -1 for a code without one.
int16_t BuildingKeyEntry(uint32_t code);
// Whether the key is the bound key of the building code (the three towers share one entry).
bool IsBuildingHotkey(uint32_t code, int32_t key);
