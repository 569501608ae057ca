#pragma once
// The sound state every positional sound of a scene shares: the distance and pan tables, the
// throttle counters, the shared loop channels and the terrain ambience stream. The sound code
// keeps it; the scene only owns it.

#include <cstdint>

class MapSprite;

inline constexpr int kSceneVolumeSteps = 25;
inline constexpr int kScenePanSteps = 50;
inline constexpr int kMovementLoopChannels = 3;
inline constexpr int kFireChannels = 2;

// A loop voice shared by the nearest sprites that ask for it.
struct MovementLoopChannel {
    uint8_t inUse = 0;
    int32_t distanceIndex = -1;
    int32_t panIndex = -1;
    int32_t voice = -1;
    uint8_t startMark = 0;   // a new voice must be started
    int16_t soundSet = -1;
    MapSprite* owner = nullptr;
};

struct SceneSoundState {
    int16_t volumeTable[kSceneVolumeSteps] = {};
    float panTable[kScenePanSteps] = {};
    MovementLoopChannel loopChannels[kMovementLoopChannels];
    MovementLoopChannel fireChannels[kFireChannels];
    int32_t selectCounter = 80;
    int32_t deathCounter = 40;
    int32_t announcementCounter = 40;
    int32_t readyCounter = 40;
    uint8_t ambienceActive = 0;
    int32_t ambienceVoice = -1;
    uint8_t nightFlag = 0;
};
