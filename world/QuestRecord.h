#pragma once
// One quest as quest files, sites and quest slots store it: 2054 bytes, little-endian. The site
// and the slot keep the stored bytes; code decodes them into this record to read the fields and
// encodes it back when it changes them.

#include <cstddef>
#include <cstdint>

inline constexpr int kQuestRecordSize = 2054;
inline constexpr int kQuestTitleSize = 80;
inline constexpr int kQuestTextCount = 7;
inline constexpr int kQuestTextSize = 256;
inline constexpr int kQuestGoalCodeSize = 16;
inline constexpr int kQuestRaceCount = 9;
inline constexpr int kQuestItemPropertyCount = 3;
inline constexpr int kQuestUnitCodeSize = 6;

// Panel modes, which are also the indexes of the texts shown in them.
inline constexpr int16_t kQuestModeOffer = 0;
inline constexpr int16_t kQuestModeInProgress = 1;
inline constexpr int16_t kQuestModeGoalMet = 2;
inline constexpr int16_t kQuestModeCompletesAtOnce = 3;
inline constexpr int16_t kQuestModeReminder = 5;

// Goal types.
inline constexpr int16_t kQuestGoalResource = 0;
inline constexpr int16_t kQuestGoalKillUnits = 1;
inline constexpr int16_t kQuestGoalDestroyBuildings = 2;
inline constexpr int16_t kQuestGoalCaptureBuildings = 3;
inline constexpr int16_t kQuestGoalAnswer = 4;
inline constexpr int16_t kQuestGoalKillHeroes = 5;
inline constexpr int16_t kQuestGoalKillUnitsOfCode = 6;
inline constexpr int16_t kQuestGoalDestroyBuildingsOfCode = 7;
inline constexpr int16_t kQuestGoalBuildCode = 8;
inline constexpr int16_t kQuestGoalOwnCode = 9;

// Item selectors index tables of these sizes.
inline constexpr int16_t kQuestItemClassCount = 11;
inline constexpr int16_t kQuestItemPropertySelectorCount = 13;

#pragma pack(push, 1)
struct QuestRecord {
    char title[kQuestTitleSize];
    char giverName[kQuestTitleSize];
    int16_t timeLimit;                          // seconds
    int16_t restTime;                           // seconds
    char picture[5];
    uint8_t namingSet;
    char texts[kQuestTextCount][kQuestTextSize];
    int16_t goalType;
    int16_t goalAmount;
    char goalCode[kQuestGoalCodeSize];
    uint8_t giveResources;
    uint8_t giveNamedUnit;
    uint8_t giveUnits;
    uint8_t giveResearch;
    uint8_t giveItem;
    uint8_t reserved;
    int16_t resourceGift[4];                    // resources 0, 1, 2, 3
    char namedUnitCode[kQuestUnitCodeSize];
    int16_t namedUnitExperience;
    int16_t unitCount;
    char unitCode[kQuestUnitCodeSize];
    int16_t unitExperience;
    uint8_t unitsNamed;
    uint8_t unitNamingSet;
    char researchCode[kQuestUnitCodeSize];
    int16_t itemClass;
    int16_t itemProperties[kQuestItemPropertyCount];
    int16_t itemValues[kQuestItemPropertyCount];
    int16_t raceChance[kQuestRaceCount];

    // The stored image, little-endian whatever the host.
    void Encode(uint8_t out[kQuestRecordSize]) const;
    static QuestRecord Decode(const uint8_t in[kQuestRecordSize]);
    // The first four bytes of a code field as a four-character code.
    static uint32_t CodeOf(const char* field);
};
#pragma pack(pop)

static_assert(sizeof(QuestRecord) == kQuestRecordSize);
static_assert(offsetof(QuestRecord, timeLimit) == 160);
static_assert(offsetof(QuestRecord, picture) == 164);
static_assert(offsetof(QuestRecord, namingSet) == 169);
static_assert(offsetof(QuestRecord, texts) == 170);
static_assert(offsetof(QuestRecord, goalType) == 1962);
static_assert(offsetof(QuestRecord, goalCode) == 1966);
static_assert(offsetof(QuestRecord, giveResources) == 1982);
static_assert(offsetof(QuestRecord, resourceGift) == 1988);
static_assert(offsetof(QuestRecord, namedUnitCode) == 1996);
static_assert(offsetof(QuestRecord, namedUnitExperience) == 2002);
static_assert(offsetof(QuestRecord, unitCount) == 2004);
static_assert(offsetof(QuestRecord, unitCode) == 2006);
static_assert(offsetof(QuestRecord, unitExperience) == 2012);
static_assert(offsetof(QuestRecord, unitsNamed) == 2014);
static_assert(offsetof(QuestRecord, researchCode) == 2016);
static_assert(offsetof(QuestRecord, itemClass) == 2022);
static_assert(offsetof(QuestRecord, itemProperties) == 2024);
static_assert(offsetof(QuestRecord, itemValues) == 2030);
static_assert(offsetof(QuestRecord, raceChance) == 2036);

// The raceChance entry of race r (0-8): races form a 3 x 3 grid.
inline int QuestRaceEntry(int race) { return (race % 3) * 3 + race / 3; }
