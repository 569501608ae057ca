#pragma once
// Shrinking and enlarging pictures by whole blocks of pixels. Both divide each axis by one
// integer grouping rule: walking L positions with an accumulator that gains K (mod L) per
// position, a group closes whenever the accumulator does not grow, and at the last position.
// That gives K groups of L/K or L/K + 1 consecutive positions. Shrinking averages each block
// of source pixels into one; enlarging repeats each source pixel over its block.

#include "themesmith/BitmapFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The sizes of the groups of an axis of walked positions that forms other groups (other at most
// walked, both at least 1); empty otherwise.
std::vector<int32_t> GroupSizes(int32_t walked, int32_t other);

// Target width and height at most the source's (Shrink) or at least the source's (Enlarge),
// both at least 1; kPictureBadDimensions otherwise, kPictureOutOfMemory when the target would
// pass kMaxBitmapPixels.
PictureProblemKind ShrinkPixels(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                BitmapPixels* target);
PictureProblemKind EnlargePixels(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                 BitmapPixels* target);

// The same, writing the 24-bit result to a file (created or replaced); kPictureInvalidFile
// when it cannot be written.
PictureProblemKind ShrinkBitmapFile(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                    const std::string& gamePath);
PictureProblemKind EnlargeBitmapFile(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                     const std::string& gamePath);
