/*
 * Draws the picture of an item pile and packs the sprite into its two stored forms. Outside the
 * game, drawing also overlays the pile's entry count. Both forms share a front part, the picture
 * fields followed by the owner's record, and the saved form appends live state such as the serial
 * and the seen flag. The owner is looked up afresh through OwnerItem each time, so drawing and
 * storing must cope with a null result.
 */
#include "map/ItemSprite.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/SpriteChunks.h"
#include "scenario/GameWorldState.h"
#include "world/MapItem.h"

#include <cstring>

namespace {

constexpr uint32_t kDigitsCode = MakeSpriteCode("ERNX");
// Where the editor puts a pile's count, from the pile's hot spot.
constexpr int32_t kCountOffsetX = -20;
constexpr int32_t kCountOffsetY = -30;
constexpr int kRecordAt = 24;
// Equals kItemScenarioBodySize, so the saved form is the scenario layout plus a 16-byte tail.
constexpr int kSerialAt = 696;

void EncodePicture(const ItemSprite& sprite, uint8_t* body) {
    StoreU32(body, sprite.code);
    StoreI32(body + 4, sprite.action);
    StoreI32(body + 8, sprite.facing);
    StoreI32(body + 12, sprite.frame);
    StoreI32(body + 16, sprite.pixelX);
    StoreI32(body + 20, sprite.pixelY);
}

void EncodeOwnerRecord(const ItemSprite& sprite, uint8_t* out) {
    if (const MapItem* item = sprite.OwnerItem()) {
        item->Record().Encode(out);
    } else {
        // The zeros matter because WriteRecord passes an uninitialised buffer and
        // EncodeScenarioBody does not clear it first.
        std::memset(out, 0, kMapItemRecordSize);
    }
}

}  // namespace

ItemSprite::ItemSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial)
    : MapSprite(code, action, facing, frame, serial) {
    spriteCategory = kSpriteCategoryItems;
    spriteIndex = gSprites != nullptr ? gSprites->FindCode(code) : kSpriteNoIndex;
    animating = 0;
    kind = kSpriteKindItem;
}

ItemSprite::~ItemSprite() {
    if (inRow != 0) LeaveScene();
}

MapItem* ItemSprite::OwnerItem() const { return ObjectCast<MapItem>(owner); }

void ItemSprite::Draw(const ViewRect* clip) {
    ViewRect area;
    if (!ClipToView(clip, area)) return;
    // Reached only when ClipToView succeeds; EncodeSavedBody stores the flag.
    seen = 1;
    DrawCurrentFrame(area, -1, -1, -1, -1);
    if (IsInGame() != 0 || gSprites == nullptr) return;
    const MapItem* item = OwnerItem();
    if (item == nullptr || item->Record().singleEntry != 0) return;
    const int16_t digits = gSprites->FindCode(kDigitsCode);
    // The count doubles as the frame number in the digits sprite, hence the check against its
    // frame count.
    const int32_t count = item->Record().entryCount;
    // An editor's pile holds 0-4 items; a count without its glyph is not drawn.
    if (digits < 0 || count < 0 || count >= gSprites->GetFrameCount(digits, 0)) return;
    if (area.right <= area.left || area.bottom <= area.top) return;
    // Takes the view origin from the map position: with pixelX 500 and an origin of 300, the count
    // is drawn at 500 - 20 - 300 = 180.
    gSprites->DrawFrame(digits, 0, -1, 0, count, pixelX + kCountOffsetX - gMap->ViewOriginX(1),
                        pixelY + kCountOffsetY - gMap->ViewOriginY(1), area.left, area.top, area.right - area.left,
                        area.bottom - area.top, -1, -1, -1);
}

void ItemSprite::EncodeScenarioBody(uint8_t (&body)[kItemScenarioBodySize]) const {
    EncodePicture(*this, body);
    EncodeOwnerRecord(*this, body + kRecordAt);
}

void ItemSprite::EncodeSavedBody(uint8_t (&body)[kSavedItemSpriteSize]) const {
    // The stores end at byte 710 of 712, so without this the last two bytes would reach the file
    // undefined.
    std::memset(body, 0, sizeof body);
    EncodePicture(*this, body);
    EncodeOwnerRecord(*this, body + kRecordAt);
    StoreI32(body + kSerialAt, serial);
    body[kSerialAt + 4] = hiddenWithParent;
    body[kSerialAt + 5] = seen;
    StoreI16(body + kSerialAt + 6, flashEffect);
    StoreI32(body + kSerialAt + 8, flashEnd);
    StoreI16(body + kSerialAt + 12, messageSerial);
}

void ItemSprite::WriteRecord(FILE* file) {
    uint8_t body[kItemScenarioBodySize];
    EncodeScenarioBody(body);
    // Write failures are the scenario writer's to notice; the record has no answer.
    (void)WriteSpriteChunk(file, "ITMH", body, sizeof body);
}

bool ItemSprite::Save(FILE* file) {
    uint8_t body[kSavedItemSpriteSize];
    EncodeSavedBody(body);
    // The children are written only once the sprite's own chunk has succeeded.
    return WriteSpriteChunk(file, "SDSI", body, sizeof body) && WriteLoopingChildren(file, *this);
}
