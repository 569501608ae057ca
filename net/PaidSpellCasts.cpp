/*
 * Charges a side resource 2 for a spell and then launches the spell. Both casts ask PayingSide
 * whether this machine may act for the object and whether its side can pay, then Pay broadcasts
 * the spend, and the effect goes out last. A refusal comes before any message is sent. The hero
 * cast describes its effect in a record for the host, while the paid spell calls Spell directly.
 */
#include "net/PaidSpellCasts.h"

#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/ResourceChangeMessage.h"
#include "net/SpellEffectMessage.h"
#include "rules/ResourceAmounts.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/Spell.h"
#include "world/Unit.h"

namespace {

constexpr int kSpellResource = 2;
constexpr uint8_t kHeroSpellKey = 255;
constexpr uint8_t kHeroSpellSound = 9;
constexpr uint8_t kHeroSpellRadius = 15;
constexpr int16_t kHeroSpellValues[3] = {50, 4, 15};
constexpr int kHeroSpellRequiredFlag = 27;
constexpr int16_t kPaidSpellLevel = 1;

// The object's side when this machine runs it and the side can pay price; -1 otherwise.
int16_t PayingSide(const GameObject* object, int16_t price) {
    if (object == nullptr || !IsObjectLocallyControlled(object)) return -1;
    const int16_t side = object->GetOwner();
    // The side is validated before it indexes gSides. Holding exactly the price is enough: 200
    // held against a price of 200 passes.
    if (!IsValidSide(side) || gSides[side].resources[kSpellResource] < price) return -1;
    return side;
}

void Pay(int16_t side, int16_t price) {
    // The other amounts stay zero, so the spend message takes resource 2 alone.
    ResourceAmounts amounts = {};
    amounts.amounts[kSpellResource] = price;
    SendResourceSpend(side, amounts);
}

}  // namespace

bool SendHeroSpellCast(GameObject* object) {
    const int16_t side = PayingSide(object, kHeroSpellCastPrice);
    if (side < 0) return false;
    Pay(side, kHeroSpellCastPrice);

    SpellCastRecord record{};
    record.casterId = static_cast<int16_t>(object->GetId());
    record.casterPlayer = static_cast<uint8_t>(side);
    record.hostFirst = 1;
    record.targetCount = 0;
    record.key = kHeroSpellKey;
    record.sound = kHeroSpellSound;
    record.radius = kHeroSpellRadius;
    record.sideFilter = kSpellSideEnemy;
    record.objectFilter = kSpellObjectsUnits;
    record.includeCaster = 0;
    record.hitPointFilter = kSpellHitPointsLiving;
    record.action = kSpellActionMissiles;
    record.spriteMode = -1;
    for (int i = 0; i < 3; ++i) record.actionValues[i] = kHeroSpellValues[i];
    // The constant is a bit index, not a mask: 27 becomes 0x08000000.
    record.requiredFlags = uint32_t{1} << kHeroSpellRequiredFlag;
    record.excludedFlags = 0;
    SendToHost(record);
    return true;
}

bool CastPaidSpell(GameObject* object) {
    // A healing building casts as well as a unit: the healing reads only the caster's place and owner.
    if (ObjectCast<Unit>(object) == nullptr && ObjectCast<Building>(object) == nullptr) return false;
    const int16_t owner = object->GetOwner();
    // The price must be known before PayingSide runs, so the owner is range-checked here before it
    // indexes gComputerPlayer.
    const int16_t price = IsValidSide(owner) && gComputerPlayer[owner] != 0 ? kPaidSpellComputerPrice : kPaidSpellPrice;
    const int16_t side = PayingSide(object, price);
    if (side < 0) return false;
    Pay(side, price);
    (void)Spell::CastMajorHealingBy(object, kPaidSpellLevel);
    // True means the price was paid; the cast's own result is discarded.
    return true;
}
