#pragma once
// The object-creation lock: held while the host allocates a new object id and broadcasts it.

class PlatformMutex;

extern PlatformMutex* gCreationMutex;

void CreateCreationMutex();
void ReleaseCreationMutex();
