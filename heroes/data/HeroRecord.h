#pragma once
// The persistent hero: one 5188-byte record, the whole content of a ".hro" entry and of the hero
// snapshots of campaign progress. Copied whole, by value; the fields without a named use are
// carried unchanged.

#include "heroes/data/ItemRecord.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kHeroRecordSize = 5188;
inline constexpr int kHeroNameSize = 20;          // at most 19 characters and the terminator
inline constexpr int kHeroSpellFlagCount = 80;    // 8 schools of 10 spells: byte 10 * school + spell
inline constexpr int kHeroAttributeCount = 4;
inline constexpr int kHeroRecordSkillCount = 10;
inline constexpr int kHeroSchoolCount = 8;
inline constexpr int kHeroTripleSize = 3;         // the rules read the first value of each triple
inline constexpr int kHeroItemSlotCount = 11;
inline constexpr int kHeroRetinueNameSize = 22;
inline constexpr int kRetinueEntryCount = 8;
inline constexpr int kRetinueEntrySize = 132;
inline constexpr int kFallenUnitEntryCount = 11;
inline constexpr int kFallenUnitEntrySize = 172;
inline constexpr int kHeroUnitStateSize = 116;    // a unit's statistics image, decoded by the rules
inline constexpr int kFallenUnitTextSize = 20;
inline constexpr int kHeroAbilitySlotCount = 8;
inline constexpr int kHeroPasswordSize = 16;
inline constexpr int kHeroCampaignNameSize = 50;
inline constexpr int kHeroQuickSpellCount = 8;
inline constexpr int kHeroReservedTailSize = 24;

#pragma pack(push, 1)
struct RetinueEntry {
    uint8_t used;
    uint8_t fell;                 // killed in the running game
    int16_t battles;
    int32_t killerType;           // -1 when not killed by a unit
    int16_t killerPlayer;         // -1 none
    uint8_t padding10[2];
    int32_t unitCode;             // four-character code of the unit type
    uint8_t unitState[kHeroUnitStateSize];
};

struct FallenUnitEntry {
    uint8_t used;
    uint8_t padding1;
    int16_t battles;
    int32_t killerType;
    char scenario[kFallenUnitTextSize];
    char opponent[kFallenUnitTextSize];
    int32_t unitCode;
    uint8_t unitState[kHeroUnitStateSize];
    int16_t age;                  // games played since it fell
    uint8_t padding170[2];
};

struct HeroRecord {
    int32_t recordMark;           // 1 in every record the game makes
    uint8_t reserved4;
    uint8_t padding5;
    int16_t reserved6;
    // Zero-terminated within the field; also the hero's archive entry name (with ".hro") and the
    // folder of a custom hero's own voice files.
    char name[kHeroNameSize];
    int32_t gamesPlayed;
    int32_t gamesWon;
    int16_t race;                 // 0-7, -1 not chosen
    int16_t raceGroup;            // 0-2, -1 not chosen
    int16_t reserved40;
    int16_t profession;           // 0-15, -1 not chosen
    int16_t heroClass;            // 0-3, -1 not chosen
    int16_t level;                // 1-50
    int16_t experience;
    int16_t attributes[kHeroAttributeCount][kHeroTripleSize];
    int16_t skills[kHeroRecordSkillCount][kHeroTripleSize];
    int16_t schoolSkills[kHeroSchoolCount][kHeroTripleSize];
    int16_t spellPower[kHeroTripleSize];
    ItemRecord items[kHeroItemSlotCount];
    int16_t reserved1992;
    char retinueName[kHeroRetinueNameSize];
    RetinueEntry retinue[kRetinueEntryCount];
    FallenUnitEntry fallen[kFallenUnitEntryCount];
    int16_t portrait;             // n of the stock portraits "HeroPic%d.bmp"
    uint8_t abilityHeld[kHeroAbilitySlotCount];
    int16_t abilityRows[kHeroAbilitySlotCount];   // row of the hero ability table, -1 empty
    int16_t unspentPoints;
    char password[kHeroPasswordSize];
    // One byte per spell id, nonzero when the hero knows the spell.
    uint8_t spellFlags[kHeroSpellFlagCount];
    char campaignName[kHeroCampaignNameSize];
    uint8_t campaignHero;
    uint8_t padding5139;
    int16_t quickSpells[kHeroQuickSpellCount];   // -1 empty
    int32_t heroRule;             // 0-3
    int32_t ruleSet;              // 0: the hero predates hero rules
    uint8_t reserved5164[kHeroReservedTailSize];

    // The stored image, little-endian whatever the host.
    void Encode(uint8_t out[kHeroRecordSize]) const;
    static HeroRecord Decode(const uint8_t in[kHeroRecordSize]);
};
#pragma pack(pop)

static_assert(sizeof(RetinueEntry) == kRetinueEntrySize);
static_assert(offsetof(RetinueEntry, unitCode) == 12);
static_assert(offsetof(RetinueEntry, unitState) == 16);
static_assert(sizeof(FallenUnitEntry) == kFallenUnitEntrySize);
static_assert(offsetof(FallenUnitEntry, scenario) == 8);
static_assert(offsetof(FallenUnitEntry, opponent) == 28);
static_assert(offsetof(FallenUnitEntry, unitCode) == 48);
static_assert(offsetof(FallenUnitEntry, unitState) == 52);
static_assert(offsetof(FallenUnitEntry, age) == 168);

static_assert(sizeof(HeroRecord) == kHeroRecordSize);
static_assert(offsetof(HeroRecord, name) == 8);
static_assert(offsetof(HeroRecord, gamesPlayed) == 28);
static_assert(offsetof(HeroRecord, race) == 36);
static_assert(offsetof(HeroRecord, profession) == 42);
static_assert(offsetof(HeroRecord, level) == 46);
static_assert(offsetof(HeroRecord, attributes) == 50);
static_assert(offsetof(HeroRecord, skills) == 74);
static_assert(offsetof(HeroRecord, schoolSkills) == 134);
static_assert(offsetof(HeroRecord, spellPower) == 182);
static_assert(offsetof(HeroRecord, items) == 188);
static_assert(offsetof(HeroRecord, reserved1992) == 1992);
static_assert(offsetof(HeroRecord, retinueName) == 1994);
static_assert(offsetof(HeroRecord, retinue) == 2016);
static_assert(offsetof(HeroRecord, fallen) == 3072);
static_assert(offsetof(HeroRecord, portrait) == 4964);
static_assert(offsetof(HeroRecord, abilityHeld) == 4966);
static_assert(offsetof(HeroRecord, abilityRows) == 4974);
static_assert(offsetof(HeroRecord, unspentPoints) == 4990);
static_assert(offsetof(HeroRecord, password) == 4992);
static_assert(offsetof(HeroRecord, spellFlags) == 5008);
static_assert(offsetof(HeroRecord, campaignName) == 5088);
static_assert(offsetof(HeroRecord, campaignHero) == 5138);
static_assert(offsetof(HeroRecord, quickSpells) == 5140);
static_assert(offsetof(HeroRecord, heroRule) == 5156);
static_assert(offsetof(HeroRecord, ruleSet) == 5160);
static_assert(offsetof(HeroRecord, reserved5164) == 5164);

// The local player's hero, for the whole run.
extern HeroRecord gCurrentHero;
