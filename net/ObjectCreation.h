#pragma once
// Object creation and id authority: the pending creations every machine flushes at its next world
// update, the test of who runs an object, and the check every handler makes of the ids it names.
// Creation messages and the id repair protocol with the host come with network play; until then
// nothing is ever pending and an id is judged by this machine's id table alone.

#include <cstdint>

class GameObject;

// 1 once the game session is fully set up; pending creations are flushed only then.
extern uint8_t gSessionReady;

// Creates every pending building, then every pending unit (messages 271 and 253), newest first.
void FlushPendingCreations();

// True when this machine runs the object: the local player's objects, the neutral player's and
// computer players' on the host, everything in the scenario editor.
bool IsObjectLocallyControlled(const GameObject* object);

// Whether a message may use the id here: registered with a live object. Without the repair
// protocol an unknown or removed id is simply refused.
bool ValidateObjectId(int32_t id);
