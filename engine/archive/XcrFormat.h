#pragma once
// The stored layout of .xcr archives, shared by the reader (ArchiveManager) and the writers
// (ArchiveManager::PutEntry, ArchiveBuilder) so every program lays out, checksums and scrambles
// entries the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kXcrHeaderSize = 28;
inline constexpr int32_t kXcrRecordSize = 532;
inline constexpr int32_t kXcrFieldSize = 256;   // name and path fields, terminating zero included
inline constexpr int32_t kXcrKindData = 0;
inline constexpr int32_t kXcrKindText = 1;
inline constexpr char kXcrMagic[14] = "xcr File 1.00";

#pragma pack(push, 1)
struct XcrStoredHeader {
    char magic[14];
    uint8_t reserved[6];
    int32_t entryCount;
    int32_t archiveLength;
};

struct XcrStoredRecord {
    char name[kXcrFieldSize];
    char path[kXcrFieldSize];
    int32_t offset;
    int32_t size;
    int32_t kind;
    int32_t checksum;
    uint8_t checksumFlag;
    uint8_t scrambleFlag;
    uint8_t reserved[2];
};
#pragma pack(pop)

static_assert(sizeof(XcrStoredHeader) == kXcrHeaderSize);
static_assert(sizeof(XcrStoredRecord) == kXcrRecordSize);

// Decoding copies every byte (reserved ones and the tails of the name fields included), so a
// decoded record encodes back to the same bytes.
XcrStoredHeader DecodeXcrHeader(const uint8_t* bytes);
void EncodeXcrHeader(const XcrStoredHeader& header, uint8_t* bytes);
XcrStoredRecord DecodeXcrRecord(const uint8_t* bytes);
void EncodeXcrRecord(const XcrStoredRecord& record, uint8_t* bytes);

// The magic and its terminating zero, letters compared ignoring case.
bool XcrMagicMatches(const XcrStoredHeader& header);
// A header for a new archive: the magic, zero reserved bytes, no entries.
XcrStoredHeader MakeXcrHeader();
// A record for new entry data (already scrambled when scrambleFlag is set): zero-filled fields,
// the size and the checksum of the data. False when the name or path does not fit its field.
[[nodiscard]] bool MakeXcrRecord(const std::string& name, const std::string& path,
                                 const std::vector<uint8_t>& stored, int32_t kind, bool checksumFlag,
                                 bool scrambleFlag, XcrStoredRecord& record);

// XOR of the bytes taken as little-endian 32-bit words, the last partial word zero-filled.
// Folding a long run in pieces gives the same result when every piece but the last is a multiple
// of 4 bytes long.
int32_t XcrChecksum(const uint8_t* bytes, size_t size, int32_t seed = 0);

// The byte substitution of scrambled entries: forward scrambles, inverse undoes it.
struct XcrSubstitution {
    std::array<uint8_t, 256> forward;
    std::array<uint8_t, 256> inverse;
};
// Always the same permutation: it is built from a fixed seed by a generator of our own, never by
// the standard library's distributions, whose output differs between implementations.
XcrSubstitution BuildXcrSubstitution();
// Replaces every byte by its entry in table (a substitution's forward or inverse), in place.
void XcrSubstitute(const std::array<uint8_t, 256>& table, uint8_t* bytes, size_t size);

// One entry of an archive being written: its record and its stored bytes.
struct XcrImageEntry {
    XcrStoredRecord record;
    std::vector<uint8_t> data;
};

// Lays out a whole archive: the header (its magic and reserved bytes kept) with count and length,
// the records in order with their sizes and offsets set, then the data without gaps. False when
// the archive would not fit the 32-bit length.
[[nodiscard]] bool LayOutXcrImage(const XcrStoredHeader& header, std::vector<XcrImageEntry>& entries,
                                  std::vector<uint8_t>& image);

// The part of a path after its last folder or drive separator.
std::string XcrFileNameOf(const std::string& path);
// ASCII comparison ignoring letter case, as archive and entry names are matched.
bool XcrNamesEqual(const char* a, const char* b);
