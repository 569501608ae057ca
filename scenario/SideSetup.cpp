/*
 * Turns a hero record into a playing side at the start of a game, and places units by sending
 * messages rather than by making objects here. SetupSidesAtStart finds a cell, copies the hero
 * into the side's player record and skill slots, derives the unit's statistics, then sends the
 * record and the creation. That order matters, because BuildHeroUnitStats reads the regeneration
 * from the record and the skills from the slots. PlaceStartingArmy sends one creation for each
 * code of DrawStartingArmy that finds a cell. QueueProductionAtBuilding stands apart and works
 * directly on a building.
 */
#include "scenario/SideSetup.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "heroes/data/ComputerHero.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "heroes/data/Retinue.h"
#include "map/Map.h"
#include "net/NetSession.h"
#include "net/PlayerNames.h"
#include "net/PlayerState.h"
#include "net/SideSetupMessage.h"
#include "net/UnitCreationMessage.h"
#include "platform/win/PlatformThread.h"
#include "rules/FreeCellNear.h"
#include "rules/GameDataTables.h"
#include "rules/RandomNames.h"
#include "rules/Side.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameSession.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"
#include "world/Building.h"
#include "world/HeroSkillTable.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cstring>

uint8_t (&gHealBonus)[kSideCount] = gSideSkillFlags[kSideSkillRowHealing];
int16_t gSpellMastery[kSideCount] = {};
GAME_STATE(gSpellMastery);

namespace {

// Start-of-game values of the set-up fields a hero does not overwrite.
constexpr int16_t kDefaultAttribute = 5;
constexpr int16_t kDefaultLeadership = 10;
constexpr int16_t kDefaultSpellcraft = 16;
constexpr int16_t kDefaultSkill = 10;
constexpr int32_t kDefaultRankValue = 5;
constexpr const char* kDefaultRankTitle = "Novice";
// A hero's common school starts at this level when it knows a school, or is a caster class.
constexpr int16_t kCommonSchoolStart = 6;
constexpr int16_t kCasterClassA = 2;
constexpr int16_t kCasterClassB = 3;

constexpr int16_t kHitPointsPerRegeneration = 20;
constexpr int16_t kHeroSight = 8;
constexpr int16_t kHeroFarSight = 15;
constexpr int16_t kHeroAttackBase = 5;
constexpr int16_t kRaisedDefence = 9;

// Hero skill ids that change the set-up.
constexpr int16_t kSkillDefence = 4;
constexpr int16_t kSkillAttack5 = 5;
constexpr int16_t kSkillFarSight = 13;
constexpr int16_t kSkillAttack5b = 19;
constexpr int16_t kSkillAttack15 = 32;
constexpr int16_t kSkillMastery = 37;
constexpr int16_t kSkillGrandmastery = 38;
constexpr int16_t kSkillRecovery = 44;
constexpr int16_t kSkillHealing = 45;
constexpr int16_t kSkillIncome = 50;
constexpr int16_t kSkillDefenceRow4 = 62;
constexpr int16_t kSkillDefenceRow3 = 68;
constexpr int16_t kSkillFirestarter = 69;

constexpr int kNamingSetStandard = 0;

struct SkillFlag {
    int16_t skill;
    int row;
};
constexpr SkillFlag kSkillFlags[] = {{kSkillRecovery, kSideSkillRowRecovery},
                                     {kSkillFirestarter, kSideSkillRowFirestarter},
                                     {kSkillHealing, kSideSkillRowHealing},
                                     {kSkillIncome, kSideSkillRowIncome}};

int16_t Clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// Copies a field that may lack its terminator (hero files are outside input).
template <size_t N>
void CopyText(char (&out)[N], const char* text, size_t textSize) {
    // At most N - 1 bytes are copied, so the fill below writes at least one zero and the result is
    // terminated even when the source is not; textSize keeps the read inside the source. "Novice"
    // copies 6 letters and zeroes the rest of the field.
    const size_t length = strnlen(text, std::min(textSize, N - 1));
    std::memcpy(out, text, length);
    std::memset(out + length, 0, N - length);
}

bool HasSkill(int16_t side, int16_t skill) { return Side::HeroHasSkill(side, skill, false); }

// The whole item is zeroed first and the empty mark set after it; the other way round the zeroing
// would wipe the mark.
void EmptyItemSlots(PlayerHeroState& record) {
    for (ItemRecord& item : record.items) {
        std::memset(&item, 0, sizeof item);
        item.presence = kItemEmptyRecord;
    }
}

// The hero race of a record, -1 when it names none the game has a hero unit for.
int HeroRace(const HeroRecord& hero) {
    return hero.race >= 0 && hero.race < kHeroUnitRaceCount ? hero.race : -1;
}

}  // namespace

void FillSetupFieldsFromHero(const HeroRecord& hero, PlayerHeroState& record) {
    record.thirdValue = 0;
    record.noHero = 0;
    record.maxMana = 0;
    record.mana = 0;
    record.rankValue = kDefaultRankValue;
    CopyText(record.rankTitle, kDefaultRankTitle, kPlayerRecordTextSize);

    record.attribute0 = hero.attributes[0][0];
    record.attribute1 = hero.attributes[1][0];
    record.attribute2 = hero.attributes[2][0];
    record.attribute3 = hero.attributes[3][0];
    record.leadership = hero.skills[6][0];
    record.spellcraft = hero.skills[4][0];
    record.attribute11 = hero.skills[9][0];
    record.conversion = hero.skills[7][0];
    record.regeneration = hero.skills[1][0];
    record.summoning = hero.skills[8][0];
    record.commandRadius = hero.skills[5][0];

    int16_t largest = INT16_MIN;
    for (int school = 0; school < kHeroSchoolCount; ++school) {
        record.schoolSkills[school + 1] = hero.schoolSkills[school][0];
        largest = std::max(largest, hero.schoolSkills[school][0]);
    }
    const bool casterClass = hero.heroClass == kCasterClassA || hero.heroClass == kCasterClassB;
    // A best school of 1 to 5 is lifted to 6 and one of 6 or more is kept: levels 0, 3, 2 give 6,
    // while 0, 8, 2 give 8. With all schools at 0, classes 2 and 3 get 6 and other classes stay at
    // 0.
    if ((largest >= 1 && largest < kCommonSchoolStart) || (largest == 0 && casterClass)) largest = kCommonSchoolStart;
    record.schoolSkills[0] = largest;

    record.experience = hero.experience;
    record.level = hero.level;
    record.profession = hero.profession;
    // Every machine takes the class (which sets the mana rules) from the set-up record.
    record.heroClass = hero.heroClass;
    EmptyItemSlots(record);
}

UnitStats BuildHeroUnitStats(const HeroRecord& hero, const PlayerHeroState& record, int16_t side,
                             const char* fallbackName) {
    UnitStats stats{};
    const int race = HeroRace(hero);
    // Hero types are numbered after the ordinary unit types, by race: race 3 gives gUnitTypeCount
    // + 3. An unknown race counts as race 0 here, but gets no race bonus to its attack below.
    stats.typeIndex = Clamp16(int32_t{gUnitTypeCount} + std::max(race, 0));
    const char* name = hero.name[0] != '\0' ? hero.name : (fallbackName != nullptr ? fallbackName : "");
    CopyText(stats.name, name, kHeroNameSize);
    stats.flags[0] = 1;
    stats.flags[1] = 0;
    stats.flags[2] = 0;
    stats.namedFlag = 1;
    stats.combat = hero.skills[0][0];
    stats.armor = hero.skills[2][0];
    stats.resistance = hero.skills[3][0];
    // Hero files are outside input: a hero always starts alive.
    const int16_t hitPoints =
        static_cast<int16_t>(std::clamp<int32_t>(int32_t{record.regeneration} * kHitPointsPerRegeneration, 1, INT16_MAX));
    // Regeneration 12 gives 240 points, 0 or less gives 1, and 2000 would give 40000 and is held
    // at 32767. Both fields get the same number, so the hero starts unhurt.
    stats.maxHitPoints = hitPoints;
    stats.hitPoints = hitPoints;
    stats.animationClass = HasSkill(side, kSkillFarSight) ? kHeroFarSight : kHeroSight;

    // The bonuses add up in 32 bits until Clamp16 narrows the sum: combat 10, first attribute 8, a
    // known race and skills 5 and 32 give 10 + 8 + 5 + 5 + 15 = 43.
    int32_t attack = int32_t{hero.skills[0][0]} + hero.attributes[0][0];
    if (race >= 0) attack += kHeroAttackBase;
    if (HasSkill(side, kSkillAttack5)) attack += 5;
    if (HasSkill(side, kSkillAttack15)) attack += 15;
    if (HasSkill(side, kSkillAttack5b)) attack += 5;
    stats.attack.damage = Clamp16(attack);
    stats.attack.damageKind = race >= 0 ? gHeroUnitRaceGroups[static_cast<size_t>(race)] : int16_t{0};
    stats.attack.range = 0;

    const bool professionKnown = hero.profession >= 0 && hero.profession < kHeroProfessionCount;
    std::array<int16_t, kHeroProfessionStatCount> values{};
    values.fill(kHeroProfessionStatsDefault);
    if (professionKnown) values = gHeroProfessionStatTable[static_cast<size_t>(hero.profession)];
    // The raise by one comes before skills 68 and 62 overwrite rows 3 and 4 with 9, so a hero with
    // all three skills has 9 in those rows, not 10.
    if (HasSkill(side, kSkillDefence)) {
        for (int16_t& value : values) ++value;
    }
    // The rows take the values in the order 0, 2, 1, 3, 4.
    constexpr int kRowOfValue[kHeroProfessionStatCount] = {0, 2, 1, 3, 4};
    // Values 1 and 2 change places here. In the present table they are equal for each profession,
    // so the swap shows only once a profession gives them different numbers.
    for (int i = 0; i < kHeroProfessionStatCount; ++i) {
        stats.defense.rows[kRowOfValue[i]] = values[static_cast<size_t>(i)];
    }
    if (HasSkill(side, kSkillDefenceRow3)) stats.defense.rows[3] = kRaisedDefence;
    if (HasSkill(side, kSkillDefenceRow4)) stats.defense.rows[4] = kRaisedDefence;
    stats.heroFlag = 1;
    stats.side = side;
    return stats;
}

// Works only on the machine that controls the side; what it sets up leaves through the name,
// record and creation messages. The early returns come before the first send, so a side without a
// free cell or a usable race only has noHero set and publishes nothing from here.
void SetupSidesAtStart(int16_t side) {
    if (side < 0 || side >= kPlayerSideCount) return;
    if (gGameScenarioHeader.heroFlag == 0 || !IsPlayerLocallyControlled(side)) return;
    PlayerHeroState& record = gPlayerHeroStates[side];
    int32_t cellX = -1;
    int32_t cellY = -1;
    if (!FindFreeCellNear(gSides[side].startX, gSides[side].startY, cellX, cellY, 0, 1)) {
        record.noHero = 1;
        return;
    }

    char defaultName[kHeroNameSize];
    CopyText(defaultName, GetRandomName(kNamingSetStandard), kRandomNameLength);
    const bool local = side == gLocalPlayer;
    HeroRecord hero = local ? gCurrentHero : ComputerHero::Generate(side);
    if (!local) hero.gamesPlayed = 1;
    if (HeroRace(hero) < 0) {
        // A hero record without a race the game knows has no unit to stand for it.
        record.noHero = 1;
        return;
    }

    CopyText(gPlayerNames[side], hero.name, kHeroNameSize);
    CopyText(record.name, hero.name, kHeroNameSize);
    const int16_t gamesCount = Clamp16(hero.gamesPlayed);
    record.gamesCount = gamesCount;
    SendPlayerName(side, gPlayerNames[side], gamesCount);

    FillSetupFieldsFromHero(hero, record);
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        SetHeroSkillSlot(side, slot, hero.abilityHeld[slot] != 0, hero.abilityRows[slot]);
    }
    const UnitStats stats = BuildHeroUnitStats(hero, record, side, defaultName);
    for (const SkillFlag& flag : kSkillFlags) {
        if (HasSkill(side, flag.skill)) gSideSkillFlags[flag.row][side] = 1;
    }

    SendSideSetup(record, side);
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    Map::TileToPixelCenter(cellX, cellY, &pixelX, &pixelY);
    // The creation carries the hero's own experience: the player record takes it from there.
    SendCreateUnitMessage(gHeroUnitCodes[static_cast<size_t>(hero.race)], side, pixelX, pixelY, stats, true, 0, -1,
                          hero.experience);

    // The result is 0, 1 or 2; sides other than the local player's keep their value.
    if (local) {
        gSpellMastery[side] =
            static_cast<int16_t>((HasSkill(side, kSkillMastery) ? 1 : 0) + (HasSkill(side, kSkillGrandmastery) ? 1 : 0));
    }
}

std::vector<uint32_t> DrawStartingArmy(int16_t race, int32_t startingUnits) {
    std::vector<uint32_t> codes;
    if (startingUnits <= 0 || race < 0 || race >= kRaceCount) return codes;
    const auto& groups = gStartingArmyTable[static_cast<size_t>(race)];
    // The first unit is variant 0 of size 1 and costs no roll, so one starting unit draws no dice.
    codes.push_back(groups[0][0]);
    int32_t left = startingUnits - 1;
    while (left > 0) {
        // For 11 starting units the first leaves 10: a group of size 8 is drawn from indices 28 to
        // 31, then one of size 2 from indices 4 to 7. What is left falls by the group's size, not
        // by the codes it holds, so the list may be shorter than startingUnits.
        const int32_t size = std::min(left, kArmyGroupSizes);
        const int32_t variant = RollDice(1, kArmyGroupVariants, -1);
        const ArmyGroup& group = groups[static_cast<size_t>(kArmyGroupVariants * (size - 1) + variant)];
        for (uint32_t code : group) {
            // Empty slots are skipped, and the limit is tested for each code, so the last group
            // can be cut in the middle.
            if (code != 0 && codes.size() < static_cast<size_t>(kMaxStartingArmy)) codes.push_back(code);
        }
        // A full list ends the drawing at once; otherwise a large count would go on rolling dice
        // for groups that cannot be added.
        left = codes.size() >= static_cast<size_t>(kMaxStartingArmy) ? 0 : left - size;
    }
    return codes;
}

void PlaceStartingArmy(int16_t side) {
    if (!IsValidSide(side)) return;
    const std::vector<uint32_t> codes = DrawStartingArmy(gSides[side].race, LoadI16(gLobbySettings + kLobbyStartingUnitsAt));
    const bool paced = gInGame != 0 && gGameMode == kGameModeMultiplayer;
    int sent = 0;
    for (uint32_t code : codes) {
        UnitStats stats{};
        (void)InitUnitStats(side, code, stats);
        stats.name[0] = '\0';
        stats.side = side;
        int32_t nearX = 0;
        int32_t nearY = 0;
        PickCellNearStart(nearX, nearY, side);
        const UnitType* type = FindUnitType(code);
        const int32_t movementClass = type != nullptr ? type->movementClass : 0;
        // The search takes a single size, so the longer side of the footprint counts: 2 by 3 asks
        // for 3. A code without a known type falls back to size 1 and movement class 0.
        const int32_t size =
            type != nullptr ? std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight)) : 1;
        int32_t cellX = -1;
        int32_t cellY = -1;
        if (FindFreeCellNear(nearX, nearY, cellX, cellY, movementClass, size)) {
            int32_t pixelX = 0;
            int32_t pixelY = 0;
            Map::TileToPixelCenter(cellX, cellY, &pixelX, &pixelY);
            SendCreateUnitMessage(code, side, pixelX, pixelY, stats, false, 0, -1, 0);
            ++sent;
            if (paced) {
                // Peers take a burst of creations better in small steps.
                PlatformSleep(kArmyUnitPauseMs);
                // Counts units sent, not codes tried: 50 sent units pause 50 times 5 ms plus 4
                // times 50 ms (after 11, 22, 33 and 44), 450 ms in all.
                if (sent % kArmyBatchUnits == 0) PlatformSleep(kArmyBatchPauseMs);
            }
        }
        if (gNetSession != nullptr) gNetSession->Pump(ExecuteGameMessage);
    }
}

// An idle building takes the code directly and no panel event is raised here; a busy one gets an
// order node that carries the code in its target field.
void QueueProductionAtBuilding(int16_t side, int32_t buildingId, uint32_t code) {
    Building* building = gObjects != nullptr ? gObjects->FindBuilding(buildingId) : nullptr;
    if (building == nullptr) return;
    if (!building->IsProducing()) {
        (void)building->QueueProduction(code);
        return;
    }
    OrderNode order;
    order.kind = kOrderProduce;
    order.targetPlayer = side;
    order.targetId = static_cast<int32_t>(code);
    (void)building->Orders().PushBack(order);
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, side, buildingId);
}
