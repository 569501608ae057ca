/*
 * Resizes pictures with integer block arithmetic. GroupSizes splits the longer axis into one group
 * per position of the shorter; ShrinkPixels uses the groups as source blocks to average,
 * EnlargePixels as target blocks to fill. Both build a local picture sized by PrepareTarget and
 * move it out last, so a refusal leaves the caller's target unchanged. The file variants hand the
 * result to Written, which skips the write if scaling failed.
 */
#include "themesmith/BitmapScaling.h"

namespace {

// At does no bounds checking, so the buffer length must match the sides exactly before any pixel
// is read.
bool Fits(const BitmapPixels& source) {
    return source.width >= 1 && source.height >= 1 &&
           source.bgr.size() == static_cast<size_t>(source.width) * static_cast<size_t>(source.height) * 3;
}

// Callers have already made both sides at least 1. The limit alone would let a negative side
// through, which would turn into a huge buffer size. The product is taken in 64 bits so that it
// cannot overflow before the comparison.
PictureProblemKind PrepareTarget(int32_t width, int32_t height, BitmapPixels* target) {
    if (static_cast<int64_t>(width) * height > kMaxBitmapPixels) return kPictureOutOfMemory;
    target->width = width;
    target->height = height;
    target->bgr.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    return kPictureOk;
}

PictureProblemKind Written(PictureProblemKind kind, const BitmapPixels& pixels, const std::string& gamePath) {
    if (kind != kPictureOk) return kind;
    return WriteBitmapFile(gamePath, pixels) ? kPictureOk : kPictureInvalidFile;
}

}  // namespace

// For walked 5 and other 2 the accumulator goes 2, 4, 1, 3, 0; it fails to grow at the third and
// fifth positions, giving sizes 3 and 2. The result has other entries that sum to walked, and the
// scaling loops index and advance by that without checks.
std::vector<int32_t> GroupSizes(int32_t walked, int32_t other) {
    std::vector<int32_t> sizes;
    if (walked < 1 || other < 1 || other > walked) return sizes;
    int64_t accumulator = 0;
    int32_t size = 0;
    for (int32_t position = 0; position < walked; ++position) {
        // Kept in 64 bits because the sum can reach almost twice walked before the remainder is
        // taken.
        const int64_t next = (accumulator + other) % walked;
        ++size;
        // Equality must close a group too: when other equals walked the accumulator stays at 0,
        // and each position becomes a group of one.
        if (next <= accumulator || position == walked - 1) {
            sizes.push_back(size);
            size = 0;
        }
        accumulator = next;
    }
    return sizes;
}

PictureProblemKind ShrinkPixels(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                BitmapPixels* target) {
    if (!Fits(source) || targetWidth < 1 || targetHeight < 1 || targetWidth > source.width ||
        targetHeight > source.height) {
        return kPictureBadDimensions;
    }
    BitmapPixels out;
    const PictureProblemKind prepared = PrepareTarget(targetWidth, targetHeight, &out);
    if (prepared != kPictureOk) return prepared;
    // The source is the walked axis here, so there is one group per target row and column, none of
    // them empty; the division by count below depends on that.
    const std::vector<int32_t> rows = GroupSizes(source.height, targetHeight);
    const std::vector<int32_t> columns = GroupSizes(source.width, targetWidth);
    int32_t firstRow = 0;
    for (int32_t targetRow = 0; targetRow < targetHeight; ++targetRow) {
        int32_t firstColumn = 0;
        for (int32_t targetColumn = 0; targetColumn < targetWidth; ++targetColumn) {
            // Averaging 64M pixels into one can sum to about 17 thousand million per channel,
            // beyond 32 bits.
            uint64_t sums[3] = {0, 0, 0};
            for (int32_t row = firstRow; row < firstRow + rows[targetRow]; ++row) {
                for (int32_t column = firstColumn; column < firstColumn + columns[targetColumn]; ++column) {
                    const uint8_t* pixel = source.At(column, row);
                    for (int channel = 0; channel < 3; ++channel) sums[channel] += pixel[channel];
                }
            }
            const uint64_t count =
                static_cast<uint64_t>(rows[targetRow]) * static_cast<uint64_t>(columns[targetColumn]);
            uint8_t* pixel = out.At(targetColumn, targetRow);
            // The division rounds down: 10 and 13 average to 11.
            for (int channel = 0; channel < 3; ++channel) pixel[channel] = static_cast<uint8_t>(sums[channel] / count);
            firstColumn += columns[targetColumn];
        }
        firstRow += rows[targetRow];
    }
    *target = std::move(out);
    return kPictureOk;
}

PictureProblemKind EnlargePixels(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                 BitmapPixels* target) {
    if (!Fits(source) || targetWidth < source.width || targetHeight < source.height) return kPictureBadDimensions;
    BitmapPixels out;
    const PictureProblemKind prepared = PrepareTarget(targetWidth, targetHeight, &out);
    if (prepared != kPictureOk) return prepared;
    // The roles are swapped compared with shrinking: the target is walked and each source position
    // owns a group. Going from 2 columns to 5 repeats the first pixel three times and the second
    // twice.
    const std::vector<int32_t> rows = GroupSizes(targetHeight, source.height);
    const std::vector<int32_t> columns = GroupSizes(targetWidth, source.width);
    int32_t targetRow = 0;
    for (int32_t sourceRow = 0; sourceRow < source.height; ++sourceRow) {
        // targetRow runs on across source rows and ends at targetHeight, because the group sizes
        // add up to it.
        for (int32_t repeat = 0; repeat < rows[sourceRow]; ++repeat, ++targetRow) {
            int32_t targetColumn = 0;
            for (int32_t sourceColumn = 0; sourceColumn < source.width; ++sourceColumn) {
                const uint8_t* pixel = source.At(sourceColumn, sourceRow);
                for (int32_t copy = 0; copy < columns[sourceColumn]; ++copy, ++targetColumn) {
                    uint8_t* into = out.At(targetColumn, targetRow);
                    into[0] = pixel[0];
                    into[1] = pixel[1];
                    into[2] = pixel[2];
                }
            }
        }
    }
    *target = std::move(out);
    return kPictureOk;
}

// When scaling is refused, no write is attempted, so an existing file at gamePath stays.
PictureProblemKind ShrinkBitmapFile(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                    const std::string& gamePath) {
    BitmapPixels target;
    const PictureProblemKind kind = ShrinkPixels(source, targetWidth, targetHeight, &target);
    return Written(kind, target, gamePath);
}

PictureProblemKind EnlargeBitmapFile(const BitmapPixels& source, int32_t targetWidth, int32_t targetHeight,
                                     const std::string& gamePath) {
    BitmapPixels target;
    const PictureProblemKind kind = EnlargePixels(source, targetWidth, targetHeight, &target);
    return Written(kind, target, gamePath);
}
