#pragma once
// Object creation and id authority: the pending creations every machine flushes at its next world
// update, the test of who runs an object, and the check every handler makes of the ids it names.
// A machine that meets an id it cannot use starts the id repair with the host (320, 322, 254,
// 275): the host settles the id's state, and a missed creation is made again from the host's.

#include <cstdint>

class GameObject;

// 1 once the game session is fully set up; pending creations are flushed only then.
extern uint8_t gSessionReady;

// Creates every pending building, then every pending unit (messages 271 and 253), newest first.
void FlushPendingCreations();

// True when this machine runs the object: the local player's objects, the neutral player's and
// computer players' on the host, everything in the scenario editor.
bool IsObjectLocallyControlled(const GameObject* object);

// Whether a message may use the id here: registered with a live object. Otherwise false, and for
// an id of the table: the host sends the id's state (322); another machine asks about an id it
// never held (320) and stays quiet about one it saw removed. The editor's world asks nobody.
bool ValidateObjectId(int32_t id);
