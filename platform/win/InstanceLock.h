#pragma once
// An exclusive lock on a file, held until the object goes: flock() on the open file, so the
// system drops it when the process ends however it ends, and any other holder (another
// process, or another object in this one) is refused while it is held. The holder writes its
// process id into the file, so one that is refused can say who holds it, and removes the file
// when it lets go.

#include <string>

class InstanceLock {
public:
    enum class Result {
        Taken,        // this object holds the lock now
        Busy,         // someone else holds it
        Unavailable,  // the file cannot be created or opened
    };

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the file when missing and takes the lock without waiting. An object that already
    // holds a lock releases it first.
    [[nodiscard]] Result Acquire(const std::string& nativePath);
    void Release();
    // Held by this object in this process (a forked child does not count as the holder).
    bool IsHeld() const;
    const std::string& Path() const { return mPath; }
    // After a Busy: the process id the holder wrote into the file, 0 when it wrote none.
    int BusyHolder() const { return mBusyHolder; }

private:
    int mFile = -1;
    int mOwnerProcess = 0;
    int mBusyHolder = 0;
    std::string mPath;
};
