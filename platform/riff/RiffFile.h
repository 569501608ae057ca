#pragma once
// Walks the chunks of a RIFF file (WAVE sounds): open, descend into a chunk found by its id or
// form type, read, ascend past it, close. Chunk sizes come from the file, so every search stays
// inside its parent chunk and the file, and a size that points past either finds nothing.

#include <cstdint>
#include <cstdio>

// Results; 0 is success. Distinct, so a caller can tell what went wrong.
inline constexpr int32_t kRiffErrorCannotOpen = 257;
inline constexpr int32_t kRiffErrorCannotRead = 260;
inline constexpr int32_t kRiffErrorCannotSeek = 262;
inline constexpr int32_t kRiffErrorNotOpen = 263;
inline constexpr int32_t kRiffErrorChunkNotFound = 265;

// A chunk id: the four characters in file order ("fmt " reads as 'f', 'm', 't', ' ').
constexpr uint32_t RiffId(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24);
}

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;        // bytes after the 8-byte head; the form type counts for RIFF and LIST
    uint32_t formType = 0;    // RIFF and LIST chunks only
    int64_t dataOffset = 0;   // where the bytes after the head begin
};

enum class RiffSearch {
    kNext,        // the chunk at the current position, whatever it is
    kFindChunk,   // the first chunk with the wanted id
    kFindRiff,    // the first "RIFF" chunk with the wanted form type
    kFindList,    // the first "LIST" chunk with the wanted form type
};

class RiffFile {
public:
    RiffFile() = default;
    ~RiffFile() { Close(); }
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    // Opens a game path for reading through the file layer; an open file is closed first.
    [[nodiscard]] int32_t Open(const char* gamePath);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }

    // Looks from the current position for a chunk, within parent when given (else within the
    // file), and leaves the position at its data (after the form type for RIFF and LIST). wanted
    // is the id for kFindChunk and the form type for kFindRiff and kFindList. On failure the
    // position is undefined; ascend out of the parent to go on.
    [[nodiscard]] int32_t Descend(RiffChunk& chunk, const RiffChunk* parent, RiffSearch search, uint32_t wanted);
    // Moves past the chunk and its pad byte.
    [[nodiscard]] int32_t Ascend(const RiffChunk& chunk);
    // Reads up to count bytes at the current position; the number read, or -1 when not open.
    int64_t Read(void* buffer, int64_t count);

private:
    [[nodiscard]] bool SeekTo(int64_t offset);

    FILE* mFile = nullptr;
    int64_t mLength = 0;
};
