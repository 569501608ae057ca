/*
 * Holds the constant tables behind the hero units and the starting armies, written as text and
 * turned into numeric codes by two small helpers. The hero set-up indexes the first three by race
 * or profession, and DrawStartingArmy indexes the last by the side's race. A group's place in its
 * race block carries its size and variant, so entries must not be moved or left out: index 19 is 4
 * * (5 - 1) + 3, size 5 variant 3, which for race 0 is the single unit AHGR. Missing entries at a
 * block's end would be read as empty groups.
 */
#include "scenario/SideSetup.h"

#include "engine/core/FourCharCode.h"

namespace {

// A group written as its codes joined by '+'; "" for an empty group.
constexpr ArmyGroup G(const char* text) {
    // Each slot starts at 0, the mark for an empty one, and slots the text does not fill keep it.
    // An empty text therefore gives a group that adds no unit but still uses up its size in
    // DrawStartingArmy.
    ArmyGroup group{};
    int slot = 0;
    const char* at = text;
    // Ends at the terminator or after four codes, whichever comes first, so a fifth code in the
    // text would be dropped silently.
    while (*at != '\0' && slot < kArmyGroupSlots) {
        // For AHBX+AHIX the first pass stores AHBX in slot 0 and moves over four letters and the
        // plus; the second stores AHIX in slot 1 and ends at the terminator. Slots 2 and 3 stay 0.
        group[static_cast<size_t>(slot++)] = MakeFourCharCode(at);
        int length = 0;
        while (length < 4 && at[length] != '\0') ++length;
        // The step uses the measured length, not a fixed 4, so a shorter last code cannot carry it
        // past the terminator.
        at += length;
        // The plus is stepped over only when present, so the last code needs none after it.
        if (*at == '+') ++at;
    }
    return group;
}

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

}  // namespace

// One entry for each race from 0 to 7, in the same order as gHeroUnitRaceGroups. SetupSidesAtStart
// turns away a hero whose race is outside this range before it reads here, so a new race needs an
// entry in both tables and a larger kHeroUnitRaceCount.
const std::array<uint32_t, kHeroUnitRaceCount> gHeroUnitCodes = {
    C("AHHX"), C("ADHX"), C("AEHX"), C("AWHX"), C("AKHX"), C("ABHX"), C("AUHX"), C("AOHX"),
};

// BuildHeroUnitStats stores the entry as the hero's damage kind: race 1 gives 1, races 3 and 4
// give 0, and the others 2. Without a known race it writes 0 and does not read the table.
const std::array<int16_t, kHeroUnitRaceCount> gHeroUnitRaceGroups = {2, 1, 2, 0, 0, 2, 2, 2};

// One line per profession, in value order rather than row order: the second value goes to defence
// row 2 and the third to row 1. Profession 3 holds 0, 0, 0, 4, 3; skill 4 raises that to 1, 1, 1,
// 5, 4, and skill 68 then turns it into 1, 1, 1, 9, 4.
const std::array<std::array<int16_t, kHeroProfessionStatCount>, kHeroProfessionCount> gHeroProfessionStatTable = {{
    {0, 0, 0, 1, 4},
    {0, 0, 0, 0, 3},
    {0, 0, 0, 0, 3},
    {0, 0, 0, 4, 3},
    {0, 0, 0, 0, 3},
    {0, 0, 0, 1, 3},
    {3, 3, 3, 2, 1},
    {1, 1, 1, 2, 2},
    {3, 3, 3, 2, 0},
    {2, 2, 2, 2, 0},
    {2, 2, 2, 2, 0},
    {2, 2, 2, 1, 1},
    {1, 1, 1, 1, 0},
    {2, 2, 2, 1, 1},
    {2, 2, 2, 2, 2},
    {1, 1, 1, 1, 2},
}};

// Each line is one group size, 1 to 8, with its four variants.
const std::array<std::array<ArmyGroup, kArmyGroupCount>, kRaceCount> gStartingArmyTable = {{
    {{
        G("AHBX"), G("AHIX"), G("AHIX"), G("AHIX"),
        G("AAEG"), G("AHBX+AHIX"), G("AHIX+AHIX"), G("AHMX"),
        G("AAEG+AHIX"), G("AHIX+AHMX"), G("AHIX+AHMX"), G("AHCX"),
        G("AAEG+AHMX"), G("AHMX+AHMX"), G("AHCX+AHIX"), G("AHDX"),
        G("AHDX+AHIX"), G("AHCX+AHMX"), G("AHCX+AAEG"), G("AHGR"),
        G("AHDX+AHMX"), G("AHMX+AHMX+AHMX"), G("AHMX+AHMX+AAEG"), G("AHGR+AHIX"),
        G("AHDX+AHMX+AHIX"), G("AHGR+AHMX"), G("AHMX+AHMX+AHMX+AHIX"), G("AHDX+AHCX"),
        G("AHDX+AHDX"), G("AHGW+AHMX+AHIX"), G("AHMX+AHMX+AHMX+AHMX"), G("AHDX+AHCX+AHIX"),
    }},
    {{
        G("ADBX"), G("ADSX"), G("ADIX"), G("ADBX"),
        G("ADBX+ADSX"), G("ADBX+ADIX"), G("ADSX+ADIX"), G("ADMX"),
        G("ADBX+ADSX+ADIX"), G("ADBX+ADMX"), G("ADIX+ADMX"), G("ADMX+ADSX"),
        G("ADBX+ADSX+ADMX"), G("ADNX"), G("ADIX+ADIX+ADIX+ADIX"), G("ADJX"),
        G("ADNX+ADBX"), G("ADJX+ADBX"), G("ADMX+ADMX+ADSX"), G("ADGX"),
        G("ADJX+ADMX"), G("ADMX+ADMX+ADMX"), G("ADMX+ADMX+ADBX+ADIX"), G("ADGX+ADBX"),
        G("ADNX+ADMX+ADBX"), G("ADGX+ADMX"), G("ADMX+ADMX+ADMX+ADBX"), G("ADJX+ADMX+ADSX"),
        G("ADJX+ADNX"), G("ADGX+ADMX+ADBX"), G("ADMX+ADMX+ADMX+ADMX"), G("ADNX+ADMX+ADBX+ADSX"),
    }},
    {{
        G("AUBX"), G("AUIX"), G("AUIX"), G("AUBX"),
        G("AUIX+AUBX"), G("AUJX"), G("AUKX"), G("AUIX+AUIX"),
        G("AUIX+AUIX+AUBX"), G("AUBX+AUKX"), G("AUBX+AUJX"), G("AUXX"),
        G("AUBX+AUKX+AUIX"), G("AUKX+AUJX"), G("AUMX"), G("AULX"),
        G("AUMX+AUBX"), G("AUMX+AUIX"), G("AUKX+AUKX+AUBX"), G("AULX+AUIX"),
        G("AUMX+AUKX"), G("AUMX+AUIX+AUBX"), G("AUKX+AUKX+AUIX+AUBX"), G("AUGX"),
        G("AUMX+AUKX+AUBX"), G("AUMX+AUJX+AUIX"), G("AUKX+AUKX+AUXX"), G("AUGX+AUBX"),
        G("AUMX+AUMX"), G("AUMX+AUKX+AUIX+AUBX"), G("AUMX+AULX"), G("AUGX+AUKX"),
    }},
    {{
        G("ABBX"), G("ABIX"), G("ABIX"), G("ABIX"),
        G("ABIX+ABIX"), G("ABIX+ABBX"), G("AMIX"), G("ABIX+ABIX"),
        G("ABIX+ABIX+ABIX"), G("ABIX+AMIX"), G("ABIX+ABIX+ABBX"), G("ABCX"),
        G("ABIX+ABCX"), G("AAPE"), G("ABIX+ABIX+ABIX+ABBX"), G("ABIX+ABIX+ABIX+ABIX"),
        G("AAPE+ABIX"), G("AAPE+ABIX"), G("ABCX+ABIX+ABIX"), G("ABGX"),
        G("AAPE+ABIX+ABIX"), G("AAPE+AMIX"), G("ABCX+ABIX+ABIX+ABIX"), G("ABGX+ABIX"),
        G("AAPE+ABCX"), G("AAPE+ABIX+ABIX+ABIX"), G("AAPE+AMIX+ABIX"), G("ABGX+AMIX"),
        G("AAPE+AAPE"), G("AAPE+ABCX+ABIX"), G("AAPE+AMIX+ABIX+ABIX"), G("ABGX+ABIX+ABIX+ABIX"),
    }},
    {{
        G("ABBX"), G("ABBX"), G("ABBX"), G("ABBX"),
        G("AMIX"), G("AMIX"), G("AMIX"), G("AMIX"),
        G("AMIX+ABBX"), G("AOXX"), G("AMIX+ABBX"), G("AOXX"),
        G("AMIX+ABBX+ABBX"), G("AMIX+AMIX"), G("AOXX+ABBX"), G("AMIX+AMIX"),
        G("AMIX+AMIX+ABBX"), G("AOXX+AMIX"), G("AMIX+AMIX+ABBX"), G("AOXX+AMIX"),
        G("AMIX+AMIX+AMIX"), G("AOXX+AMIX+ABBX"), G("AOXX+AOXX"), G("AOXX+AMIX+ABBX"),
        G("AMIX+AMIX+AMIX+ABBX"), G("AOXX+AOXX+ABBX"), G("AOXX+AMIX+AMIX"), G("AOXX+AMIX+AMIX"),
        G("AMGX"), G("AMGX"), G("AMIX+AMIX+AMIX+AMIX"), G("AOXX+AOXX+AMIX"),
    }},
    {{
        G("AOBX"), G("AOSX"), G("AOSX"), G("AOBX"),
        G("AOIX"), G("AOSX+AOSX"), G("AOBX+AOSX"), G("AOBX+AOSX"),
        G("AOIX+AOBX"), G("AOIX+AOSX"), G("AOXX"), G("AOSX+AOSX+AOSX"),
        G("AOIX+AOIX"), G("AOXX+AOSX"), G("AOIX+AOSX+AOBX"), G("AOMX"),
        G("AOXX+AOIX"), G("AOJX"), G("AOIX+AOIX+AOSX"), G("AOMX+AOBX"),
        G("AOGX"), G("AOJX+AOSX"), G("AOMX+AOIX"), G("AOXX+AOIX+AOBX"),
        G("AOGX+AOSX"), G("AOJX+AOIX"), G("AOIX+AOIX+AOIX+AOBX"), G("AOMX+AOXX"),
        G("AOGX+AOIX"), G("AOGX+AOBX+AOSX"), G("AOIX+AOIX+AOIX+AOIX"), G("AOXX+AOXX+AOIX"),
    }},
    {{
        G("AEBX"), G("AEIX"), G("AEBX"), G("AEIX"),
        G("AEMX"), G("AEIX+AEBX"), G("AEIX+AEIX"), G("AEMX"),
        G("AEMX+AEBX"), G("AEMX+AEIX"), G("AENX"), G("AECX"),
        G("AECX+AEBX"), G("AECX+AEIX"), G("AEMX+AEMX"), G("AENX+AEIX"),
        G("AENX+AEMX"), G("AECX+AEMX"), G("AEDX+AEBX"), G("AECX+AEIX+AEBX"),
        G("AEGX"), G("AEDX+AEMX"), G("AECX+AECX"), G("AECX+AENX"),
        G("AEGX+AEBX"), G("AEMX+AEMX+AECX"), G("AEDX+AENX"), G("AEDX+AECX"),
        G("AEGX+AEMX"), G("AEGX+AEIX+AEBX"), G("AEDX+AENX+AEBX"), G("AECX+AECX+AEMX"),
    }},
    {{
        G("AEBX"), G("AWIX"), G("AEBX"), G("AWIX"),
        G("AWMX"), G("AWIX+AEBX"), G("AWIX+AWIX"), G("AWMX"),
        G("AWMX+AEBX"), G("AWMX+AWIX"), G("AWNX"), G("AWCX"),
        G("AWCX+AEBX"), G("AWJX"), G("AWMX+AWMX"), G("AWNX+AWIX"),
        G("AWNX+AWMX"), G("AWCX+AWMX"), G("AWJX+AEBX"), G("AWMX+AWMX+AEBX"),
        G("AWGX+AEBX"), G("AWJX+AWMX"), G("AWMX+AWMX+AWMX"), G("AWCX+AWNX"),
        G("AWGX+AWMX"), G("AWMX+AWJX+AWIX"), G("AWJX+AWNX"), G("AWJX+AWCX"),
        G("AWGX+AWCX"), G("AWGX+AWNX"), G("AWJX+AWJX"), G("AWNX+AWNX+AWMX"),
    }},
    {{
        G("AEBX"), G("AKIX"), G("AEBX"), G("AUIX"),
        G("AKMX"), G("AUIX+AEBX"), G("AUIX+AKIX"), G("AKMX"),
        G("AKMX+AEBX"), G("AKMX+AUIX"), G("AKCX"), G("AUIX+AUIX+AUIX"),
        G("AKCX+AEBX"), G("AKCX+AUIX"), G("AKNX"), G("AKNX"),
        G("AKNX+AEBX"), G("AKNX+AUIX"), G("AKNX+AKIX"), G("AKJX+AEBX"),
        G("AKNX+AKMX"), G("AKNX+AUIX+AUIX"), G("AKNX+AKIX+AEBX"), G("AKGX+AEBX"),
        G("AKGX+AEBX"), G("AKNX+AKMX+AEBX"), G("AKNX+AKCX"), G("AKNX+AUIX+AUIX+AUIX"),
        G("AKGX+AKCX"), G("AKNX+AKNX"), G("AKGX+AUIX+AUIX+AEBX"), G("AKNX+AKMX+AKMX"),
    }},
}};
