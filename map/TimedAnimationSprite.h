#pragma once
// An effect animation without a game object: explosions, spell and level-up effects, the remains
// of dead units, rubble, the fire on damaged buildings. It plays once and ends, or loops until its
// creator removes it; effects that ride on another sprite are its children.

#include "map/MapSprite.h"

class TimedAnimationSprite : public MapSprite {
public:
    // Every caller passes action, facing and frame 0; serial -1 takes the next sequence id.
    TimedAnimationSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, bool oneShot, int32_t serial);
    ~TimedAnimationSprite() override;

    void Draw(const ViewRect* clip) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}

    // The frame interval of a code: 10 s for rubble and remains, 150 ms for the explosion, else 50.
    static int32_t FrameInterval(uint32_t code);

    uint8_t animating = 0;
    int16_t frameCount = 1;
    int32_t nextFrameTime = 0;
    int32_t endTime = 0;
    uint8_t oneShot = 0;
    uint8_t alwaysLit = 0;
};
