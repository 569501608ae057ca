#pragma once
// A read-only, seekable byte source over one memory block, for opening media from memory
// through FFmpeg's custom I/O. The block must outlive the context.

#include <cstddef>
#include <cstdint>

struct AVIOContext;

class MemoryAvio {
public:
    MemoryAvio(const void* data, size_t size);
    ~MemoryAvio();
    MemoryAvio(const MemoryAvio&) = delete;
    MemoryAvio& operator=(const MemoryAvio&) = delete;

    // The context to put in AVFormatContext::pb; null when it could not be made.
    AVIOContext* Context() const { return mContext; }

private:
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    const uint8_t* mData;
    int64_t mSize;
    int64_t mPosition = 0;
    AVIOContext* mContext = nullptr;
};
