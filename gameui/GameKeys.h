#pragma once
// The keyboard commands of the running game and their bindings. Their least form until the key
// map exists: the chat line alone (Enter starts and submits it, every other key types into it).

#include "engine/ui/InterfaceTypes.h"

#include <cstdint>

// The default bindings, then the language's key map file.
void SetDefaultKeys();
// True when the key was used.
bool HandleGameKey(int32_t key);
// A chat line is being typed.
bool IsChatEntryOpen();
