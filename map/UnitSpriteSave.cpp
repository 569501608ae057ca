// What a unit sprite stores: the scenario record "ARMH" and the saved-game chunk "SDSA" with the
// looping effects riding on it, and the restore from a checked "SDSA" body.

#include "map/UnitSprite.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
#include "engine/sprites/SpriteSet.h"
#include "map/SpriteChunks.h"
#include "rules/UnitStats.h"
#include "world/GameObject.h"
#include "world/Unit.h"

#include <cstring>

namespace {

constexpr int kHighestAction = kSpriteActionCount - 1;
constexpr int kFacings = 8;

// Livestock on the move is kept standing: its walk is not restored.
bool KeptStanding(const UnitSprite& s) {
    const Unit* unit = s.OwnerUnit();
    return unit != nullptr && unit->IsLivestock() && s.action == kUnitActionWalk;
}
int32_t SavedFrame(const UnitSprite& s) { return KeptStanding(s) ? 0 : s.frame; }
int32_t SavedAction(const UnitSprite& s) { return KeptStanding(s) ? 0 : s.action; }
void RestoreFrame(UnitSprite& s, int32_t frame) { s.frame = frame; }
void RestoreAction(UnitSprite& s, int32_t action) { s.action = action; }
int32_t SavedPlayer(const UnitSprite& s) { return s.owner != nullptr ? s.owner->GetOwner() : kNeutralOwner; }
int32_t SavedPixelX(const UnitSprite& s) { return s.pixelX; }
int32_t SavedPixelY(const UnitSprite& s) { return s.pixelY; }

// The owner's statistics in their own encoding, zeros without an owner.
struct SavedStats {
    static constexpr int kOffset = 16;
    static constexpr int kWidth = kUnitStatsSize;
    static void Encode(const UnitSprite& sprite, uint8_t* out) {
        std::memset(out + kOffset, 0, kWidth);
        if (const Unit* unit = sprite.OwnerUnit()) EncodeUnitStats(unit->Stats(), out + kOffset);
    }
    static void Decode(const uint8_t*, UnitSprite&) {}
};

// The reader builds the sprite and its unit from the code, the player, the position, the
// statistics, the action and the serial, then restores the rest; the fields the sprite rebuilds
// for itself are written but not restored.
using Code = EncodeOnly<Field<&UnitSprite::code, 0>>;
using Player = Checked<Computed<4, &SavedPlayer>, Range<0, kNeutralOwner>>;
using PixelX = Checked<Computed<8, &SavedPixelX>, Range<0, INT16_MAX>>;
using PixelY = Checked<Computed<12, &SavedPixelY>, Range<0, INT16_MAX>>;
using Action = Checked<Computed<140, &SavedAction, &RestoreAction>, Range<0, kHighestAction>>;
using Serial = EncodeOnly<Field<&UnitSprite::serial, 200>>;

using SavedBody = RecordLayout<
    UnitSprite, kSavedUnitSpriteSize, Code, Player, PixelX, PixelY, SavedStats,
    Checked<Computed<132, &SavedFrame, &RestoreFrame>, Range<0, INT16_MAX>>,
    Checked<Field<&UnitSprite::facing, 136>, Range<0, kFacings - 1>>, Action, Field<&UnitSprite::sight, 144>,
    Field<&UnitSprite::visionFlag, 146>, Reserved<147, 1>, Field<&UnitSprite::visionReserved, 148>,
    Field<&UnitSprite::visionValue, 150>, Field<&UnitSprite::sightShape, 152>, Reserved<154, 2>,
    Field<&UnitSprite::reserved0, 156>, Field<&UnitSprite::reserved1, 160>, Field<&UnitSprite::reservedByte, 164>,
    EncodeOnly<Field<&UnitSprite::actionOverride, 165>>, Reserved<166, 2>,
    Checked<Field<&UnitSprite::lastStep, 168>, Range<0, kKeyframeCapacity - 1>>,
    Checked<Field<&UnitSprite::currentStep, 172>, Range<0, kKeyframeCapacity>>,
    EncodeOnly<Field<&UnitSprite::targetTileX, 176>>, EncodeOnly<Field<&UnitSprite::targetTileY, 178>>,
    EncodeOnly<Field<&UnitSprite::footprintSize, 180>>, EncodeOnly<Field<&UnitSprite::soundCounter, 182>>,
    EncodeOnly<Field<&UnitSprite::idleLoop, 184>>, Reserved<185, 3>, EncodeOnly<Field<&UnitSprite::idleFrames, 188>>,
    EncodeOnly<Field<&UnitSprite::nextIdleFrameTime, 192>>, EncodeOnly<Field<&UnitSprite::singleFacing, 196>>,
    Reserved<197, 3>, Serial, Field<&UnitSprite::hiddenWithParent, 204>, Field<&UnitSprite::seen, 205>,
    Field<&UnitSprite::flashEffect, 206>, Field<&UnitSprite::flashEnd, 208>, Field<&UnitSprite::reservedWord, 212>,
    EncodeOnly<Field<&UnitSprite::playing, 214>>, Reserved<215, 1>>;

}  // namespace

void UnitSprite::WriteRecord(FILE* file) {
    uint8_t body[kUnitScenarioRecordSize] = {};
    StoreU32(body, code);
    StoreU32(body + 4, kScenarioCreatingPlayer);
    StoreI32(body + 8, pixelX);
    StoreI32(body + 12, pixelY);
    if (const Unit* unit = OwnerUnit()) EncodeUnitStats(unit->Stats(), body + 16);
    // The scenario writer notices failed writes on its file; the record has no answer.
    (void)WriteSpriteChunk(file, "ARMH", body, sizeof body);
}

void UnitSprite::EncodeSavedState(uint8_t (&body)[kSavedUnitSpriteSize]) const { SavedBody::Encode(*this, body); }

bool UnitSprite::Save(FILE* file) {
    uint8_t body[kSavedUnitSpriteSize];
    EncodeSavedState(body);
    if (!WriteSpriteChunk(file, "SDSA", body, sizeof body)) return false;
    if (!WriteLoopingChildren(file, *this)) return false;
    return owner == nullptr || owner->Save(file);
}

void UnitSprite::RestoreSavedState(const uint8_t (&body)[kSavedUnitSpriteSize]) {
    SavedBody::Decode(body, *this);
    // An idle act is a short flourish: the sprite comes back standing.
    if (action == kUnitActionIdleAct) {
        action = kUnitActionStand;
        frame = 0;
    }
    UpdateBounds();
    UpdateHitBox();
}

SavedUnitSprite DecodeSavedUnitSprite(const uint8_t (&body)[kSavedUnitSpriteSize]) {
    SavedUnitSprite saved;
    saved.code = FieldValue<Code>(body);
    saved.player = FieldValue<Player>(body);
    saved.pixelX = FieldValue<PixelX>(body);
    saved.pixelY = FieldValue<PixelY>(body);
    saved.stats = DecodeUnitStats(body + SavedStats::kOffset);
    saved.action = FieldValue<Action>(body);
    saved.serial = FieldValue<Serial>(body);
    return saved;
}

bool IsValidSavedUnitSprite(const uint8_t (&body)[kSavedUnitSpriteSize]) { return FieldsValid<SavedBody>(body); }
