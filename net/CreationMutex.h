#pragma once
// The object-creation lock: held while the host allocates a new object id and broadcasts it.

class PlatformMutex;

extern PlatformMutex* gCreationMutex;

// False, with a line on standard error, when the lock cannot be made: the start ends there.
bool CreateCreationMutex();
void ReleaseCreationMutex();

// Holds the creation lock for its scope (nothing while the lock does not exist, as in tests that
// never start the program). The owning thread may take it again: a broadcast may pump the
// transport, which may run another creation request before the first send returns.
class CreationLock {
public:
    CreationLock();
    ~CreationLock();
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;

private:
    PlatformMutex* mHeld;
};
