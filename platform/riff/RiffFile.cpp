/*
 * Walks the chunks of a RIFF file by moving one C stream through it. Descend searches from the
 * current position and stops at a chunk's data, Read takes bytes from there, and Ascend moves past
 * the chunk so that the next Descend starts at its sibling. The caller keeps the chunk records;
 * the object holds only the stream and the file's length.
 */
#include "platform/riff/RiffFile.h"

#include "platform/fs/PlatformFileSystem.h"

namespace {

constexpr uint32_t kRiff = RiffId("RIFF");
constexpr uint32_t kList = RiffId("LIST");

// Little-endian whatever the host's byte order or the pointer's alignment: 10 00 00 00 in hex
// gives 16.
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

int32_t RiffFile::Open(const char* gamePath) {
    // Closing first means a failed Open leaves nothing open.
    Close();
    if (gamePath == nullptr || *gamePath == '\0' || gPlatformFiles == nullptr) return kRiffErrorCannotOpen;
    FILE* file = PlatformFopen(gamePath, "rb");
    if (file == nullptr) return kRiffErrorCannotOpen;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return kRiffErrorCannotOpen;
    }
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return kRiffErrorCannotOpen;
    }
    mFile = file;
    mLength = length;
    return 0;
}

void RiffFile::Close() {
    if (mFile != nullptr) std::fclose(mFile);
    mFile = nullptr;
    mLength = 0;
}

bool RiffFile::SeekTo(int64_t offset) {
    // The length itself is allowed, since that is where the stream stands after the last chunk.
    return offset >= 0 && offset <= mLength && std::fseek(mFile, static_cast<long>(offset), SEEK_SET) == 0;
}

int32_t RiffFile::Descend(RiffChunk& chunk, const RiffChunk* parent, RiffSearch search, uint32_t wanted) {
    if (mFile == nullptr) return kRiffErrorNotOpen;
    const long here = std::ftell(mFile);
    if (here < 0) return kRiffErrorCannotSeek;
    int64_t end = mLength;
    if (parent != nullptr) {
        // A parent's size counts from dataOffset and includes its form type.
        const int64_t parentEnd = parent->dataOffset + parent->size;
        if (parentEnd < end) end = parentEnd;
    }
    int64_t position = here;
    while (position + 8 <= end) {
        uint8_t head[12];
        if (!SeekTo(position) || std::fread(head, 1, 8, mFile) != 8) return kRiffErrorCannotRead;
        RiffChunk found;
        found.id = Load32(head);
        found.size = Load32(head + 4);
        found.dataOffset = position + 8;
        // Writers that stream leave sizes that run past the file: such a chunk ends where its
        // parent (or the file) does, so nothing is ever looked for beyond it.
        if (found.dataOffset + found.size > end) found.size = static_cast<uint32_t>(end - found.dataOffset);
        const int64_t chunkEnd = found.dataOffset + found.size;
        const bool grouping = found.id == kRiff || found.id == kList;
        if (grouping && found.size >= 4) {
            if (std::fread(head + 8, 1, 4, mFile) != 4) return kRiffErrorCannotRead;
            found.formType = Load32(head + 8);
        }
        bool match = false;
        switch (search) {
        case RiffSearch::kNext: match = true; break;
        case RiffSearch::kFindChunk: match = found.id == wanted; break;
        case RiffSearch::kFindRiff: match = found.id == kRiff && found.formType == wanted; break;
        case RiffSearch::kFindList: match = found.id == kList && found.formType == wanted; break;
        }
        if (match) {
            // A group too short for its form type has no contents to enter. chunk is written only
            // on success.
            if (grouping && found.size < 4) return kRiffErrorChunkNotFound;
            chunk = found;
            // A group's children start after the form type: with data at 8 the stream goes to 12,
            // while a plain chunk's data is entered at its first byte.
            return SeekTo(found.dataOffset + (grouping ? 4 : 0)) ? 0 : kRiffErrorCannotSeek;
        }
        // Chunks start on even offsets from their parent's data: 5 bytes at 20 end at 25, and the
        // next header is at 26.
        position = chunkEnd + (found.size & 1u);
    }
    return kRiffErrorChunkNotFound;
}

// Works from the record alone, so it does not matter how much was read.
int32_t RiffFile::Ascend(const RiffChunk& chunk) {
    if (mFile == nullptr) return kRiffErrorNotOpen;
    int64_t next = chunk.dataOffset + chunk.size + (chunk.size & 1u);
    // A final pad byte may be missing from the file.
    if (next > mLength && next - 1 == mLength) next = mLength;
    return SeekTo(next) ? 0 : kRiffErrorCannotSeek;
}

// Stops only at the end of the file, not of the chunk, so the caller keeps count within the
// chunk's size. A short result is possible; -1 means no file is open.
int64_t RiffFile::Read(void* buffer, int64_t count) {
    if (mFile == nullptr) return -1;
    if (count <= 0) return 0;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), mFile));
}
