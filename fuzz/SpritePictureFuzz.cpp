// Sprite pictures and animation records from raw bytes: the picture loader the sprite set uses
// (run-length "RL"/"RS" and 8-bit "BM"), a walk of every row stream it accepted, the codec's
// whole-file decoder with a re-encoding that must give the same pixels back, and the record
// reader with the interface boxes it steers.

#include "engine/sprites/RleCodec.h"
#include "engine/sprites/RleRowCursor.h"
#include "engine/sprites/SpritePictureLoader.h"
#include "engine/sprites/SpriteSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Room for anything a fuzz input could honestly describe.
class FuzzBudget final : public PictureBudget {
public:
    bool MakeRoom(int32_t size) override { return size <= (64 << 20); }
};

void WalkRows(const SpritePicture& picture) {
    const int32_t strips = RleStripCount(picture.width);
    for (int32_t strip = 0; strip < strips; ++strip) {
        for (int32_t row = 0; row < picture.height; ++row) {
            RleRowCursor cursor;
            if (!cursor.Start(picture.pixels.get(), picture.dataSize, picture.format, picture.height, strip, row)) {
                continue;
            }
            int64_t covered = 0;
            for (RleRun run = cursor.Next(); run.kind != RleRunKind::kEnd; run = cursor.Next()) {
                if (cursor.Position() > picture.dataSize) std::abort();
                covered += run.length;
            }
            (void)covered;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AniRecord record{};
    if (ReadAniRecord(data, size, record)) {
        uint8_t written[kAniRecordSize];
        WriteAniRecord(record, written);
        for (int16_t frame = 0; frame < 8; ++frame) {
            SpriteSheetBox box;
            (void)GetInterfaceFrameBox(record.actions[kSpriteInterfaceAction], frame, box);
        }
    }

    for (bool is555 : {false, true}) {
        MemoryPictureSource source(data, size);
        SpritePicture picture;
        FuzzBudget budget;
        const int32_t charged = SpritePictureLoader::Load(source, picture, is555, budget);
        if (charged <= 0) continue;
        if (charged != picture.dataSize) std::abort();
        if (picture.format == kSpriteFormatIndexed) {
            if (static_cast<int64_t>(picture.width) * picture.height != picture.dataSize) std::abort();
        } else {
            WalkRows(picture);
        }
    }

    SpriteSheetImage sheet;
    if (RleCodec::DecodeFile(data, size, sheet)) {
        const std::vector<uint8_t> again = RleCodec::EncodeFile(sheet);
        SpriteSheetImage back;
        if (!RleCodec::DecodeFile(again.data(), again.size(), back) || back.pixels != sheet.pixels) std::abort();
    }
    return 0;
}
