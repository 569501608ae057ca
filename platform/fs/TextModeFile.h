#pragma once
// Text-mode streams: a FILE* whose reads turn CR LF into LF and end at the first Ctrl-Z (0x1A),
// and whose writes turn LF into CR LF, so the game's text files keep DOS line ends on disk.
// Any stdio call works on it. Positions (ftell, fseek) count the translated bytes:
//   - ftell, rewind and fseek(..., 0, SEEK_SET) work on every text stream;
//   - a readable stream ("r", "r+", "w+", "a+") also seeks to any offset, SEEK_CUR and SEEK_END
//     included, by reading the file again from the start up to that point;
//   - a write-only stream ("w", "a") refuses any other seek (EINVAL), and an "a" stream counts
//     its position from where it was opened, not from the start of the file.

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

class TextModeFile {
public:
    // Wraps raw (an open binary stream), which the text stream owns and closes. On failure raw is
    // closed and the result is null.
    static FILE* Wrap(FILE* raw, bool readable, bool writable);
    // The binary stream behind a text stream; null when file is not one.
    static FILE* RawStream(FILE* file);

private:
    enum class LastOperation { None, Read, Write };

    TextModeFile(FILE* raw, bool readable, bool writable) : mRaw(raw), mReadable(readable), mWritable(writable) {}

    static ssize_t ReadCallback(void* cookie, char* buffer, size_t size);
    static ssize_t WriteCallback(void* cookie, const char* buffer, size_t size);
    static int SeekCallback(void* cookie, off64_t* offset, int whence);
    static int CloseCallback(void* cookie);

    ssize_t Read(char* buffer, size_t size);
    ssize_t Write(const char* buffer, size_t size);
    int Seek(off64_t* offset, int whence);
    // Discards translated bytes until the position is target or the text ends.
    bool SkipTo(int64_t target);
    bool Rewind();
    // Stdio needs a seek between a read and a write on the same stream.
    void SwitchTo(LastOperation operation);

    FILE* mRaw = nullptr;
    FILE* mSelf = nullptr;
    bool mReadable = false;
    bool mWritable = false;
    bool mEnded = false;  // a Ctrl-Z was read
    int64_t mPosition = 0;
    LastOperation mLast = LastOperation::None;
};
