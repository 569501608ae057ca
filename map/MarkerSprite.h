#pragma once
// A scenario editor marker (start and event positions): always drawn, never animated, never
// stored. The editor makes and destroys them; its marker code table picks the picture.

#include "map/MapSprite.h"

class MarkerSprite : public MapSprite {
public:
    MarkerSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    ~MarkerSprite() override;

    // No fog and no parent test.
    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t) override { return true; }
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}
};
