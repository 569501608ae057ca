#include "platform/win/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::Result InstanceLock::Acquire(const std::string& nativePath) {
    Release();
    const int file = open(nativePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return Result::Unavailable;
    int status = 0;
    do {
        status = flock(file, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(file);
        return busy ? Result::Busy : Result::Unavailable;
    }
    mFile = file;
    mOwnerProcess = static_cast<int>(getpid());
    mPath = nativePath;
    return Result::Taken;
}

void InstanceLock::Release() {
    if (mFile < 0) return;
    // A forked child shares the open file; closing its copy leaves the parent's lock alone.
    if (IsHeld()) flock(mFile, LOCK_UN);
    close(mFile);
    mFile = -1;
    mOwnerProcess = 0;
    mPath.clear();
}

bool InstanceLock::IsHeld() const {
    return mFile >= 0 && mOwnerProcess == static_cast<int>(getpid());
}
