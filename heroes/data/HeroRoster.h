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

struct HeroListNode {
    HeroRecord hero;
    HeroListNode* next;
};

// Null when the list is empty.
extern HeroListNode* gHeroList;

class HeroRoster {
public:
    // Replaces gHeroList with the heroes of the mode's archive ("CampaignHeroes.xcr" in campaign
    // mode, else "HeroData.xcr"). A missing or damaged archive or index gives an empty list; a
    // line whose entry is missing or short is skipped.
    static void LoadHeroList();
    static void FreeHeroList();

    // The roster's copy of the index as last loaded; count 0 when none could be read.
    static const HeroRosterIndex& Index();
    static int32_t ListLength();
};

// Copies the first hero of gHeroList to out, then the first hero whose name equals name ignoring
// case, if any. True when a hero of that name was found; out is untouched when the list is empty.
bool FindHeroByName(const char* name, HeroRecord& out);
