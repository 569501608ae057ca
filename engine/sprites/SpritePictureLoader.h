#pragma once
// Reads one sprite picture ("RL", "RS" or an 8-bit "BM") from a byte source into a SpritePicture.
// The sprite set feeds it archive entries; the fuzz target feeds it raw bytes. Every size in the
// picture is checked against the bytes the source still holds before anything is allocated.

#include "engine/sprites/SpriteSet.h"

#include <cstdint>

class SpritePictureSource {
public:
    virtual ~SpritePictureSource() = default;
    // Exactly count bytes, or false.
    virtual bool Read(void* buffer, int32_t count) = 0;
    // Bytes of the whole picture file.
    virtual int32_t Size() const = 0;
};

// Bytes held in memory.
class MemoryPictureSource final : public SpritePictureSource {
public:
    MemoryPictureSource(const uint8_t* bytes, size_t size);
    bool Read(void* buffer, int32_t count) override;
    int32_t Size() const override { return mSize; }

private:
    const uint8_t* mBytes;
    int32_t mSize;
    int32_t mPosition = 0;
};

// Asked for room for size more bytes before the pixel block is allocated; false refuses.
class PictureBudget {
public:
    virtual ~PictureBudget() = default;
    virtual bool MakeRoom(int32_t size) = 0;
};

class SpritePictureLoader {
public:
    // Palettes go into the 5-5-5 layout when is555, else stay 5-6-5. Returns the bytes to charge
    // (the data block, or width x height), 0 when the picture cannot be read.
    static int32_t Load(SpritePictureSource& source, SpritePicture& picture, bool is555, PictureBudget& budget);
    // After the magic has been read.
    static int32_t LoadRunLength(SpritePictureSource& source, SpritePicture& picture, uint8_t format, bool is555,
                                 PictureBudget& budget);
    static int32_t LoadIndexed(SpritePictureSource& source, SpritePicture& picture, bool is555, PictureBudget& budget);
};
