#pragma once
// The hero list of the roster: every hero of the mode's hero archive, loaded in the order of the
// archive's roster index "data.dat".

#include "heroes/data/HeroRecord.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kHeroRosterLineCount = 256;
inline constexpr int kHeroRosterLineSize = 256;
inline constexpr int kHeroRosterIndexSize = 4 + kHeroRosterLineCount * kHeroRosterLineSize;

inline constexpr const char* kHeroArchive = "HeroData.xcr";
inline constexpr const char* kCampaignHeroArchive = "CampaignHeroes.xcr";
inline constexpr const char* kHeroRosterIndexEntry = "data.dat";

#pragma pack(push, 1)
struct HeroRosterIndex {
    int32_t count;   // 0-256
    // Line i (i < count) is the entry name of hero i, zero-terminated; later lines are ignored.
    char lines[kHeroRosterLineCount][kHeroRosterLineSize];

    void Encode(uint8_t out[kHeroRosterIndexSize]) const;
    static void Decode(const uint8_t in[kHeroRosterIndexSize], HeroRosterIndex& out);
};
#pragma pack(pop)

static_assert(sizeof(HeroRosterIndex) == kHeroRosterIndexSize);
static_assert(kHeroRosterIndexSize == 65540);
static_assert(offsetof(HeroRosterIndex, lines) == 4);

struct CampaignProgress;

struct HeroListNode {
    HeroRecord hero;
    // In campaign mode the hero's progress when its entry was read, else null; owned by the node.
    CampaignProgress* progress;
    HeroListNode* next;
};

// Null when the list is empty.
extern HeroListNode* gHeroList;

// The hero list, and the store operations of the roster screen (whose own functions join this
// namespace in heroes/HeroRosterScreen.h).
namespace HeroRoster {

// Replaces gHeroList with the heroes of the mode's archive ("CampaignHeroes.xcr" in campaign
// mode, else "HeroData.xcr"). A missing or damaged archive or index gives an empty list; a
// line whose entry is missing or short is skipped. In campaign mode the campaign definition is
// read first (without it the list stays empty), each hero's progress entry is kept with it, and
// a hero whose progress names a chapter is listed as that chapter's snapshot.
void LoadHeroList();
void FreeHeroList();

// The roster's copy of the index as last loaded; count 0 when none could be read.
const HeroRosterIndex& Index();
int32_t ListLength();
// The node at a position of the list; null outside it.
HeroListNode* NodeAt(int32_t index);

// Deletes a hero of the mode's archive with its line of the index (the line naming its entry,
// wherever it stands), its campaign progress entry in campaign mode and its saved games. The
// caller refreshes the list.
void DeleteHero(const HeroRecord& hero);

// The position in gHeroList of the hero named by the mode's last-chosen file ("CampaignHero.txt"
// in campaign mode, matched against each progress's chapter 0 snapshot; else
// "PreselectedHero.txt"), ignoring case; 0 when nothing matches.
int32_t SelectPreselectedHero();

}  // namespace HeroRoster

// Copies the first hero of gHeroList to out, then the first hero whose name equals name ignoring
// case, if any. True when a hero of that name was found; out is untouched when the list is empty.
bool FindHeroByName(const char* name, HeroRecord& out);
