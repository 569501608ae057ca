// What a building sprite stores: the scenario record "BLDH", the saved-game chunk "SDSB" with the
// looping effects riding on it ("SDIE") and its fires ("SBFR"), and the checked reading of those
// chunks and the restore from them.

#include "map/BuildingSprite.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
#include "engine/sprites/SpriteSet.h"
#include "map/SpriteChunks.h"
#include "map/TimedAnimationSprite.h"
#include "world/Building.h"
#include "world/GameObject.h"

#include <cstring>

namespace {

// Offsets in the "BLDH" record.
constexpr int kRecordStatsAt = 24;

// A head is a tag of four characters and a length of four bytes, and that length counts the head
// as well as the body.
constexpr uint32_t kChunkHeadSize = 8;
constexpr int32_t kHighestAction = kSpriteActionCount - 1;
constexpr int32_t kFacings = 8;
constexpr int32_t kHighestPlayer = 6;
constexpr uint32_t kFireCodes[3] = {MakeSpriteCode("EF01"), MakeSpriteCode("EF02"), MakeSpriteCode("EF03")};
// More looping effects than this never ride on one building; a longer run is a damaged file.
constexpr int32_t kMaxChildEffects = kBuildingFireSlots * 4;

// A short read and a read error give the same answer, and the readers treat both as damage.
bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

bool IsFireCode(uint32_t code) {
    for (uint32_t fire : kFireCodes) {
        if (fire == code) return true;
    }
    return false;
}

// A sprite without an owner is stored as player 6, which keeps the value inside the range the
// reader accepts.
int32_t SavedPlayer(const BuildingSprite& s) { return s.owner != nullptr ? s.owner->GetOwner() : kHighestPlayer; }
int32_t SavedPixelX(const BuildingSprite& s) { return s.pixelX; }
int32_t SavedPixelY(const BuildingSprite& s) { return s.pixelY; }

// The owner's statistics in their own encoding, zeros without an owner.
struct SavedStats {
    static constexpr int kOffset = 40;
    static constexpr int kWidth = kBuildingStatsSize;
    // The area is zeroed first because the layout must fill it even when the sprite has no
    // building.
    static void Encode(const BuildingSprite& sprite, uint8_t* out) {
        std::memset(out + kOffset, 0, kWidth);
        if (const Building* building = sprite.OwnerBuilding()) EncodeBuildingStats(building->Stats(), out + kOffset);
    }
    // Left empty because the statistics come back through DecodeSavedBuildingSprite, which hands
    // them over before the building is made.
    static void Decode(const uint8_t*, BuildingSprite&) {}
};

// The reader builds the sprite and its building from the code, the player, the position, the
// statistics and the serial, then restores the rest; the frame starts again at 0, and the fields
// the sprite rebuilds for itself are written but not restored.
using Code = EncodeOnly<Field<&BuildingSprite::code, 0>>;
using Player = Checked<Computed<4, &SavedPlayer>, Range<0, kHighestPlayer>>;
using PixelX = Checked<Computed<8, &SavedPixelX>, Range<0, INT16_MAX>>;
using PixelY = Checked<Computed<12, &SavedPixelY>, Range<0, INT16_MAX>>;
using Serial = EncodeOnly<Field<&BuildingSprite::serial, 188>>;
// The value -1 stands for no picture and is allowed, since Draw skips negative fade actions. The
// upper limit keeps the others inside the sprite's actions.
template <auto Member, int Offset>
using FadeAction = Checked<Field<Member, Offset>, Range<-1, kHighestAction>>;

using SavedBody = RecordLayout<
    BuildingSprite, kSavedBuildingSpriteSize, Code, Player, PixelX, PixelY,
    EncodeOnly<Field<&BuildingSprite::frame, 16>>,
    Checked<Field<&BuildingSprite::facing, 20>, Range<0, kFacings - 1>>,
    Checked<Field<&BuildingSprite::action, 24>, Range<0, kHighestAction>>, Field<&BuildingSprite::sight, 28>,
    Field<&BuildingSprite::visionFlag, 30>, Reserved<31, 1>, Field<&BuildingSprite::visionReserved, 32>,
    Field<&BuildingSprite::visionValue, 34>, Field<&BuildingSprite::sightShape, 36>, Reserved<38, 2>, SavedStats,
    Field<&BuildingSprite::animating, 148>, Reserved<149, 1>,
    // The restored cycle takes frames modulo the count.
    Checked<Field<&BuildingSprite::frameCount, 150>, Range<1, INT16_MAX>>, Field<&BuildingSprite::nextFrameTime, 152>,
    Field<&BuildingSprite::collapsing, 156>, Reserved<157, 1>, Field<&BuildingSprite::centreTileX, 158>,
    Field<&BuildingSprite::centreTileY, 160>, Field<&BuildingSprite::crossFadeLevel, 162>,
    Field<&BuildingSprite::crossFadeOn, 164>, Reserved<165, 1>, Field<&BuildingSprite::crossFadeStep, 166>,
    Field<&BuildingSprite::fadeFromFrame, 168>, Field<&BuildingSprite::fadeToFrame, 172>,
    FadeAction<&BuildingSprite::fadeFromAction, 176>, FadeAction<&BuildingSprite::fadeToAction, 180>,
    Field<&BuildingSprite::fadeFlag, 184>, Reserved<185, 3>, Serial,
    EncodeOnly<Field<&BuildingSprite::hiddenWithParent, 192>>, EncodeOnly<Field<&BuildingSprite::seen, 193>>,
    EncodeOnly<Field<&BuildingSprite::flashEffect, 194>>, EncodeOnly<Field<&BuildingSprite::flashEnd, 196>>,
    EncodeOnly<Field<&BuildingSprite::messageSerial, 200>>, Reserved<202, 2>>;

}  // namespace

// The scenario record has its own layout, with action, facing and frame before the position, and
// must not be mixed up with "SDSB". The body starts zeroed, so a sprite without a building stores
// empty statistics.
void BuildingSprite::WriteRecord(FILE* file) {
    uint8_t body[kBuildingScenarioRecordSize] = {};
    StoreU32(body, code);
    StoreI32(body + 4, action);
    StoreI32(body + 8, facing);
    StoreI32(body + 12, frame);
    StoreI32(body + 16, pixelX);
    StoreI32(body + 20, pixelY);
    if (const Building* building = OwnerBuilding()) EncodeBuildingStats(building->Stats(), body + kRecordStatsAt);
    // The scenario writer notices failed writes on its file; the record has no answer.
    (void)WriteSpriteChunk(file, "BLDH", body, sizeof body);
}

void BuildingSprite::EncodeSavedState(uint8_t (&body)[kSavedBuildingSpriteSize]) const {
    SavedBody::Encode(*this, body);
}

// The order of the chunks is fixed, because the reader looks for the child effects first, then the
// fires, and takes whatever follows as the building's own data. The first failed write ends the
// save with false.
bool BuildingSprite::Save(FILE* file) {
    uint8_t body[kSavedBuildingSpriteSize];
    EncodeSavedState(body);
    if (!WriteSpriteChunk(file, "SDSB", body, sizeof body)) return false;
    if (!WriteLoopingChildren(file, *this)) return false;
    // The reader takes the fires in slot order, so the first empty slot ends them.
    for (int32_t i = 0; i < kBuildingFireSlots && effectSprites[i] != nullptr; ++i) {
        uint8_t fire[kFireEffectBodySize];
        // The slot lies at 0, the code at 4 and the serial at 8; DecodeSavedFireEffect reads the
        // same offsets.
        StoreI32(fire, i);
        StoreU32(fire + 4, effectSprites[i]->code);
        StoreI32(fire + 8, effectSprites[i]->serial);
        if (!WriteSpriteChunk(file, "SBFR", fire, sizeof fire)) return false;
    }
    // A sprite without an owner is complete here and counts as saved.
    return owner == nullptr || owner->Save(file);
}

// Expects a body that has passed IsValidSavedBuildingSprite and a sprite already built from its
// code. The bounds and the hit box are not stored; they follow from the restored action, so they
// are worked out after the decoding.
void BuildingSprite::RestoreSavedState(const uint8_t (&body)[kSavedBuildingSpriteSize]) {
    SavedBody::Decode(body, *this);
    frame = 0;
    UpdateBounds();
    SetHitBoxFromFrame(action);
}

// Takes out only what must be known before the sprite exists; RestoreSavedState brings back the
// rest once it does. It checks no ranges itself.
SavedBuildingSprite DecodeSavedBuildingSprite(const uint8_t (&body)[kSavedBuildingSpriteSize]) {
    SavedBuildingSprite saved;
    saved.code = FieldValue<Code>(body);
    saved.player = FieldValue<Player>(body);
    saved.pixelX = FieldValue<PixelX>(body);
    saved.pixelY = FieldValue<PixelY>(body);
    saved.stats = DecodeBuildingStats(body + SavedStats::kOffset);
    saved.serial = FieldValue<Serial>(body);
    return saved;
}

// The limits stand beside the fields in SavedBody, so a field given a new range there is checked
// here without further change.
bool IsValidSavedBuildingSprite(const uint8_t (&body)[kSavedBuildingSpriteSize]) {
    return FieldsValid<SavedBody>(body);
}

// The output is filled in even when the answer is false, so it may be used only after true. The
// slot later indexes the fire slots and the type's offsets, which is why it is checked here.
bool DecodeSavedFireEffect(const uint8_t (&body)[kFireEffectBodySize], SavedFireEffect& out) {
    out.slot = LoadI32(body);
    out.code = LoadU32(body + 4);
    out.serial = LoadI32(body + 8);
    return out.slot >= 0 && out.slot < kBuildingFireSlots && IsFireCode(out.code);
}

// Works one head ahead: each loop ends by reading the next head, and the first one it does not
// know stays in nextHead. The file then stands after that head, so the caller must go on from
// nextHead and not read it again. After kDamaged the output may be partly filled.
SavedBuildingSpriteResult ReadSavedBuildingSpriteChunks(FILE* file, uint32_t headLength,
                                                        SavedBuildingSpriteChunks& out) {
    // Clears the counts of an earlier read, since both loops append at them.
    out = SavedBuildingSpriteChunks{};
    constexpr auto kDamaged = SavedBuildingSpriteResult::kDamaged;
    // The length includes the head, so the only accepted value is 204 + 8 = 212.
    if (file == nullptr || headLength != kSavedBuildingSpriteSize + kChunkHeadSize) return kDamaged;
    if (!ReadExactly(file, out.body, sizeof out.body) || !IsValidSavedBuildingSprite(out.body)) return kDamaged;
    out.sprite = DecodeSavedBuildingSprite(out.body);
    uint8_t* head = out.nextHead;
    if (!ReadExactly(file, head, kChunkHeadSize)) return kDamaged;
    while (std::memcmp(head, "SDIE", 4) == 0) {
        // The count is tested before the body is read, so the run can never write past the
        // children array, which holds 3 x 4 = 12.
        if (LoadU32(head + 4) != kChildEffectBodySize + kChunkHeadSize || out.childCount >= kMaxChildEffects) {
            return kDamaged;
        }
        uint8_t child[kChildEffectBodySize];
        if (!ReadExactly(file, child, sizeof child)) return kDamaged;
        out.children[out.childCount++] = DecodeSavedChildEffect(child);
        if (!ReadExactly(file, head, kChunkHeadSize)) return kDamaged;
    }
    // The effects must all come before the fires. An "SDIE" after a fire ends this loop and is
    // handed on as the next head.
    while (std::memcmp(head, "SBFR", 4) == 0) {
        if (LoadU32(head + 4) != kFireEffectBodySize + kChunkHeadSize || out.fireCount >= kBuildingFireSlots) {
            return kDamaged;
        }
        uint8_t body[kFireEffectBodySize];
        SavedFireEffect fire;
        if (!ReadExactly(file, body, sizeof body) || !DecodeSavedFireEffect(body, fire)) return kDamaged;
        // A slot holds one fire, and RestoreFireEffect would refuse the second, so a repeated slot
        // is rejected before anything is built.
        for (int32_t i = 0; i < out.fireCount; ++i) {
            if (out.fires[i].slot == fire.slot) return kDamaged;
        }
        out.fires[out.fireCount++] = fire;
        // A head must follow even the last fire, so a file that ends right after it counts as
        // damaged.
        if (!ReadExactly(file, head, kChunkHeadSize)) return kDamaged;
    }
    return SavedBuildingSpriteResult::kRead;
}
