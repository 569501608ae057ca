#pragma once
// A sprite-action slot as the unit's and the building's saved records hold it: 30 bytes, the
// fields at their natural-alignment offsets.

#include "engine/core/RecordLayout.h"
#include "world/UnitRecord.h"

using SavedSpriteActionLayout =
    RecordLayout<SpriteAction, 30, Field<&SpriteAction::kind, 0>, Reserved<1, 1>, Field<&SpriteAction::damage, 2>,
                 Field<&SpriteAction::attackStyle, 4>, Field<&SpriteAction::missileParameter, 6>,
                 Field<&SpriteAction::extraValue, 8>, Field<&SpriteAction::targetId, 10>,
                 Field<&SpriteAction::targetOwner, 12>, Field<&SpriteAction::x, 14>, Field<&SpriteAction::y, 16>,
                 Field<&SpriteAction::speed, 18>, Field<&SpriteAction::attackValue, 20>,
                 Field<&SpriteAction::facing, 22>, Field<&SpriteAction::specialType, 23>,
                 Field<&SpriteAction::specialValue, 24>, Reserved<25, 1>, Field<&SpriteAction::pointX, 26>,
                 Field<&SpriteAction::pointY, 28>>;

// The check of a saved slot: a kind the world plays, or empty.
struct KnownSpriteAction {
    static bool Accepts(const SpriteAction& action) { return IsKnownSpriteActionKind(action.kind); }
};
