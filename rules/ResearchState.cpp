#include "rules/ResearchState.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"

#include <array>
#include <cstring>

namespace {

enum class SpellPool { kBasic, kAdvanced };

// School k (1-8) holds spells 10k-7 to 10k+2: its first seven are basic, its last three advanced.
constexpr std::array<uint8_t, kSpellPoolSize> BuildSpellPool(SpellPool pool) {
    std::array<uint8_t, kSpellPoolSize> flags{};
    for (int spell = 0; spell < kGrantedSpellSlots; ++spell) {
        const int school = (spell + 7) / 10;
        const int position = school == 0 ? 0 : spell - (10 * school - 7);
        const bool advanced = position >= 7;
        flags[static_cast<size_t>(spell)] = (advanced == (pool == SpellPool::kAdvanced)) ? 1 : 0;
    }
    return flags;
}

constexpr std::array<uint8_t, kSpellPoolSize> kBasicPool = BuildSpellPool(SpellPool::kBasic);
constexpr std::array<uint8_t, kSpellPoolSize> kAdvancedPool = BuildSpellPool(SpellPool::kAdvanced);
static_assert(kBasicPool[9] == 1 && kBasicPool[10] == 0 && kBasicPool[13] == 1 && kBasicPool[83] == 0);
static_assert(kAdvancedPool[12] == 1 && kAdvancedPool[13] == 0 && kAdvancedPool[82] == 1 && kAdvancedPool[83] == 0);

}  // namespace

int16_t gResearchCounts[kSideCount] = {};
GAME_STATE(gResearchCounts);
uint32_t gResearchDone[kSideCount][kResearchDoneSlots] = {};
GAME_STATE(gResearchDone);
UnitUpgrade gUnitUpgrades[kSideCount][kUnitUpgradeSlots] = {};
GAME_STATE(gUnitUpgrades);
int16_t gSightBonus[kSideCount] = {};
GAME_STATE(gSightBonus);
int16_t gGrantedSpells[kSideCount][kGrantedSpellSlots] = {};
GAME_STATE(gGrantedSpells);
uint8_t gResearchFlags[kResearchFlagCount][kSideCount] = {};
GAME_STATE(gResearchFlags);

const std::array<uint8_t, kSpellPoolSize> gSpellResearchPool = kBasicPool;
const std::array<uint8_t, kSpellPoolSize> gAdvancedSpellResearchPool = kAdvancedPool;

uint8_t* UnitUpgradeByte(UnitUpgrade& upgrade, int16_t kind) {
    switch (kind) {
    case kUpgradeCombat: return &upgrade.combat;
    case kUpgradeSpare: return &upgrade.spare;
    case kUpgradeArmor: return &upgrade.armor;
    case kUpgradeDamage: return &upgrade.damage;
    case kUpgradeRange: return &upgrade.range;
    default: return nullptr;
    }
}

void ClearResearchCounts() {
    for (int16_t& count : gResearchCounts) count = 0;
}

void ClearResearchGains() {
    std::memset(gUnitUpgrades, 0, sizeof gUnitUpgrades);
    std::memset(gSightBonus, 0, sizeof gSightBonus);
    std::memset(gGrantedSpells, 0, sizeof gGrantedSpells);
    std::memset(gResearchFlags, 0, sizeof gResearchFlags);
}

void EncodeResearchBlock(uint8_t* bytes) {
    uint8_t* p = bytes;
    for (int16_t count : gResearchCounts) {
        StoreI16(p, count);
        p += 2;
    }
    for (const auto& list : gResearchDone) {
        for (uint32_t code : list) {
            StoreU32(p, code);
            p += 4;
        }
    }
    for (const auto& side : gUnitUpgrades) {
        for (const UnitUpgrade& upgrade : side) {
            *p++ = upgrade.combat;
            *p++ = upgrade.armor;
            *p++ = upgrade.spare;
            *p++ = upgrade.damage;
            *p++ = upgrade.range;
        }
    }
    for (int16_t bonus : gSightBonus) {
        StoreI16(p, bonus);
        p += 2;
    }
    for (const auto& side : gGrantedSpells) {
        for (int16_t value : side) {
            StoreI16(p, value);
            p += 2;
        }
    }
}

void DecodeResearchBlock(const uint8_t* bytes) {
    const uint8_t* p = bytes;
    for (int16_t& count : gResearchCounts) {
        count = LoadI16(p);
        p += 2;
    }
    for (auto& list : gResearchDone) {
        for (uint32_t& code : list) {
            code = LoadU32(p);
            p += 4;
        }
    }
    for (auto& side : gUnitUpgrades) {
        for (UnitUpgrade& upgrade : side) {
            upgrade.combat = *p++;
            upgrade.armor = *p++;
            upgrade.spare = *p++;
            upgrade.damage = *p++;
            upgrade.range = *p++;
        }
    }
    for (int16_t& bonus : gSightBonus) {
        bonus = LoadI16(p);
        p += 2;
    }
    for (auto& side : gGrantedSpells) {
        for (int16_t& value : side) {
            value = LoadI16(p);
            p += 2;
        }
    }
}

void EncodeResearchFlags(uint8_t* bytes) { std::memcpy(bytes, gResearchFlags, kResearchFlagsSize); }

void DecodeResearchFlags(const uint8_t* bytes) { std::memcpy(gResearchFlags, bytes, kResearchFlagsSize); }
