#pragma once
// The saved-game file's block operations: three reversible scrambles of a block in place and a
// checksum. Each scramble, run a second time with the same key and length, gives the block back,
// so a decoder runs the same three in the opposite order. The checksum (CRC-32, IEEE, reflected)
// finds damage; it authenticates nothing, so readers still check what they read.

#include <cstddef>
#include <cstdint>

// XOR with a keystream drawn from the key and each byte's position.
void EncryptXORBlock(uint8_t* block, size_t length, const char* key);
// Swaps byte values in 128 disjoint pairs chosen by the key.
void EncryptSubstitutionBlock(uint8_t* block, size_t length, const char* key);
// Swaps byte positions in disjoint pairs chosen by the key and the length.
void EncryptTranspositionBlock(uint8_t* block, size_t length, const char* key);
uint32_t CRCBlock(const uint8_t* block, size_t length);
