/*
 * Puts a DOS text view over a binary stream by means of fopencookie. Stdio calls on the outer
 * FILE* reach the object through static callbacks, which translate line ends to or from the raw
 * stream and count text bytes in mPosition. Disk and text offsets drift apart at each CR LF, so a
 * nonzero seek target is reached by reading forward, after a rewind if it lies behind. A
 * mutex-guarded map ties the outer stream to its raw one until close.
 */
#include "platform/fs/TextModeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

constexpr char kEndOfText = 0x1A;

// Text streams by their FILE*, so TruncateOpenFile can reach the file behind one.
std::mutex gTextStreamsMutex;
std::unordered_map<FILE*, FILE*> gTextStreams;

}  // namespace

FILE* TextModeFile::Wrap(FILE* raw, bool readable, bool writable) {
    if (!raw) return nullptr;
    auto* cookie = new TextModeFile(raw, readable, writable);
    cookie_io_functions_t functions{};
    functions.read = readable ? &ReadCallback : nullptr;
    functions.write = writable ? &WriteCallback : nullptr;
    functions.seek = &SeekCallback;
    functions.close = &CloseCallback;
    // The raw stream already appends or truncates as asked; the cookie only needs the direction.
    const char* mode = readable && writable ? "r+" : writable ? "w" : "r";
    FILE* file = fopencookie(cookie, mode, functions);
    if (!file) {
        // With no outer stream made, CloseCallback will never run, so raw and the cookie are
        // released here.
        std::fclose(raw);
        delete cookie;
        return nullptr;
    }
    cookie->mSelf = file;
    std::lock_guard<std::mutex> lock(gTextStreamsMutex);
    gTextStreams[file] = raw;
    return file;
}

FILE* TextModeFile::RawStream(FILE* file) {
    std::lock_guard<std::mutex> lock(gTextStreamsMutex);
    auto found = gTextStreams.find(file);
    return found == gTextStreams.end() ? nullptr : found->second;
}

ssize_t TextModeFile::ReadCallback(void* cookie, char* buffer, size_t size) {
    return static_cast<TextModeFile*>(cookie)->Read(buffer, size);
}

ssize_t TextModeFile::WriteCallback(void* cookie, const char* buffer, size_t size) {
    return static_cast<TextModeFile*>(cookie)->Write(buffer, size);
}

int TextModeFile::SeekCallback(void* cookie, off64_t* offset, int whence) {
    return static_cast<TextModeFile*>(cookie)->Seek(offset, whence);
}

int TextModeFile::CloseCallback(void* cookie) {
    auto* self = static_cast<TextModeFile*>(cookie);
    {
        // The entry goes before the raw stream closes, so a lookup from here on finds nothing
        // instead of a closed stream.
        std::lock_guard<std::mutex> lock(gTextStreamsMutex);
        gTextStreams.erase(self->mSelf);
    }
    int result = std::fclose(self->mRaw);
    delete self;
    return result == 0 ? 0 : -1;
}

void TextModeFile::SwitchTo(LastOperation operation) {
    // The zero-distance seek keeps the place. None needs no seek: the stream is either fresh or
    // was just repositioned by Rewind.
    if (mLast != LastOperation::None && mLast != operation) std::fseek(mRaw, 0, SEEK_CUR);
    mLast = operation;
}

ssize_t TextModeFile::Read(char* buffer, size_t size) {
    if (mEnded) return 0;
    SwitchTo(LastOperation::Read);
    // Whole runs are read into the caller's buffer and translated in place: a raw byte gives at
    // most one text byte, so asking for the room left never reads more than fits.
    size_t count = 0;
    while (count < size) {
        char* const run = buffer + count;
        const size_t got = std::fread(run, 1, size - count, mRaw);
        if (got == 0) {
            // An error after some text was gathered still delivers that text; -1 is kept for a
            // read that got nothing.
            if (std::ferror(mRaw) && count == 0) return -1;
            break;
        }
        // kept never passes i, so compacting can't overwrite unread bytes. Raw "a\r\nb" gives got
        // 4 and kept 3, and the outer loop then asks for the one byte still free.
        size_t kept = 0;
        for (size_t i = 0; i < got; ++i) {
            char c = run[i];
            if (c == kEndOfText) {
                // What was read past the end of the text goes back, so a write lands after it.
                const size_t over = got - i - 1;
                if (over > 0) std::fseek(mRaw, -static_cast<long>(over), SEEK_CUR);
                mEnded = true;
                break;
            }
            if (c == '\r') {
                if (i + 1 < got) {
                    if (run[i + 1] == '\n') {
                        c = '\n';
                        ++i;
                    }
                } else {
                    // The CR closed this run, so its LF may be the next raw byte. Any other byte
                    // is pushed back for the next read, and the lone CR stays in the text.
                    const int next = std::getc(mRaw);
                    if (next == '\n') {
                        c = '\n';
                    } else if (next != EOF) {
                        std::ungetc(next, mRaw);
                    }
                }
            }
            run[kept++] = c;
        }
        count += kept;
        if (mEnded) break;
    }
    mPosition += static_cast<int64_t>(count);
    return static_cast<ssize_t>(count);
}

ssize_t TextModeFile::Write(const char* buffer, size_t size) {
    SwitchTo(LastOperation::Write);
    // done counts text bytes, not disk bytes: "a\nb" ends with done at 3 while 4 bytes go out. A
    // CR in the buffer passes through unchanged.
    size_t done = 0;
    while (done < size) {
        const void* found = std::memchr(buffer + done, '\n', size - done);
        size_t run = found ? static_cast<size_t>(static_cast<const char*>(found) - (buffer + done)) : size - done;
        if (run > 0 && std::fwrite(buffer + done, 1, run, mRaw) != run) break;
        done += run;
        if (!found) break;
        if (std::fwrite("\r\n", 1, 2, mRaw) != 2) break;
        ++done;
    }
    mPosition += static_cast<int64_t>(done);
    if (done == 0 && size > 0) return -1;
    return static_cast<ssize_t>(done);
}

bool TextModeFile::Rewind() {
    if (std::fseek(mRaw, 0, SEEK_SET) != 0) return false;
    mPosition = 0;
    mEnded = false;
    mLast = LastOperation::None;
    return true;
}

// Going through Read makes skipped bytes count exactly as read ones do. Running out of text also
// returns true, so the caller must compare mPosition with its target.
bool TextModeFile::SkipTo(int64_t target) {
    char scratch[4096];
    while (mPosition < target) {
        size_t want = static_cast<size_t>(std::min<int64_t>(target - mPosition, sizeof(scratch)));
        ssize_t got = Read(scratch, want);
        if (got < 0) return false;
        if (got == 0) break;
    }
    return true;
}

int TextModeFile::Seek(off64_t* offset, int whence) {
    int64_t target = 0;
    switch (whence) {
    case SEEK_SET: target = *offset; break;
    case SEEK_CUR: target = mPosition + *offset; break;
    case SEEK_END: {
        if (!mReadable) {
            errno = EINVAL;
            return -1;
        }
        // The length of the text is only known by reading it all.
        if (!SkipTo(INT64_MAX)) return -1;
        target = mPosition + *offset;
        break;
    }
    default: errno = EINVAL; return -1;
    }
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    // Asking for the present position, as ftell does, touches nothing and so works on write-only
    // streams too. Otherwise, from position 50, a target of 80 reads 30 more bytes, while 20
    // rewinds and reads 20.
    if (target != mPosition) {
        if (target == 0) {
            if (!Rewind()) return -1;
        } else if (!mReadable) {
            errno = EINVAL;
            return -1;
        } else {
            if (target < mPosition && !Rewind()) return -1;
            if (!SkipTo(target)) return -1;
            // Beyond the end of the text: the position is kept and reads give nothing.
            if (mPosition < target) {
                mPosition = target;
                mEnded = true;
            }
        }
    }
    *offset = mPosition;
    return 0;
}
