#include "net/CreationMutex.h"

#include "platform/win/PlatformMutex.h"

PlatformMutex* gCreationMutex = nullptr;

void CreateCreationMutex() {
    if (!gCreationMutex) gCreationMutex = new PlatformMutex();
}

void ReleaseCreationMutex() {
    delete gCreationMutex;
    gCreationMutex = nullptr;
}
