/*
 * Converts a saved game between its plain and stored forms, one block at a time. Encoding applies
 * three ciphers and then takes the CRC; decoding checks the CRC and undoes the ciphers in reverse
 * order. Errors gather in a flag, so both files are closed even after a failure.
 */
#include "scenario/SavedGameFile.h"

#include "engine/core/LittleEndian.h"
#include "platform/cipher/BlockCipher.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>

namespace {

// The same for every save and load; changing it makes every stored game unreadable.
constexpr const char* kSavedGameKey = "Skarnhold saved game v01";
static_assert(sizeof("Skarnhold saved game v01") == 25);

}  // namespace

bool EncodeSavedGameFile(const char* plainPath, const char* ksvPath) {
    FILE* plain = PlatformFopen(plainPath, "rb");
    if (plain == nullptr) return false;
    FILE* ksv = PlatformFopen(ksvPath, "wb+");
    if (ksv == nullptr) {
        std::fclose(plain);
        return false;
    }
    bool good = true;
    uint8_t block[kSavedGameBlockSize];
    for (;;) {
        // A plain file of 5000 bytes gives blocks of 2048, 2048 and 904, stored as 5012 bytes with
        // their CRCs. One of 4096 bytes ends with an empty read, for which nothing is written.
        const size_t n = std::fread(block, 1, sizeof block, plain);
        EncryptXORBlock(block, n, kSavedGameKey);
        EncryptSubstitutionBlock(block, n, kSavedGameKey);
        EncryptTranspositionBlock(block, n, kSavedGameKey);
        if (n > 0) {
            uint8_t crc[4];
            StoreU32(crc, CRCBlock(block, n));
            good = std::fwrite(crc, 1, sizeof crc, ksv) == sizeof crc && good;
            good = std::fwrite(block, 1, n, ksv) == n && good;
        }
        if (n < sizeof block) break;
    }
    // A short read ends the loop on an error as well as at the end of the file; only ferror tells
    // them apart.
    if (std::ferror(plain) != 0) good = false;
    good = std::fclose(plain) == 0 && good;
    good = std::fclose(ksv) == 0 && good;
    return good;
}

bool DecodeSavedGameFile(const char* ksvPath, const char* plainPath) {
    FILE* ksv = PlatformFopen(ksvPath, "rb");
    if (ksv == nullptr) return false;
    FILE* plain = PlatformFopen(plainPath, "wb+");
    if (plain == nullptr) {
        std::fclose(ksv);
        return false;
    }
    bool good = true;
    uint8_t block[kSavedGameBlockSize];
    uint8_t crc[4];
    while (std::fread(crc, 1, sizeof crc, ksv) == sizeof crc) {
        const size_t n = std::fread(block, 1, sizeof block, ksv);
        // The CRC was taken over enciphered bytes, so it must be compared before deciphering.
        if (CRCBlock(block, n) != LoadU32(crc)) {
            good = false;
            break;
        }
        // Transposition was applied last, so it is undone first.
        EncryptTranspositionBlock(block, n, kSavedGameKey);
        EncryptSubstitutionBlock(block, n, kSavedGameKey);
        EncryptXORBlock(block, n, kSavedGameKey);
        good = std::fwrite(block, 1, n, plain) == n && good;
        if (n < sizeof block) break;
    }
    good = std::fclose(ksv) == 0 && good;
    good = std::fclose(plain) == 0 && good;
    return good;
}
