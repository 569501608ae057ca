// Values a unit derives at construction from its code (ability mask, immunities, worth, special
// ability, a caster's mana), the timed bonus, invisibility and empowerment, the items a dying
// hero drops, the end of a conversion, the unit's share of the income and the talk video's end.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/MapSprite.h"
#include "map/SpawnEffect.h"
#include "map/TimedAnimationSprite.h"
#include "net/MapItemDropMessage.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Resources.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScriptedSequence.h"
#include "world/InterfaceHooks.h"
#include "world/OrderNode.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Derives a unit's special values from its type code and starts and ends its temporary states.
// RefreshAbilityMask fills the mask that HasAbility and InitSpecial read, so it has to run before
// them; InitSpecial also needs the stats, the owner and the converter mark. SetEmpowered charges
// for and starts the empowered state, during which HasAbility answers 1 for every class, and
// EndEmpowerment takes the state back together with its child sprite. The timed states store an
// end time and do not stop by themselves.
constexpr int16_t kConverterWorth = 500;
// Either bit alone is enough for HasAbility to answer 1 whatever the class.
constexpr uint32_t kEmpowerAll = 0x4000 | 0x800000;

// A zero or null entry means that InitSpecial leaves the member as it is, so a row may give a
// special ability, mana or the flag without the others.
struct CasterRow {
    const char* codes[2];
    int32_t specialAbility;
    int16_t maxMana;           // 0: the row gives no mana
    int16_t mana;
    int16_t computerMana;      // added for a computer player's unit
    const char* research;      // each level adds 15 to both, null none
    uint8_t specialFlag;
};

constexpr int16_t kManaPerResearchLevel = 15;
constexpr int16_t kEmpowerCost = 20;
// Two minutes, in the milliseconds of the game clock.
constexpr int32_t kEmpowerMs = 120000;
constexpr uint32_t kEmpowerEffect = MakeFourCharCode("EZ38");
// The item panels a dying hero's drop closes: the exchange panel and the one beside it.
constexpr uint8_t kItemPanelKinds[] = {4, 5};
constexpr uint32_t kProducerCode = MakeFourCharCode("AEAX");
constexpr int kProducedResource = 2;

// The size is spelled out: a row too many does not compile, and a row too few leaves a zero-filled
// one whose null codes match nothing.
constexpr std::array<CasterRow, 13> kCasterRows = {{
    {{"ASCA", "ADNX"}, 0x7080006, 0, 0, 0, nullptr, 0},
    {{"AAHA", "AKGX"}, 0, 40, 20, 10, nullptr, 1},
    {{"AHGB", "AHGW"}, 0xc80005, 50, 25, 10, "PLIX", 1},
    {{"ASWM", nullptr}, 0, 40, 10, 10, nullptr, 1},
    {{"AHGR", nullptr}, 0xc80005, 40, 20, 10, "PLIX", 1},
    {{"AONX", nullptr}, 0, 50, 25, 10, "PLIX", 1},
    {{"AUBX", nullptr}, 0, 0, 0, 0, nullptr, 1},
    {{"AEGX", nullptr}, 0, 35, 20, 10, nullptr, 1},
    {{"ABIX", nullptr}, 0xc80005, 0, 0, 0, nullptr, 0},
    {{"AWJX", nullptr}, 0, 25, 10, 10, nullptr, 1},
    {{"ADMX", nullptr}, 0x820005, 0, 0, 0, nullptr, 0},
    {{"AENX", "AWNX"}, 0xc80005, 50, 25, 10, nullptr, 1},
    {{"AKNX", nullptr}, 0x960005, 60, 30, 10, "PSOX", 1},
}};

// The result points into the constant table, so it stays valid and is not to be freed; null means
// the type has no row.
const CasterRow* CasterRowOf(uint32_t code) {
    for (const CasterRow& row : kCasterRows) {
        for (const char* text : row.codes) {
            if (text != nullptr && MakeFourCharCode(text) == code) return &row;
        }
    }
    return nullptr;
}

}  // namespace

// Clears disease and poison along with the mask, so a call on a diseased or poisoned unit also
// removes those conditions.
void Unit::RefreshAbilityMask() {
    const uint32_t code = GetCode();
    mAbilityMask = code != 0 ? ::GetAbilityMask(code) : 0;
    mConditions.diseaseTicks = 0;
    mConditions.diseasePenalty = 0;
    mConditions.diseased = 0;
    mConditions.diseaseImmune = 0;
    mConditions.poisoned = 0;
    mConditions.poisonImmune = 0;
    // Only an odd answer grants immunity: 1 counts, while the 2, 4 and 8 that classes 5 and 6 can
    // also give do not. HasAbility reads the new mask, so this has to follow its assignment.
    if ((HasAbility(5) & 1) != 0) mConditions.poisonImmune = 1;
    if ((HasAbility(6) & 1) != 0) mConditions.diseaseImmune = 1;
}

// The answer is a code, not a plain yes, and 0 means none. The order of the tests sets the
// precedence: with 0x100 and 0x8 both set, class 1 gives 16.
int32_t Unit::HasAbility(int32_t effectClass) const {
    const uint32_t m = mAbilityMask;
    // Standing before the switch, this gives 1 even for a class that would otherwise fall to the
    // default 0.
    if (mSpecial.empowered != 0 || (m & kEmpowerAll) != 0) return 1;
    switch (effectClass) {
    case 1:
        if (m & 0x100) return 16;
        if (m & 0x8) return 1;
        if (m & 0x10) return 2;
        if (m & 0x20) return 1;
        return (m & 0x4) ? 1 : 0;
    case 2:
        if (m & 0x100) return 16;
        if (m & 0x8) return 1;
        if (m & 0x10) return 2;
        return (m & 0x4) ? 1 : 0;
    // Classes 3 and 4 pass over 0x8 and 0x10, and each falls back on a single bit: 0x20 for 32,
    // 0x80 for 34.
    case 3:
        if (m & 0x100) return 16;
        if (m & 0x4) return 1;
        return (m & 0x20) ? 32 : 0;
    case 4:
        if (m & 0x100) return 16;
        if (m & 0x4) return 1;
        return (m & 0x80) ? 34 : 0;
    // Here 0x2 outranks 0x8 and 0x10, so a mask of 0xA gives 2, not 8.
    case 5:
    case 6:
        if (m & (0x100 | 0x4)) return 1;
        if (m & 0x2) return 2;
        if (m & 0x8) return 8;
        return (m & 0x10) ? 4 : 0;
    default:
        return 0;
    }
}

void Unit::InitSpecial() {
    const uint32_t code = GetCode();
    constexpr uint32_t kEmpowerCode = MakeFourCharCode("AMIX");
    // The mask bit does not count for a hero, but the one code qualifies by itself.
    mSpecial.canEmpower = (((mAbilityMask & 0x2) != 0 && !IsHero()) || code == kEmpowerCode) ? 1 : 0;
    // Other units are weighed by their stats: combat 10, a second value of 5 and 60 hit points
    // give 40 + 10 + 60 = 110, or 610 for a converter.
    if (IsHero()) {
        mWorth = kHeroWorth;
    } else {
        // The stats' second value after combat is the unit's speed.
        mWorth = static_cast<int16_t>(4 * mStats.combat + 2 * mStats.armor + mStats.maxHitPoints +
                                      (mConverter != 0 ? kConverterWorth : 0));
    }
    // A hero leaves before the caster table, so no mana is set for it here.
    if (IsHero()) {
        mSpecialFlag = 1;
        return;
    }
    const bool computer = IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0;
    if (const CasterRow* row = CasterRowOf(code)) {
        if (row->specialAbility != 0) mSpecial.specialAbility = row->specialAbility;
        if (row->maxMana != 0) {
            // Without a research code or a valid owner k is 0 and the row's plain values stand.
            const int16_t k = row->research != nullptr && IsValidSide(mOwner)
                                  ? static_cast<int16_t>(Side::GetResearchLevel(mOwner, MakeFourCharCode(row->research)))
                                  : int16_t{0};
            // For "AHGB" with "PLIX" at level 2 the maximum is 50 + 30 = 80 and the mana 25 + 30 =
            // 55, or 65 for a computer player.
            mMaxMana = static_cast<int16_t>(row->maxMana + kManaPerResearchLevel * k);
            mMana = static_cast<int16_t>(row->mana + kManaPerResearchLevel * k + (computer ? row->computerMana : 0));
        }
        // The flag is only raised; a row with 0 leaves an earlier value standing.
        if (row->specialFlag != 0) mSpecialFlag = 1;
    }
    if (computer && code == kEmpowerCode && Side::GetResearchLevel(mOwner, MakeFourCharCode("PTHA")) > 0) {
        mCarriedCount = static_cast<int16_t>(RollDice(1, 2, -1));
        if (mCarriedCount == 1) mSpecialFlag = 1;
    }
}

void Unit::EndEmpowerment() {
    mSpecial.empowered = 0;
    if (mSpecial.empowerSprite != nullptr) {
        // The child has to leave its parent before it is deleted, or the parent would keep a
        // pointer to freed memory.
        if (mSprite != nullptr) (void)mSprite->DetachChild(mSpecial.empowerSprite);
        delete mSpecial.empowerSprite;
        mSpecial.empowerSprite = nullptr;
    }
}

// Switching on a unit that is already empowered neither charges again nor moves the end time.
void Unit::SetEmpowered(bool on) {
    if (mSpecial.canEmpower == 0) return;
    if (!on) {
        if (mSpecial.empowered != 0) EndEmpowerment();
        return;
    }
    if (mSpecial.empowered != 0 || !IsValidSide(mOwner)) return;
    if (gSides[mOwner].resources[0] < kEmpowerCost) return;
    // Both kinds of player must have the 20 in stock, but a computer player is not charged.
    if (gComputerPlayer[mOwner] == 0) SpendFirstResource(mOwner, kEmpowerCost);
    mSpecial.empowered = 1;
    mSpecial.empowerEnd = gGameTimeMs + kEmpowerMs;
    // The state is already set here, so a unit without a sprite, or whose effect cannot be
    // spawned, is empowered all the same.
    if (mSprite == nullptr) return;
    TimedAnimationSprite* effect = SpawnEffectAtObject(this, kEmpowerEffect, false, false, 0, false, nullptr, false, false);
    if (effect == nullptr) return;
    mSprite->AttachChild(effect);
    // Kept so that EndEmpowerment can detach and delete the effect.
    mSpecial.empowerSprite = effect;
}

// Replaces a running bonus and its end instead of adding to it. Defence comes before speed in the
// parameters, and swapped arguments would still compile.
void Unit::StartTimedBonus(int32_t end, int8_t defenceBonus, int8_t speedBonus, int8_t resistanceBonus) {
    mBonus.active = 1;
    mBonus.defenceBonus = defenceBonus;
    mBonus.speedBonus = speedBonus;
    mBonus.resistanceBonus = resistanceBonus;
    mBonus.end = end;
    if (mSprite != nullptr) mSprite->Invalidate();
}

void Unit::SetInvisible(bool invisible, int32_t end) {
    mSpecial.invisible = invisible ? 1 : 0;
    mSpecial.invisibleEnd = end;
    if (mSprite != nullptr) mSprite->Invalidate();
}

// The sprite supplies the tile for the drop, so a unit without one drops nothing.
void Unit::DropCarriedItems() {
    if (!IsObjectLocallyControlled(this) || mSprite == nullptr) return;
    if (mOwner == gLocalPlayer) {
        if (gMap != nullptr && gMap->Popup() != nullptr) {
            // Read once before the loop, so the popup is not touched again after it has been
            // closed.
            const uint8_t kind = gMap->Popup()->PanelKind();
            for (uint8_t itemKind : kItemPanelKinds) {
                if (kind == itemKind) {
                    gMap->ClosePopup();
                    break;
                }
            }
        }
        gInterfaceHooks->RefreshPanel(1);
    }
    SendMapItemDrop(mOwner, mSprite->tileX, mSprite->tileY);
}

void Unit::StopConversion() {
    mConversion.converting = 0;
    OrderNode* head = mOrders.Head();
    // Only the head of the list is looked at; a convert order further back stays queued.
    if (head != nullptr && (head->kind == kOrderConvert || head->kind == kOrderApproachAndConvert)) mOrders.Remove(head);
}

// Adds to the caller's array instead of setting it, so the shares of several units can build up
// there.
void Unit::ProduceResources(int16_t* rates, int16_t*, bool, int16_t, const uint8_t*) {
    if (GetCode() == kProducerCode) rates[kProducedResource] = static_cast<int16_t>(rates[kProducedResource] + 1);
}

void Unit::EndUnitTalkVideo() {
    // The clip and its playing flag belong to the control panel's talk video, which the in-game
    // interface keeps; the world's share is the screen area the clip held.
    if (gGraphics != nullptr) gGraphics->ClearExcludedRect();
    gInterfaceHooks->InvalidatePanel();
}
