/*
 * Checks a received cast order and hands it to the caster's own queue through OrderCastSpell. The
 * record is tested as a whole before the caster is looked up by id and player, so a refused order
 * leaves the unit untouched.
 */
#include "net/CastOrderMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <cstring>

namespace {

// The largest map; a grid, when there is one, bounds the cell more tightly.
constexpr int32_t kLargestMapSide = 256;

bool CellOnMap(int16_t x, int16_t y) {
    // Without a grid a cell of 200, 200 passes against 256; with a grid 128 wide it is refused.
    const int32_t width = gPathGrid != nullptr ? gPathGrid->Width() : kLargestMapSide;
    const int32_t height = gPathGrid != nullptr ? gPathGrid->Height() : kLargestMapSide;
    return x >= 0 && y >= 0 && x < width && y < height;
}

}  // namespace

bool CastOrderRecord::IsWellFormed() const {
    // The spell's range is settled first because the Spell helpers below are asked about that
    // spell.
    if (spell < 0 || spell >= kSpellIdCount) return false;
    if (level < kCastLevelFailed || level > kCastLevelHighest) return false;
    if (!IsValidSide(player) || casterId < 0) return false;
    // For spells not aimed at a cell, x and y may hold anything.
    if (Spell::AimsAtCell(spell) && !CellOnMap(target.x, target.y)) return false;
    return Spell::HasChoiceInRange(spell, target);
}

void ApplyCastOrder(GameMessage* message) {
    const CastOrderRecord record = CastOrderRecord::Decode(message->payload);
    if (gObjects == nullptr || !record.IsWellFormed()) {
        CountDroppedMessage();
        return;
    }
    Unit* caster = gObjects->FindUnit(record.casterId, record.player);
    if (caster == nullptr) {
        CountDroppedMessage();
        return;
    }
    uint8_t target[sizeof(CastTarget)];
    // Copies the struct as it lies in memory, not the 18-byte wire form, whose two skipped bytes
    // Decode has already left out.
    std::memcpy(target, &record.target, sizeof target);
    (void)caster->OrderCastSpell(record.spell, record.level, target);
}
