#pragma once
// The sprite of a map feature (tree, rock, resource site): always drawn, darkened under fog, with
// an optional slow idle cycle.

#include "map/MapSprite.h"

class FeatureSprite : public MapSprite {
public:
    FeatureSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    ~FeatureSprite() override;

    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override { return false; }
    // "FTRH": code, action, facing, frame, pixel x and y.
    void WriteRecord(FILE* file) override;
    // "SDSF" and an "SDIE" per looping child.
    bool Save(FILE* file) override;

    uint8_t animating = 0;
    int16_t frameCount = 1;
    int32_t nextFrameTime = 0;
    uint8_t shaded = 0;
};
