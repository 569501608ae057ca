#pragma once
// The object-creation lock: held while the host allocates a new object id and broadcasts it.

class PlatformMutex;

extern PlatformMutex* gCreationMutex;

// False, with a line on standard error, when the lock cannot be made: the start ends there.
bool CreateCreationMutex();
void ReleaseCreationMutex();
