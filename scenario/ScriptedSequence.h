#pragma once
// The running scripted sequence and the object whose portrait talks in it. The sequence code
// derives its player from NisPlayer and sets the pointers.

#include <cstdint>

class GameObject;

class NisPlayer {
public:
    virtual ~NisPlayer() = default;
    // One main-loop step of the sequence.
    virtual void Tick() {}
    // True once the sequence has ended.
    virtual bool IsFinished() const { return true; }
    // Skips the spoken line that plays.
    virtual void OnSoundFinished() {}
};

// Null when no scripted sequence runs.
extern NisPlayer* gNisPlayer;
// The object whose character portrait talks; null for none.
extern GameObject* gTalkingObject;
// Set while a step of the sequence is in progress.
extern uint8_t gNisTickActive;

// 1 when the current sequence has ended (also when none runs).
uint8_t IsNisFinished();
void SetNisTickActive(uint8_t active);
// Stops the sequence's spoken line; nothing plays until sequences speak.
void StopNisSound();
