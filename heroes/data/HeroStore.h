#pragma once
// The hero store: every hero the player has made, as "<name>.hro" entries of a hero archive with
// the roster index "data.dat" listing them in creation order. Files go into an archive only
// through a loose copy staged in "HeroData\"; the hero's saved games lie in
// "SavedGames\<sanitised name>\". Also the last chosen hero and whether the running game may be
// credited to the hero.

#include "heroes/data/HeroRecord.h"
#include "heroes/data/HeroRoster.h"

#include <cstdint>

inline constexpr const char* kPreselectedHeroFile = "PreselectedHero.txt";
inline constexpr const char* kCampaignHeroFile = "CampaignHero.txt";
// The longest name the file's first line gives; the rest of the line is ignored.
inline constexpr int kPreselectedNameLength = 79;
inline constexpr const char* kHeroStagingFolder = "HERODATA";
inline constexpr const char* kSavedGamesFolder = "SAVEDGAMES";
inline constexpr const char* kHeroEntrySuffix = ".hro";

// 1: the outcome of the running game is credited to the current hero; 0: the game was loaded
// from a saved game that no longer matches the hero.
extern uint8_t gHeroProgressCredited;
bool IsHeroProgressCredited();
void SetHeroProgressCredited(uint8_t flag);

enum class HeroStoreResult : int32_t {
    kStored = 0,
    kListFull,        // the index already lists 256 heroes; nothing was written
    kIndexDamaged,    // the index cannot be read; nothing was written
    kWriteFailed,     // a staged file or an archive could not be written
};

class HeroStore {
public:
    // The archive of the game mode: "CampaignHeroes.xcr" in campaign mode, else "HeroData.xcr".
    static const char* ModeArchive();

    // Stores a new hero in the mode's archive and lists it in the index. The index is checked
    // before the hero is put, so a hero is never stored without its line.
    [[nodiscard]] static HeroStoreResult WriteNewHero(const HeroRecord& hero);
    // Replaces the stored entry of the hero in the mode's archive; a hero not stored there is
    // left out. True when it was replaced.
    static bool ReplaceHero(const HeroRecord& hero);
    // After a game under hero rule 2: the current hero goes back to the start of its level and
    // replaces its entry in "HeroData.xcr".
    static void SaveCurrentHero();
    // After a game under hero rule 3: the current hero leaves "HeroData.xcr", its index line and
    // its saved games.
    static void DeleteCurrentHero();
    // Deletes the "*.KSV" files of the hero's saved-game folders and the folders themselves.
    static void DeleteSavedGames(const char* heroName);

    // "SAVEDGAMES\<sanitised name>"; empty for a name that sanitises to nothing.
    static void SavedGamesFolder(const char* heroName, char* out, size_t outSize);

    // Reads and checks "data.dat" of an archive. Absent: false with present false. Damaged (not
    // exactly its size, a failed checksum, a count outside 0-256): false with present true.
    static bool ReadRosterIndex(const char* archive, HeroRosterIndex& index, bool& present);
    // Removes the line naming the entry (case ignored; the lines behind it move up) and stores the
    // index in the archive again. False when no line names it or the index cannot be stored.
    static bool RemoveRosterLine(const char* archive, HeroRosterIndex& index, const char* entry);

    // Shared with the roster: the entry name "<name>.hro" of a hero.
    static void EntryName(const HeroRecord& hero, char* out, size_t outSize);
    // Stages bytes as "HERODATA\<entry>", deletes the archive's old entry of that name when asked,
    // puts the staged file and deletes it. False when the stage or the put failed.
    static bool PutStagedEntry(const char* archive, const char* entry, const uint8_t* bytes, size_t size,
                               bool deleteOld);
};

// Writes name as the only text of the mode's last-chosen file ("CampaignHero.txt" in campaign
// mode, else "PreselectedHero.txt"); nothing when the file cannot be made.
void WritePreselectedHero(const char* name);

// True (refused) when a listed hero has that name or the same sanitised name, letter case
// ignored either way, or when the hero's saved-game folder cannot be made.
bool CheckSavedGamesFolder(const char* name);

// Loads the hero list and copies to out the hero named by the first line of
// "PreselectedHero.txt" (ignoring case and trailing blanks), or the first hero when the line is
// empty, the file is missing or no hero has that name; frees the list again. When the store holds
// no hero, out is all zero and the result is false.
bool LoadPreselectedHero(HeroRecord& out);
