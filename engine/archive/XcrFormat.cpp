/*
 * Converts .xcr headers and directory records between their stored bytes and structs, and supplies
 * the checksum, byte substitution and image layout that writing an archive needs. For a new entry
 * the data is substituted first if it is to be scrambled, then MakeXcrRecord describes and
 * checksums those stored bytes, and LayOutXcrImage finally assigns offsets and encodes everything
 * into one buffer. Nothing here touches files or keeps state between calls; callers own all
 * buffers. The decoders don't validate what they read, so counts, offsets and sizes come back
 * exactly as stored.
 */
#include "engine/archive/XcrFormat.h"

#include "engine/core/LittleEndian.h"

#include <cstring>
#include <limits>

namespace {

// Independent of the locale; bytes outside A-Z, including those above 127, pass through unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Must not be zero, because xorshift would then produce only zeros. Any other value gives a
// different permutation, and entries already scrambled could no longer be read back.
constexpr uint32_t kSubstitutionSeed = 0x5CA27E1Du;

// Sixteen bytes as the host lays them out, read in one load; only XOR, which works byte by byte,
// uses them.
struct HostWords {
    uint64_t low;
    uint64_t high;
};

}  // namespace

// Reads kXcrHeaderSize bytes, which the caller must have available. Fields are located with
// offsetof in the packed struct, so the struct's member order is the file format.
XcrStoredHeader DecodeXcrHeader(const uint8_t* bytes) {
    XcrStoredHeader header{};
    std::memcpy(header.magic, bytes + offsetof(XcrStoredHeader, magic), sizeof(header.magic));
    std::memcpy(header.reserved, bytes + offsetof(XcrStoredHeader, reserved), sizeof(header.reserved));
    header.entryCount = LoadI32(bytes + offsetof(XcrStoredHeader, entryCount));
    header.archiveLength = LoadI32(bytes + offsetof(XcrStoredHeader, archiveLength));
    return header;
}

void EncodeXcrHeader(const XcrStoredHeader& header, uint8_t* bytes) {
    std::memcpy(bytes + offsetof(XcrStoredHeader, magic), header.magic, sizeof(header.magic));
    std::memcpy(bytes + offsetof(XcrStoredHeader, reserved), header.reserved, sizeof(header.reserved));
    StoreI32(bytes + offsetof(XcrStoredHeader, entryCount), header.entryCount);
    StoreI32(bytes + offsetof(XcrStoredHeader, archiveLength), header.archiveLength);
}

// The name and path fields are copied whole, so a stored field without a zero byte stays
// unterminated here; a caller must terminate it before using it as a string.
XcrStoredRecord DecodeXcrRecord(const uint8_t* bytes) {
    XcrStoredRecord record{};
    std::memcpy(record.name, bytes + offsetof(XcrStoredRecord, name), sizeof(record.name));
    std::memcpy(record.path, bytes + offsetof(XcrStoredRecord, path), sizeof(record.path));
    record.offset = LoadI32(bytes + offsetof(XcrStoredRecord, offset));
    record.size = LoadI32(bytes + offsetof(XcrStoredRecord, size));
    record.kind = LoadI32(bytes + offsetof(XcrStoredRecord, kind));
    record.checksum = LoadI32(bytes + offsetof(XcrStoredRecord, checksum));
    record.checksumFlag = bytes[offsetof(XcrStoredRecord, checksumFlag)];
    record.scrambleFlag = bytes[offsetof(XcrStoredRecord, scrambleFlag)];
    std::memcpy(record.reserved, bytes + offsetof(XcrStoredRecord, reserved), sizeof(record.reserved));
    return record;
}

void EncodeXcrRecord(const XcrStoredRecord& record, uint8_t* bytes) {
    std::memcpy(bytes + offsetof(XcrStoredRecord, name), record.name, sizeof(record.name));
    std::memcpy(bytes + offsetof(XcrStoredRecord, path), record.path, sizeof(record.path));
    StoreI32(bytes + offsetof(XcrStoredRecord, offset), record.offset);
    StoreI32(bytes + offsetof(XcrStoredRecord, size), record.size);
    StoreI32(bytes + offsetof(XcrStoredRecord, kind), record.kind);
    StoreI32(bytes + offsetof(XcrStoredRecord, checksum), record.checksum);
    bytes[offsetof(XcrStoredRecord, checksumFlag)] = record.checksumFlag;
    bytes[offsetof(XcrStoredRecord, scrambleFlag)] = record.scrambleFlag;
    std::memcpy(bytes + offsetof(XcrStoredRecord, reserved), record.reserved, sizeof(record.reserved));
}

bool XcrMagicMatches(const XcrStoredHeader& header) {
    for (size_t i = 0; i < sizeof(kXcrMagic); ++i) {
        // Index 13 compares the terminating zero, so "XCR FILE 1.00" matches but "xcr File 1.001"
        // does not.
        if (LowerAscii(header.magic[i]) != LowerAscii(kXcrMagic[i])) return false;
    }
    return true;
}

XcrStoredHeader MakeXcrHeader() {
    XcrStoredHeader header{};
    std::memcpy(header.magic, kXcrMagic, sizeof(header.magic));
    // An archive without entries is just its header, 28 bytes long.
    header.archiveLength = kXcrHeaderSize;
    return header;
}

bool MakeXcrRecord(const std::string& name, const std::string& path, const std::vector<uint8_t>& stored,
                   int32_t kind, bool checksumFlag, bool scrambleFlag, XcrStoredRecord& record) {
    record = XcrStoredRecord{};
    // >= keeps one byte for the terminating zero: 255 characters fit, 256 are refused. On failure
    // the caller's record has already been cleared.
    if (name.size() >= sizeof(record.name) || path.size() >= sizeof(record.path)) return false;
    if (stored.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    std::memcpy(record.name, name.data(), name.size());
    std::memcpy(record.path, path.data(), path.size());
    record.size = static_cast<int32_t>(stored.size());
    record.kind = kind;
    // Computed whether or not checksumFlag is set. The offset stays 0 until LayOutXcrImage places
    // the entry.
    record.checksum = XcrChecksum(stored.data(), stored.size());
    record.checksumFlag = checksumFlag ? 1 : 0;
    record.scrambleFlag = scrambleFlag ? 1 : 0;
    return true;
}

// The seed is XORed in at the end, so an earlier piece's result can be passed on to the next, and
// empty input returns the seed. Bytes 01 02 03 04 05 give 0x04030201 ^ 0x00000005 = 0x04030204.
int32_t XcrChecksum(const uint8_t* bytes, size_t size, int32_t seed) {
    // XOR keeps every byte in its lane, so 32-byte blocks are folded as host-order words and
    // their bytes sorted into word positions only once, at the end: a 64 KiB entry is checked
    // at memory speed where word-by-word loads cost more than reading it.
    uint64_t lanes[4] = {0, 0, 0, 0};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        HostWords first;
        HostWords second;
        std::memcpy(&first, bytes + i, sizeof first);
        std::memcpy(&second, bytes + i + 16, sizeof second);
        lanes[0] ^= first.low;
        lanes[1] ^= first.high;
        lanes[2] ^= second.low;
        lanes[3] ^= second.high;
    }
    const uint64_t all = lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3];
    uint8_t folded[sizeof all];
    // Copying back to bytes restores memory order, so the result is the same whatever the host's
    // byte order.
    std::memcpy(folded, &all, sizeof folded);
    // Blocks are whole words, so a byte's place in its word is its offset modulo 4 throughout;
    // the last partial word counts as zero-filled.
    uint8_t word[4];
    for (size_t k = 0; k < 4; ++k) word[k] = static_cast<uint8_t>(folded[k] ^ folded[k + 4]);
    // Handles the last 0 to 31 bytes. i starts at a multiple of 32, so with size 37 bytes 32 to 35
    // go to positions 0 to 3 and byte 36 to position 0 again.
    for (; i < size; ++i) word[i % 4] ^= bytes[i];
    return static_cast<int32_t>(static_cast<uint32_t>(seed) ^ LoadU32(word));
}

void XcrSubstitute(const std::array<uint8_t, 256>& table, uint8_t* bytes, size_t size) {
    // Thirty-two bytes a step, as four words mapped without an inner loop, through a plain copy
    // of the table: scrambled entries run to 64 KiB, and per-byte steps and checked array
    // indexing cost more than the lookups themselves.
    uint8_t map[256];
    std::memcpy(map, table.data(), sizeof map);
    // Each mapped byte returns to the bit position it came from, so the host's byte order doesn't
    // affect the result.
    const auto mapWord = [&map](uint64_t w) {
        return uint64_t{map[w & 0xFF]} | uint64_t{map[(w >> 8) & 0xFF]} << 8 |
               uint64_t{map[(w >> 16) & 0xFF]} << 16 | uint64_t{map[(w >> 24) & 0xFF]} << 24 |
               uint64_t{map[(w >> 32) & 0xFF]} << 32 | uint64_t{map[(w >> 40) & 0xFF]} << 40 |
               uint64_t{map[(w >> 48) & 0xFF]} << 48 | uint64_t{map[w >> 56]} << 56;
    };
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        uint64_t words[4];
        std::memcpy(words, bytes + i, sizeof words);
        words[0] = mapWord(words[0]);
        words[1] = mapWord(words[1]);
        words[2] = mapWord(words[2]);
        words[3] = mapWord(words[3]);
        std::memcpy(bytes + i, words, sizeof words);
    }
    for (; i < size; ++i) bytes[i] = map[bytes[i]];
}

// A Fisher-Yates shuffle of the identity table. It only swaps elements, so forward stays a
// permutation and the loop at the end fills every place of inverse.
XcrSubstitution BuildXcrSubstitution() {
    XcrSubstitution table{};
    for (int i = 0; i < 256; ++i) table.forward[i] = static_cast<uint8_t>(i);
    uint32_t state = kSubstitutionSeed;
    for (int i = 255; i > 0; --i) {
        // xorshift32: small, fixed, and the same on every compiler.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The range 0 to i includes i itself, so an element may stay where it is.
        const int j = static_cast<int>(state % static_cast<uint32_t>(i + 1));
        const uint8_t swap = table.forward[i];
        table.forward[i] = table.forward[j];
        table.forward[j] = swap;
    }
    // If forward[5] is 200, inverse[200] becomes 5.
    for (int i = 0; i < 256; ++i) table.inverse[table.forward[i]] = static_cast<uint8_t>(i);
    return table;
}

// Two entries of 10 and 5 bytes put the data at 28 + 2 * 532 = 1092: their offsets are 1092 and
// 1102, and the length is 1107. When it returns false, entries and image are unchanged.
bool LayOutXcrImage(const XcrStoredHeader& header, std::vector<XcrImageEntry>& entries,
                    std::vector<uint8_t>& image) {
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    const int64_t count = static_cast<int64_t>(entries.size());
    // Summed in 64 bits so that the limit is tested before anything is narrowed to 32 bits.
    int64_t length = kXcrHeaderSize + count * kXcrRecordSize;
    for (const XcrImageEntry& entry : entries) {
        length += static_cast<int64_t>(entry.data.size());
    }
    if (length > kLimit) return false;

    image.assign(static_cast<size_t>(length), 0);
    XcrStoredHeader stored = header;
    stored.entryCount = static_cast<int32_t>(count);
    stored.archiveLength = static_cast<int32_t>(length);
    EncodeXcrHeader(stored, image.data());

    int64_t dataOffset = kXcrHeaderSize + count * kXcrRecordSize;
    uint8_t* recordBytes = image.data() + kXcrHeaderSize;
    for (XcrImageEntry& entry : entries) {
        // Offset and size are also updated in the caller's entries. The checksum is not
        // recomputed, so it must already match data.
        entry.record.offset = static_cast<int32_t>(dataOffset);
        entry.record.size = static_cast<int32_t>(entry.data.size());
        EncodeXcrRecord(entry.record, recordBytes);
        // An empty vector's data() may be null, which memcpy doesn't allow even for zero bytes. An
        // empty entry gets the same offset as the one after it.
        if (!entry.data.empty()) {
            std::memcpy(image.data() + dataOffset, entry.data.data(), entry.data.size());
        }
        recordBytes += kXcrRecordSize;
        dataOffset += static_cast<int64_t>(entry.data.size());
    }
    return true;
}

// "C:\maps\a.txt" gives "a.txt", a path without separators comes back whole, and one ending in a
// separator gives an empty string.
std::string XcrFileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool XcrNamesEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        // Testing a alone is enough: the characters just compared equal, and only zero lowers to
        // zero, so b ends here too. Both strings must be non-null and zero-terminated.
        if (*a == '\0') return true;
    }
}
