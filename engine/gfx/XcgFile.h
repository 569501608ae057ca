#pragma once
// Reads the graphics definition file ("Vel4Gfx.xcg"): the 84-byte header, then without gaps the
// image, cursor, font and animation records, and computes the animation timing table. Counts
// are checked against the bytes present before anything is allocated, names are cut to their
// fields and frame counts are brought to 0-16, so the tables can be used without further checks
// of their own fields' sizes.

#include "engine/gfx/GraphicsDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class XcgFile {
public:
    static constexpr char kMagic[14] = "xcg File 1.00";
    // Error details of the tables, as GraphicsDevice reports them.
    static constexpr int32_t kDetailImages = 0;
    static constexpr int32_t kDetailCursors = 1;
    static constexpr int32_t kDetailFonts = 2;
    static constexpr int32_t kDetailAnimations = 3;
    static constexpr int32_t kDetailTimings = 4;

    // Reads a file through the platform's paths. 0 on success, else 5001, 5002 or 5008 with the
    // detail the device keeps.
    [[nodiscard]] int32_t Read(const char* fileName, int32_t* detail);
    // The same on bytes in memory.
    [[nodiscard]] int32_t Parse(const uint8_t* bytes, size_t size, int32_t* detail);
    // Tables for a file without name: the screen and the scratch image, empty record 0 of the rest.
    [[nodiscard]] int32_t MakeEmpty(int32_t* detail);

    int32_t ImageCount() const { return mImageCount; }
    int32_t CursorCount() const { return mCursorCount; }
    int32_t FontCount() const { return mFontCount; }
    int32_t AnimationCount() const { return mAnimationCount; }
    const ImageRecord* Images() const { return mImages.get(); }              // count + 2
    const CursorRecord* Cursors() const { return mCursors.get(); }           // count + 1
    const FontRecord* Fonts() const { return mFonts.get(); }                 // count + 1
    const AnimationRecord* Animations() const { return mAnimations.get(); }  // count + 1
    const AnimationTiming* Timings() const { return mTimings.get(); }        // animation count + 1

    // The tables pass to their new owner, who frees them with delete[].
    ImageRecord* TakeImages() { return mImages.release(); }
    CursorRecord* TakeCursors() { return mCursors.release(); }
    FontRecord* TakeFonts() { return mFonts.release(); }
    AnimationRecord* TakeAnimations() { return mAnimations.release(); }
    AnimationTiming* TakeTimings() { return mTimings.release(); }

    static XcgFileHeader DecodeHeader(const uint8_t* bytes);
    static bool MagicMatches(const XcgFileHeader& header);
    static ImageRecord DecodeImageRecord(const uint8_t* bytes);
    static CursorRecord DecodeCursorRecord(const uint8_t* bytes);
    static FontRecord DecodeFontRecord(const uint8_t* bytes);
    static AnimationRecord DecodeAnimationRecord(const uint8_t* bytes);
    // Entry k of a row is the end time of frame k (frames past the count stay 0); the total is
    // the sum of every frame's duration, kept inside 32 bits.
    static void ComputeTiming(const AnimationRecord& record, AnimationTiming& timing);

private:
    void Clear();

    int32_t mImageCount = 0;
    int32_t mCursorCount = 0;
    int32_t mFontCount = 0;
    int32_t mAnimationCount = 0;
    std::unique_ptr<ImageRecord[]> mImages;
    std::unique_ptr<CursorRecord[]> mCursors;
    std::unique_ptr<FontRecord[]> mFonts;
    std::unique_ptr<AnimationRecord[]> mAnimations;
    std::unique_ptr<AnimationTiming[]> mTimings;
};
