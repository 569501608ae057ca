/*
 * Lets FFmpeg read a block of memory as if it were a file. FFmpeg calls Read and Seek with this
 * object as the opaque pointer, and both work on the one position mPosition, which stays between 0
 * and mSize. The block is not copied.
 */
#include "platform/video/MemoryAvio.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBufferBytes = 32 * 1024;

}  // namespace

MemoryAvio::MemoryAvio(const void* data, size_t size)
    : mData(static_cast<const uint8_t*>(data)), mSize(static_cast<int64_t>(size)) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer) return;
    mContext = avio_alloc_context(buffer, kBufferBytes, 0, this, &MemoryAvio::Read, nullptr, &MemoryAvio::Seek);
    if (!mContext) av_free(buffer);
}

MemoryAvio::~MemoryAvio() {
    if (!mContext) return;
    // The buffer is freed through the context because FFmpeg may have replaced the one allocated
    // in the constructor.
    av_freep(&mContext->buffer);
    avio_context_free(&mContext);
}

int MemoryAvio::Read(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<MemoryAvio*>(opaque);
    const int64_t left = self->mSize - self->mPosition;
    const int n = static_cast<int>(std::min<int64_t>(left, size));
    // End of data must be reported as AVERROR_EOF, not as a count of 0.
    if (n <= 0 || !self->mData) return AVERROR_EOF;
    std::memcpy(buffer, self->mData + self->mPosition, static_cast<size_t>(n));
    self->mPosition += n;
    return n;
}

int64_t MemoryAvio::Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryAvio*>(opaque);
    whence &= ~AVSEEK_FORCE;
    // A size query, not a move: the position stays as it is.
    if (whence == AVSEEK_SIZE) return self->mSize;
    int64_t target = 0;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = self->mPosition + offset; break;
    case SEEK_END: target = self->mSize + offset; break;
    default: return -1;
    }
    // The end itself is a valid target: in a 100-byte block, 100 is accepted and the next Read
    // reports the end, while 101 is refused.
    if (target < 0 || target > self->mSize) return -1;
    self->mPosition = target;
    return target;
}
