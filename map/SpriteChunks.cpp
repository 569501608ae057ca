/*
 * Saves the looping effects that ride on a sprite and puts them back after loading.
 * WriteLoopingChildren packs each child into a fixed body that DecodeSavedChildEffect reads at the
 * same offsets, so the two must change together. AttachSavedChildren then rebuilds the children
 * from the decoded records.
 */
#include "map/SpriteChunks.h"

#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "map/TimedAnimationSprite.h"

#include <cstring>

// The tag needs four characters and no terminator. The stored length counts the head: a 20-byte
// body gives 28. With bodySize 0 the body is not touched and may be null.
bool WriteSpriteChunk(FILE* file, const char* tag, const uint8_t* body, uint32_t bodySize) {
    if (file == nullptr) return false;
    uint8_t head[8];
    std::memcpy(head, tag, 4);
    StoreU32(head + 4, bodySize + 8);
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    return bodySize == 0 || std::fwrite(body, 1, bodySize, file) == bodySize;
}

bool WriteLoopingChildren(FILE* file, const MapSprite& sprite) {
    for (const MapSprite* child = sprite.children; child != nullptr; child = child->nextSibling) {
        if (child->kind != kSpriteKindTimedAnimation) continue;
        const auto* effect = static_cast<const TimedAnimationSprite*>(child);
        if (effect->oneShot != 0) continue;
        // Zeroed because only 17 of the 20 bytes are filled; the last three are written as 0.
        uint8_t body[kChildEffectBodySize] = {};
        StoreI32(body, effect->pixelX);
        StoreI32(body + 4, effect->pixelY);
        StoreU32(body + 8, effect->code);
        StoreI32(body + 12, effect->serial);
        body[16] = effect->alwaysLit;
        if (!WriteSpriteChunk(file, "SDIE", body, sizeof body)) return false;
    }
    return true;
}

SavedChildEffect DecodeSavedChildEffect(const uint8_t (&body)[kChildEffectBodySize]) {
    return SavedChildEffect{LoadI32(body), LoadI32(body + 4), LoadU32(body + 8), LoadI32(body + 12), body[16]};
}

void AttachSavedChildren(MapSprite& sprite, const SavedChildEffect* children, int32_t count) {
    // A child goes on at the head of the list, and the list is written head first.
    for (int32_t i = count - 1; i >= 0; --i) {
        const SavedChildEffect& child = children[i];
        // Passing the saved serial keeps the effect's identity instead of taking a new one.
        auto* effect = new TimedAnimationSprite(child.code, 0, 0, 0, false, child.serial);
        effect->alwaysLit = child.alwaysLit;
        effect->SetPosition(child.pixelX, child.pixelY, nullptr);
        sprite.AttachChild(effect);
    }
}
