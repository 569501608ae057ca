/*
 * Answers rule questions about a side from the shared side, research, technology and hero tables,
 * and keeps the owned counts up to date. Buildings are broken down into level codes, and each code
 * changes one count in its TechEntry. HasBuilding and MeetsRequirements then read those counts.
 * After a change to the local side the technology availability is brought up to date, with an
 * announcement for gains and silently for losses. Each public method checks the side index before
 * it touches a table.
 */
#include "rules/Side.h"

#include "engine/core/FourCharCode.h"
#include "heroes/data/HeroRecord.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "rules/AdvisorNotices.h"
#include "rules/HeroSkills.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "rules/TechAvailability.h"
#include "rules/TechTree.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "world/HeroSkillTable.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

constexpr int16_t kRaceMaskBothMustMatch = 0x40;
constexpr uint8_t kMostOwned = 255;
constexpr int16_t kAnnounceNewUnits = 22;
constexpr int16_t kAnnounceNewBuildings = 23;
constexpr int16_t kAnnounceNewBoth = 24;

// The code of level `level` of the family of a level code.
uint32_t FamilyLevelCode(uint32_t code, int level) {
    // The last character sits in the top byte, so the mask keeps the first three. BKP2 with level
    // 0 becomes BKP0.
    return (code & 0x00FFFFFFu) | (static_cast<uint32_t>('0' + level) << 24);
}

bool NoticesOn() { return gAdvisorBuildingNotices != 0 && gAdvisorUnitNotices != 0; }

// Compares availability with what was known before and announces gains. Both updates run before
// any test of their results, so neither list goes stale when the other has changed or when the
// game is over or has no scene.
void RunNoticeCheck(int16_t side) {
    if (side != gLocalPlayer || !NoticesOn() || gGameMode == kGameModeTutorial) return;
    const bool buildings = gTechAvailability.UpdateBuildings();
    const bool units = gTechAvailability.UpdateUnits();
    if (gGameOver || gScene == nullptr) return;
    if (buildings && units) {
        gScene->PlayAnnouncement(kAnnounceNewBoth);
    } else if (buildings) {
        gScene->PlayAnnouncement(kAnnounceNewBuildings);
    } else if (units) {
        gScene->PlayAnnouncement(kAnnounceNewUnits);
    }
}

// Drops the update results on purpose: the calls are made for the state they refresh. Unlike the
// notice check, this also runs in the tutorial.
void RunSilentRecheck(int16_t side) {
    if (side != gLocalPlayer || !NoticesOn()) return;
    gTechAvailability.UpdateBuildings();
    gTechAvailability.UpdateUnits();
}

}  // namespace

bool Side::RaceMatchesMask(int16_t side, int16_t mask) {
    if (!IsValidSide(side)) return false;
    const int race = gSides[side].race;
    if (race < 0 || race >= kRaceCount) return false;
    // Race 5 has column 2 and row 1, so it looks at bits 2 and 4 (values 4 and 16). Mask 4 + 16 +
    // 64 = 84 admits race 5 alone, while 4 + 16 = 20 admits all of column 2 and all of row 1.
    const bool column = (mask & (1 << (race % 3))) != 0;
    const bool row = (mask & (1 << (3 + race / 3))) != 0;
    return (mask & kRaceMaskBothMustMatch) ? (column && row) : (column || row);
}

uint8_t Side::GetResearchLevel(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return 0;
    // The count travels in saved games, so it is kept inside the list.
    const int count = std::clamp<int>(gResearchCounts[side], 0, kResearchDoneSlots);
    const uint32_t* done = gResearchDone[side];
    const bool family = FourCharCodeChar(code, 0) == 'P' && FourCharCodeChar(code, 3) == 'X';
    // A code that is not a family must match a done entry exactly, last character included.
    if (!family) {
        return std::find(done, done + count, code) != done + count ? 1 : 0;
    }
    const uint32_t familyStem = code & 0x00FFFFFFu;
    int level = 0;
    // Takes the maximum over the whole list, so the order of research and gaps between levels do
    // not matter. Done levels '0' and '2' give max(1, 3) = 3.
    for (int i = 0; i < count; ++i) {
        if ((done[i] & 0x00FFFFFFu) != familyStem) continue;
        const int doneLevel = FourCharCodeLevel(done[i]);
        if (doneLevel >= 0) level = std::max(level, doneLevel + 1);
    }
    return static_cast<uint8_t>(level);
}

void Side::AddTechCount(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return;
    TechEntry* entry = FindTechEntry(code);
    if (entry == nullptr) return;
    // The count is a byte; a side holding 255 of one code keeps 255 rather than wrapping to 0.
    if (entry->owned[side] < kMostOwned) ++entry->owned[side];
    // Runs after the count has changed, so that the check sees the new total.
    RunNoticeCheck(side);
}

void Side::RemoveTechCount(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return;
    TechEntry* entry = FindTechEntry(code);
    if (entry == nullptr) return;
    // Stops at 0, as the unsigned byte would otherwise wrap to 255.
    if (entry->owned[side] > 0) --entry->owned[side];
    RunSilentRecheck(side);
}

void Side::AddBuilding(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return;
    const int level = FourCharCodeLevel(code);
    if (level < 0) {
        AddTechCount(side, code);
    } else {
        // A BKP2 adds one each to BKP0, BKP1 and BKP2, so a requirement for a lower level stays
        // met after an upgrade.
        for (int i = 0; i <= level; ++i) AddTechCount(side, FamilyLevelCode(code, i));
    }
    RunNoticeCheck(side);
}

// Undoes AddBuilding and must get the same code that was added, or the counts drift. With a level
// 0 and a level 2 building the counts are 2, 1, 1; removing the level 2 one leaves 1, 0, 0.
void Side::RemoveBuilding(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return;
    const int level = FourCharCodeLevel(code);
    if (level < 0) {
        RemoveTechCount(side, code);
    } else {
        for (int i = 0; i <= level; ++i) RemoveTechCount(side, FamilyLevelCode(code, i));
    }
    RunSilentRecheck(side);
}

bool Side::HasBuilding(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return false;
    const TechEntry* entry = FindTechEntry(code);
    return entry != nullptr && entry->owned[side] > 0;
}

bool Side::MeetsRequirements(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return false;
    const TechEntry* entry = FindTechEntry(code);
    if (entry == nullptr) return false;
    // The race comes from scenario data; a race without a tree has nothing it could meet.
    const int race = gSides[side].race;
    if (race < 0 || race >= kRaceCount) return false;
    for (uint32_t requirement : entry->requirements[race]) {
        // A zero code ends the list early; a list without one is read to the end of its array.
        if (requirement == 0) return true;
        if (!HasBuilding(side, requirement)) return false;
    }
    return true;
}

bool Side::HeroHasSkill(int16_t side, int16_t skillId, bool onlyLivingHero) {
    if (!IsValidSide(side)) return false;
    // Tests the unit on the map before any slot is read, so a dead hero's skills do not count
    // here.
    if (onlyLivingHero) {
        const Unit* hero = gPlayerHeroes[side];
        if (hero == nullptr || hero->GetHitPoints() <= 0) return false;
    }
    // The rows come from hero files and the side set-up: one outside the table matches nothing.
    const auto matches = [skillId](int16_t row) {
        // Slots hold row numbers of gHeroSkills, not skill ids. The range test must stay ahead of
        // the index.
        return row >= 0 && row < kHeroSkillCount && gHeroSkills[static_cast<size_t>(row)].skillId == skillId;
    };
    const bool local = side == gLocalPlayer;
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        const bool held = local ? gCurrentHero.abilityHeld[slot] != 0 : IsHeroSkillSlotHeld(side, slot);
        // The row is read after the slot is known to be held, so leftover rows in empty slots
        // cannot match.
        if (held && matches(local ? gCurrentHero.abilityRows[slot] : HeroSkillSlotRow(side, slot))) return true;
    }
    return false;
}
