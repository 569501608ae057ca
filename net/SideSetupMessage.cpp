/*
 * Carries three player facts between machines: a side's set-up, its name with a games count, and
 * its surrender. Senders fill a record and broadcast it; handlers decode it, validate it and only
 * then write the global tables, counting a bad record as dropped. The side is checked before it
 * indexes those tables. The set-up goes to the side's hero state and skill slots, whereas the name
 * message writes the separate name table, so neither refreshes the other's copy of the name.
 */
#include "net/SideSetupMessage.h"

#include "engine/core/GameText.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerNames.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "world/HeroSkillTable.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int16_t kLastHeroClass = 3;
constexpr int16_t kLastProfession = 15;
// Positions within the record's four tail words; building, checking and storing must agree on
// them.
constexpr int kHeroClassWord = 1;
constexpr int kProfessionWord = 2;

// ApplyPlayerName copies kPlayerNameSize bytes out of the record's text, so a larger table entry
// would read past it.
static_assert(kPlayerNameSize == kPlayerRecordTextSize, "the name table holds what message 599 carries");
static_assert(kSideSetupSkillSlotCount == kHeroSkillSlotsPerSide, "the record carries every hero skill slot");

// The search stops at the array's end, so it can judge a text that may have no terminator.
bool IsTerminated(const char (&text)[kPlayerRecordTextSize]) {
    return std::memchr(text, '\0', sizeof text) != nullptr;
}

// Copies at most 19 characters and zero-fills the rest.
void CopyText(char (&out)[kPlayerRecordTextSize], const char* text) {
    std::memset(out, 0, sizeof out);
    if (text == nullptr) return;
    // The loop stops one short of the array, leaving the last zero as terminator: a 25-character
    // name keeps 19.
    for (int i = 0; i < kPlayerRecordTextSize - 1 && text[i] != '\0'; ++i) out[i] = text[i];
}

// The game text with its first "%s" replaced by the name; "%%" is a percent sign and any other
// '%' is copied as it is, so a text from the file cannot ask for arguments that are not there.
void FormatWithName(char* out, size_t size, const char* text, const char* name) {
    // Output too long for the buffer is cut without notice, with one byte kept for the terminator,
    // so size must be at least 1. With the name Ann, "%s 100%% %d %s" becomes "Ann 100% %d %s":
    // only the first %s is filled.
    size_t length = 0;
    auto put = [&](char c) {
        if (length + 1 < size) out[length++] = c;
    };
    bool used = false;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else if (!used && p[0] == '%' && p[1] == 's') {
            for (const char* n = name; *n != '\0'; ++n) put(*n);
            used = true;
            ++p;
        } else {
            put(*p);
        }
    }
    out[length] = '\0';
}

// Whether a side other than the player, still in the game, is no ally of the local player.
bool AnotherEnemyRemains(int32_t player) {
    for (int32_t side = 0; side < kSideCount; ++side) {
        if (side == player || gSides[side].active == 0 || gPlayerOut[side] != 0) continue;
        if (!IsAllyOf(gLocalPlayer, side)) return true;
    }
    return false;
}

}  // namespace

// The eleven set-up words lie together in the player record, in the record's order.
static_assert(offsetof(PlayerHeroState, commandRadius) - offsetof(PlayerHeroState, attribute0) ==
                  (kSideSetupWordCount - 1) * sizeof(int16_t),
              "the set-up words are contiguous");

// Combines the given player state with the live skill slots of the given side, so both arguments
// must belong to the same side.
SideSetupRecord MakeSideSetupRecord(const PlayerHeroState& state, int16_t side) {
    SideSetupRecord record;
    record.side = side;
    std::memcpy(record.name, state.name, sizeof record.name);
    // This value and the next travel in two bytes, so only -32768 to 32767 survives: 40000 would
    // arrive as -25536.
    record.gamesCount = state.gamesCount;
    record.secondValue = state.secondValue;
    record.thirdValue = state.thirdValue;
    record.noHero = state.noHero;
    std::memcpy(record.words, &state.attribute0, sizeof record.words);
    std::memcpy(record.schoolSkills, state.schoolSkills, sizeof record.schoolSkills);
    record.maxMana = state.maxMana;
    record.mana = state.mana;
    record.experience = state.experience;
    record.level = state.level;
    record.rankValue = state.rankValue;
    std::memcpy(record.rankTitle, state.rankTitle, sizeof record.rankTitle);
    record.tailWords[0] = state.reserved105;
    record.tailWords[kHeroClassWord] = state.heroClass;
    record.tailWords[kProfessionWord] = state.profession;
    record.tailWords[3] = state.reserved111;
    // Both texts always end within their bytes on the wire.
    record.name[kPlayerRecordTextSize - 1] = '\0';
    record.rankTitle[kPlayerRecordTextSize - 1] = '\0';
    for (int slot = 0; slot < kSideSetupSkillSlotCount; ++slot) {
        record.skillHeld[slot] = IsHeroSkillSlotHeld(side, slot) ? 1 : 0;
        record.skillRows[slot] = HeroSkillSlotRow(side, slot);
    }
    return record;
}

// The record's eleven words are copied as one run: the player record keeps them side by side.
static_assert(offsetof(PlayerHeroState, commandRadius) - offsetof(PlayerHeroState, attribute0) ==
              sizeof(SideSetupRecord::words) - sizeof(int16_t));

// Covers the side, both texts, class, profession and held flags; amounts such as mana, level or
// experience pass unjudged. Class -1 to 3 and profession -1 to 15 are accepted, so 4 and 16 fail.
bool IsValidSideSetup(const SideSetupRecord& record) {
    if (!IsValidSide(record.side)) return false;
    if (!IsSafePlayerName(record.name) || !IsTerminated(record.rankTitle)) return false;
    const int16_t heroClass = record.tailWords[kHeroClassWord];
    const int16_t profession = record.tailWords[kProfessionWord];
    if (heroClass < -1 || heroClass > kLastHeroClass) return false;
    if (profession < -1 || profession > kLastProfession) return false;
    for (const uint8_t held : record.skillHeld) {
        if (held > 1) return false;
    }
    return true;
}

void StoreSideSetup(const SideSetupRecord& record) {
    // Checked here for direct callers too, because the side is used as an array index right after.
    // A bad record changes nothing.
    if (!IsValidSideSetup(record)) return;
    PlayerHeroState& state = gPlayerHeroStates[record.side];
    std::memcpy(state.name, record.name, sizeof state.name);
    state.gamesCount = record.gamesCount;
    state.secondValue = record.secondValue;
    state.thirdValue = record.thirdValue;
    state.noHero = record.noHero;
    std::memcpy(&state.attribute0, record.words, sizeof record.words);
    std::memcpy(state.schoolSkills, record.schoolSkills, sizeof state.schoolSkills);
    state.maxMana = record.maxMana;
    state.mana = record.mana;
    state.experience = record.experience;
    state.level = record.level;
    state.rankValue = record.rankValue;
    std::memcpy(state.rankTitle, record.rankTitle, sizeof state.rankTitle);
    state.reserved105 = record.tailWords[0];
    state.heroClass = record.tailWords[kHeroClassWord];
    state.profession = record.tailWords[kProfessionWord];
    state.reserved111 = record.tailWords[3];
    for (int slot = 0; slot < kSideSetupSkillSlotCount; ++slot) {
        SetHeroSkillSlot(record.side, slot, record.skillHeld[slot] != 0, record.skillRows[slot]);
    }
}

bool IsSafePlayerName(const char (&name)[kPlayerRecordTextSize]) {
    // This test must come first, since the two searches below read on until a zero byte. A single
    // dot passes, so "a.b" is accepted and "a..b" refused; an empty name passes too.
    if (!IsTerminated(name)) return false;
    if (std::strpbrk(name, "/\\:") != nullptr) return false;
    return std::strstr(name, "..") == nullptr;
}

void SendSideSetup(const PlayerHeroState& record, int16_t side) {
    // The side selects the skill slots to read, so a bad one sends nothing.
    if (!IsValidSide(side)) return;
    SendToAll(MakeSideSetupRecord(record, side));
}

void SendPlayerName(int16_t side, const char* name, int16_t gamesCount) {
    PlayerNameRecord record;
    CopyText(record.name, name);
    record.side = side;
    record.gamesCount = gamesCount;
    SendToAll(record);
}

void SendPlayerGivesUp(int16_t player) {
    SendToAll(PlayerGivesUpRecord{player});
}

void ApplySideSetup(GameMessage* message) {
    const auto record = ReadRecord<SideSetupRecord>(message);
    // Tested before StoreSideSetup, which would refuse the record silently, so that the drop is
    // counted.
    if (!IsValidSideSetup(record)) {
        CountDroppedMessage();
        return;
    }
    StoreSideSetup(record);
}

void ApplyPlayerName(GameMessage* message) {
    const auto record = ReadRecord<PlayerNameRecord>(message);
    if (!IsValidSide(record.side) || !IsSafePlayerName(record.name)) {
        CountDroppedMessage();
        return;
    }
    std::memcpy(gPlayerNames[record.side], record.name, kPlayerNameSize);
    gPlayerHeroStates[record.side].gamesCount = record.gamesCount;
}

void ApplyAnnouncement(GameMessage* message) {
    const int16_t player = ReadRecord<PlayerGivesUpRecord>(message).player;
    if (!IsValidSide(player)) {
        CountDroppedMessage();
        return;
    }
    // Marked before anything is shown, so the player counts as out even on a machine without world
    // effects or a scene.
    gPlayerOut[player] = 1;
    if (gWorldEffects != nullptr) {
        // The extra zeroed byte ends the name even if the table entry fills all its bytes.
        char name[kPlayerNameSize + 1] = {};
        std::memcpy(name, gPlayerNames[player], kPlayerNameSize);
        char line[kMessageBoxTextLength + 1] = {};
        FormatWithName(line, sizeof line, GetGameText(kPlayerOutText), name);
        gWorldEffects->SetMessageText(line, player);
        gWorldEffects->ShowMessageBox(kGivesUpBoxPosition, kGivesUpBoxUnits, gSides[player].colour, player);
    }
    if (player == gLocalPlayer || IsAllyOf(gLocalPlayer, player)) return;
    // With enemies 2 and 3 in play, side 2 giving up plays the announcement; when 3 follows, none
    // remains and it stays silent.
    if (AnotherEnemyRemains(player) && gScene != nullptr) (void)gScene->PlayAnnouncement(kEnemyGivesUpAnnouncement);
}
