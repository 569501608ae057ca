#include "gameui/GameKeys.h"

#include "engine/core/GameState.h"
#include "map/WorldEffects.h"

namespace {

struct ChatEntry {
    uint8_t open = 0;
    int16_t target = 0;
};
ChatEntry gChatEntry;
GAME_STATE(gChatEntry);

}  // namespace

void SetDefaultKeys() {}

bool IsChatEntryOpen() { return gChatEntry.open != 0; }

bool HandleGameKey(int32_t key) {
    if (gChatEntry.open != 0) {
        if (key == kKeyEnter) {
            gChatEntry.open = 0;
            if (gWorldEffects != nullptr) gWorldEffects->SubmitChatLine(gChatEntry.target);
        } else if (gWorldEffects != nullptr) {
            gWorldEffects->ChatKey(key);
        }
        return true;
    }
    if (key == kKeyEnter) {
        gChatEntry.open = 1;
        gChatEntry.target = 0;
        // Key 0 shows the empty line.
        if (gWorldEffects != nullptr) gWorldEffects->ChatKey(0);
        return true;
    }
    return false;
}
