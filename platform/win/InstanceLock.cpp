#include "platform/win/InstanceLock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The open file is still the one the path names: a holder that released it may have removed the
// name after this object opened it, and a lock on a removed file guards nothing.
bool StillNamedBy(int file, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::Result InstanceLock::Acquire(const std::string& nativePath) {
    Release();
    mBusyHolder = 0;
    // A few rounds at most: each retry means another holder removed the file just now.
    for (int attempt = 0; attempt < 8; ++attempt) {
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
        if (!StillNamedBy(file, nativePath)) {
            close(file);
            continue;
        }
        WriteHolder(file);
        mFile = file;
        mOwnerProcess = static_cast<int>(getpid());
        mPath = nativePath;
        return Result::Taken;
    }
    return Result::Unavailable;
}

void InstanceLock::Release() {
    if (mFile < 0) return;
    // A forked child shares the open file; closing its copy leaves the parent's lock alone.
    if (IsHeld()) {
        // The name goes while the lock is still held, so no one can take the lock on a file that
        // is about to lose its name; a stale file from a crash is still taken over by Acquire.
        if (StillNamedBy(mFile, mPath)) unlink(mPath.c_str());
        flock(mFile, LOCK_UN);
    }
    close(mFile);
    mFile = -1;
    mOwnerProcess = 0;
    mPath.clear();
}

bool InstanceLock::IsHeld() const {
    return mFile >= 0 && mOwnerProcess == static_cast<int>(getpid());
}
