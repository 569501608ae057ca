#include "platform/win/InstanceLock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int ReadHolder(int file) {
    char text[24] = {};
    const ssize_t got = pread(file, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    const long holder = std::strtol(text, nullptr, 10);
    return holder > 0 && holder <= INT_MAX ? static_cast<int>(holder) : 0;
}

void WriteHolder(int file) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%d\n", static_cast<int>(getpid()));
    // Only a note for a refused copy: the lock holds whether or not it is written.
    if (ftruncate(file, 0) == 0) (void)!pwrite(file, text, static_cast<size_t>(length), 0);
}

}  // namespace

InstanceLock::Result InstanceLock::Acquire(const std::string& nativePath) {
    Release();
    mBusyHolder = 0;
    const int file = open(nativePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return Result::Unavailable;
    int status = 0;
    do {
        status = flock(file, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        const bool busy = errno == EWOULDBLOCK;
        if (busy) mBusyHolder = ReadHolder(file);
        close(file);
        return busy ? Result::Busy : Result::Unavailable;
    }
    WriteHolder(file);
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
