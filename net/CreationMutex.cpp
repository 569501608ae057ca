/*
 * Creates and frees the one object-creation mutex and wraps it in a scope lock.
 */
#include "net/CreationMutex.h"

#include "platform/win/PlatformMutex.h"

#include <cstdio>
#include <new>

PlatformMutex* gCreationMutex = nullptr;

bool CreateCreationMutex() {
    if (!gCreationMutex) gCreationMutex = new (std::nothrow) PlatformMutex();
    if (gCreationMutex) return true;
    std::fprintf(stderr, "skarnhold: out of memory for the object-creation lock\n");
    return false;
}

void ReleaseCreationMutex() {
    delete gCreationMutex;
    gCreationMutex = nullptr;
}

// The pointer is kept so the destructor releases only what was acquired here, even if the global
// mutex was created meanwhile.
CreationLock::CreationLock() : mHeld(gCreationMutex) {
    if (mHeld != nullptr) (void)mHeld->Acquire();
}

CreationLock::~CreationLock() {
    if (mHeld != nullptr) (void)mHeld->Release();
}
