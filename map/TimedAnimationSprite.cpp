/*
 * Runs effect animations on the game clock. The constructor looks up the frame count and sets the
 * time of the next frame and a deadline; Animate then moves on by at most one frame per call and
 * returns false once a one-shot is over. Looping effects wrap round and do not look at the
 * deadline.
 */
#include "map/TimedAnimationSprite.h"

#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "map/MapTypes.h"

namespace {

constexpr int32_t kRemainsIntervalMs = 10000;
constexpr int32_t kExplosionIntervalMs = 150;
constexpr int32_t kEffectIntervalMs = 50;
// A one-shot animation ends at the latest after three runs through its frames.
constexpr int32_t kDeadlineRuns = 3;

}  // namespace

int32_t TimedAnimationSprite::FrameInterval(uint32_t code) {
    static constexpr uint32_t kRemains[] = {MakeSpriteCode("EDB0"), MakeSpriteCode("EDB1"), MakeSpriteCode("EDB2"),
                                            MakeSpriteCode("EDT1"), MakeSpriteCode("EDT2"), MakeSpriteCode("EDTH")};
    for (uint32_t remains : kRemains) {
        if (code == remains) return kRemainsIntervalMs;
    }
    return code == MakeSpriteCode("EX01") ? kExplosionIntervalMs : kEffectIntervalMs;
}

TimedAnimationSprite::TimedAnimationSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, bool oneShot,
                                           int32_t serial)
    : MapSprite(code, action, facing, frame, serial), oneShot(oneShot ? 1 : 0) {
    const int32_t now = gGameTimeMs;
    spriteCategory = kSpriteCategoryEffects;
    spriteIndex = gSprites != nullptr ? gSprites->FindCode(code) : kSpriteNoIndex;
    const int32_t interval = FrameInterval(code);
    nextFrameTime = now + interval;
    const int32_t frames = gSprites != nullptr && spriteIndex >= 0 ? gSprites->GetFrameCount(spriteIndex, 0) : 0;
    // With one frame or no sprite data, animating stays 0, and Animate keeps such a sprite
    // unchanged, even a one-shot.
    if (frames > 1) {
        animating = 1;
        frameCount = static_cast<int16_t>(frames);
    }
    alwaysLit = 0;
    kind = kSpriteKindTimedAnimation;
    // For 12 frames at 50 ms the deadline is 1800 ms away.
    endTime = now + interval * frameCount * kDeadlineRuns;
}

TimedAnimationSprite::~TimedAnimationSprite() {
    if (inRow != 0) LeaveScene();
}

bool TimedAnimationSprite::Animate(int32_t now) {
    if (animating == 0 || now <= nextFrameTime) return true;
    // Counted from now, not from the time that was due, so a late call does not skip frames to
    // catch up.
    nextFrameTime = now + FrameInterval(code);
    if (oneShot != 0) {
        ++frame;
        // With 4 frames, the steps show 1, 2 and 3, and the fourth step ends it.
        if (frame >= frameCount || endTime < now) {
            Invalidate();
            return false;
        }
    } else {
        frame = (frame + 1) % frameCount;
    }
    Invalidate();
    return true;
}

void TimedAnimationSprite::Draw(const ViewRect* clip) {
    if (hiddenWithParent != 0) return;
    ViewRect area;
    if (!ClipToView(clip, area)) return;
    DrawCurrentFrame(area, -1, -1, -1, alwaysLit != 0 ? 0 : -1);
}
