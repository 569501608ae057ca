#pragma once
// The per-player records and notices every machine needs: the side set-up record (300), the
// player's name (599) and the notice that a player has given up (540).

#include "engine/core/RecordLayout.h"
#include "heroes/data/PlayerHeroState.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kSideSetupMessage = 300;
inline constexpr uint16_t kPlayerNameMessage = 599;
inline constexpr uint16_t kPlayerGivesUpMessage = 540;

inline constexpr int kSideSetupRecordSize = 269;
inline constexpr int kPlayerNameRecordSize = 24;
inline constexpr int kPlayerGivesUpRecordSize = 2;
inline constexpr int kSideSetupWordCount = 11;
inline constexpr int kSideSetupTailWordCount = 4;
inline constexpr int kSideSetupSkillSlotCount = 8;

// Game text of the notice that a player is out, given the player's name.
inline constexpr int32_t kPlayerOutText = 1338;
// Announcement played when an enemy of the local player gives up and others remain.
inline constexpr int16_t kEnemyGivesUpAnnouncement = 11;
// The player's message box shows the notice at position 1 for 3 units.
inline constexpr int32_t kGivesUpBoxPosition = 1;
inline constexpr int32_t kGivesUpBoxUnits = 3;

// Message 300: the first fields of a side's player record in their order, then the side's eight
// hero skill slots (held flags, then table rows). The two leading 32-bit values travel in two
// bytes each and come back sign-extended.
struct SideSetupRecord {
    static constexpr uint16_t kType = kSideSetupMessage;
    static constexpr bool kUrgent = true;

    int16_t side = 0;
    char name[kPlayerRecordTextSize] = {};
    int32_t gamesCount = 0;
    int32_t secondValue = 0;
    int32_t thirdValue = 0;
    uint8_t noHero = 0;
    int16_t words[kSideSetupWordCount] = {};   // attribute0 .. commandRadius
    int16_t schoolSkills[kHeroSchoolSkillCount] = {};
    int16_t maxMana = 0;
    int16_t mana = 0;
    int32_t experience = 0;
    int16_t level = 0;
    int32_t rankValue = 0;
    char rankTitle[kPlayerRecordTextSize] = {};
    int16_t tailWords[kSideSetupTailWordCount] = {};   // reserved105, heroClass, profession, reserved111
    uint8_t skillHeld[kSideSetupSkillSlotCount] = {};
    int16_t skillRows[kSideSetupSkillSlotCount] = {};

    using R = SideSetupRecord;
    using Layout = RecordLayout<R, kSideSetupRecordSize, Field<&R::side, 0>, Field<&R::name, 2>,
                                NarrowField<&R::gamesCount, 22, 2>, NarrowField<&R::secondValue, 24, 2>,
                                Field<&R::thirdValue, 26>, Field<&R::noHero, 30>, Field<&R::words, 31>,
                                Field<&R::schoolSkills, 53>, Field<&R::maxMana, 71>, Field<&R::mana, 73>,
                                Field<&R::experience, 75>, Field<&R::level, 79>, Field<&R::rankValue, 81>,
                                Field<&R::rankTitle, 85>, Field<&R::tailWords, 105>, Reserved<113, 132>,
                                Field<&R::skillHeld, 245>, Field<&R::skillRows, 253>>;
};

// Message 599: the player's name, terminated within its 20 bytes, and the hero's games count.
struct PlayerNameRecord {
    static constexpr uint16_t kType = kPlayerNameMessage;
    static constexpr bool kUrgent = true;

    char name[kPlayerRecordTextSize] = {};
    int16_t side = 0;
    int16_t gamesCount = 0;

    using R = PlayerNameRecord;
    using Layout = RecordLayout<R, kPlayerNameRecordSize, Field<&R::name, 0>, Field<&R::side, 20>,
                                Field<&R::gamesCount, 22>>;
};

// Message 540: the player gives up.
struct PlayerGivesUpRecord {
    static constexpr uint16_t kType = kPlayerGivesUpMessage;
    static constexpr bool kUrgent = true;

    int16_t player = 0;

    using Layout = RecordLayout<PlayerGivesUpRecord, kPlayerGivesUpRecordSize, Field<&PlayerGivesUpRecord::player, 0>>;
};

// The set-up record of a side from its player record and the side's hero skill slots.
SideSetupRecord MakeSideSetupRecord(const PlayerHeroState& record, int16_t side);
// False for a side outside 0-6, a text without its end within 20 bytes, a name that could
// leave a folder, or a hero class or profession outside its range.
[[nodiscard]] bool IsValidSideSetup(const SideSetupRecord& record);
// Writes a valid record into its side's player record and hero skill slots; the fields past the
// set-up ones (items, spells) stay as they were.
void StoreSideSetup(const SideSetupRecord& record);

// False for a name without its end within 20 bytes or holding '/', '\\', ':' or "..": peers'
// names end up in folder names.
[[nodiscard]] bool IsSafePlayerName(const char (&name)[kPlayerRecordTextSize]);

// Sends the side's set-up record, built from its player record, to every machine.
void SendSideSetup(const PlayerHeroState& record, int16_t side);
// Sends the side's name (cut to 19 characters) and its hero's games count to every machine.
void SendPlayerName(int16_t side, const char* name, int16_t gamesCount);
// Tells every machine that the player gives up.
void SendPlayerGivesUp(int16_t player);

// Handler of 300: a side outside 0-6 is ignored; any other bad field drops the message.
void ApplySideSetup(GameMessage* message);
// Handler of 599: stores the name in the player-name table and the games count in the player's
// record; a bad side or name drops the message.
void ApplyPlayerName(GameMessage* message);
// Handler of 540: the player is out; its message box says so and, when an enemy of the local
// player gave up and another enemy remains, the announcement plays. A bad player is dropped.
void ApplyAnnouncement(GameMessage* message);
