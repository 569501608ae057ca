#pragma once
// The sprite of a pile of items lying on the map. Several items share one sprite record, so the
// frame picks the item's picture and never cycles. In the scenario editor a pile shows how many
// items it holds.

#include "map/MapSprite.h"

inline constexpr uint32_t kItemScenarioBodySize = 696;
inline constexpr uint32_t kSavedItemSpriteSize = 712;

class MapItem;

class ItemSprite : public MapSprite {
public:
    ItemSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    ~ItemSprite() override;

    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t) override { return true; }
    bool PlayRandomIdle() override { return false; }
    // "ITMH": code, action, facing, frame, pixel x and y, then the owner's map-item record.
    void WriteRecord(FILE* file) override;
    // "SDSI" and an "SDIE" per looping child.
    bool Save(FILE* file) override;

    // The map item the sprite draws, null when it has none or another kind of owner.
    MapItem* OwnerItem() const;
    // The picture and the record of either stored form; the record is zero without an owner.
    void EncodeScenarioBody(uint8_t (&body)[kItemScenarioBodySize]) const;
    void EncodeSavedBody(uint8_t (&body)[kSavedItemSpriteSize]) const;

    uint8_t animating = 0;
    int16_t frameCount = 1;
    int32_t nextFrameTime = 0;
};
