#pragma once
// The running scripted sequence and the object whose portrait talks in it. Only the pointers the
// sound code reads so far; the sequence code sets them.

class GameObject;
class NisPlayer;

// Null when no scripted sequence runs.
extern NisPlayer* gNisPlayer;
// The object whose character portrait talks; null for none.
extern GameObject* gTalkingObject;
