// The quest states of special sites: drawing a quest from the site's file, the offered and
// resting states, and their timers in the once-a-second update.

#include "world/Building.h"

#include "engine/core/GameClock.h"
#include "map/BuildingSprite.h"
#include "rules/RandomNames.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "world/Quest.h"
#include "world/QuestFile.h"
#include "world/QuestSlot.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kNoRecordSeconds = 240;
constexpr int32_t kOfferGraceMs = 20000;
constexpr int16_t kAlwaysChance = 100;

// Gives null for a missing sprite or one of another class, so callers test the result.
BuildingSprite* QuestSpriteOf(MapSprite* sprite) { return dynamic_cast<BuildingSprite*>(sprite); }

}  // namespace

bool Building::GetQuest(QuestRecord& out) const {
    if (mQuest == nullptr) return false;
    out = QuestRecord::Decode(mQuest);
    return true;
}

// Draws a quest for the player from the site's file and puts it on offer. A false result leaves
// any earlier record and state unchanged.
bool Building::CreateQuest(int16_t player) {
    const int32_t now = gGameTimeMs;
    // A resting site refuses new quests, except at the very moment its rest ends.
    if (mQuestTaken != 0 && mQuestTime != now) return false;
    if (!IsValidSide(player)) return false;
    QuestFile file;
    if (file.Load(GetCode()) != QuestFileStatus::kOk) return false;
    const int entry = QuestRaceEntry(gSides[player].race);
    std::vector<int> candidates;
    for (int i = 0; i < file.Count(); ++i) {
        if (!file.IsEnabled(i)) continue;
        // The roll is made for each enabled quest before the other tests. With a chance of 30, a
        // roll of 30 passes and 31 fails.
        const int32_t roll = RollDice(1, 100, 0);
        const QuestRecord quest = file.Record(i);
        if (entry >= 0 && entry < kQuestRaceCount && roll <= quest.raceChance[entry] && Quest::IsAvailable(player, quest)) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) return false;
    const int32_t k = RollDice(1, static_cast<int16_t>(candidates.size()), -1);
    // The tutorial always gives the file's first quest; the pick is rolled all the same.
    int chosen = candidates[static_cast<size_t>(std::clamp<int32_t>(k, 0, static_cast<int32_t>(candidates.size()) - 1))];
    // The first quest replaces the pick even if it was not a candidate itself, but at least one
    // candidate must exist to get this far.
    if (gGameMode == kGameModeTutorial) chosen = 0;
    QuestRecord quest = file.Record(chosen);
    // Chances are settled once for the stored record: the player's own race gets 100, and each
    // other race is rolled to either 100 or 0.
    for (int r = 0; r < kQuestRaceCount; ++r) {
        if (r == entry) {
            quest.raceChance[r] = kAlwaysChance;
            continue;
        }
        quest.raceChance[r] = RollDice(1, 100, 0) <= quest.raceChance[r] ? kAlwaysChance : 0;
    }
    delete[] mQuest;
    mQuest = new uint8_t[kBuildingQuestRecordSize];
    // The record must be stored before MarkQuestOffered, which reads the time limit back from it.
    // It is encoded again below once the giver's name has been filled in.
    quest.Encode(mQuest);
    MarkQuestOffered(false);
    std::strncpy(quest.giverName, GetRandomName(quest.namingSet), sizeof quest.giverName - 1);
    // strncpy adds no terminator when the name fills the field, so the last byte is set by hand.
    quest.giverName[sizeof quest.giverName - 1] = '\0';
    (void)ReplaceNameInField(quest.title, sizeof quest.title, quest.giverName);
    for (char(&text)[kQuestTextSize] : quest.texts) (void)ReplaceNameInField(text, sizeof text, quest.giverName);
    quest.Encode(mQuest);
    return true;
}

void Building::MarkQuestOffered(bool taken) {
    const int32_t now = gGameTimeMs;
    QuestRecord quest{};
    const bool hasRecord = GetQuest(quest);
    if (!taken) {
        mQuestPresent = 1;
        mQuestTaken = 0;
        // A limit of 120 seconds gives 120 * 1000 + 20000, so the offer lapses after 140 seconds.
        mQuestTime = now + (hasRecord ? quest.timeLimit : kNoRecordSeconds) * 1000 + kOfferGraceMs;
    } else {
        mQuestPresent = 0;
        mQuestTaken = 1;
        mQuestTime = now + (hasRecord ? quest.restTime : kNoRecordSeconds) * 1000;
    }
}

void Building::ExpireQuest(bool restOver) {
    BuildingSprite* sprite = QuestSpriteOf(mSprite);
    if (restOver) {
        mQuestTaken = 0;
        if (sprite != nullptr) sprite->ShowStandard();
        return;
    }
    // The rest time is read before the record is deleted below.
    QuestRecord quest{};
    const bool hasRecord = GetQuest(quest);
    mQuestPresent = 0;
    mQuestTaken = 1;
    mQuestTime = gGameTimeMs + (hasRecord ? quest.restTime : kNoRecordSeconds) * 1000;
    delete[] mQuest;
    mQuest = nullptr;
    if (sprite != nullptr) sprite->ShowQuestPictures();
}

// True means the site is resting or has just changed state; false means an offer still stands or
// there is no quest state.
bool Building::UpdateQuestTimers(int32_t now) {
    if (mQuestPresent != 0) {
        // While a quest slot holds this site as its giver, the offer does not run out, however
        // late it is.
        for (const QuestSlot& slot : gQuestSlots) {
            if (slot.HoldsGiver(mOwner, mId)) return false;
        }
        if (now < mQuestTime) return false;
        ExpireQuest(false);
        return true;
    }
    if (mQuestTaken != 0) {
        if (now >= mQuestTime) ExpireQuest(true);
        return true;
    }
    return false;
}
