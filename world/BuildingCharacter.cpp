// What a building is called and what it is: its shown name, keep and special-site tests, the
// race tables of trainers and production panels, and what it gives its owner's army.

#include "world/Building.h"

#include "engine/core/FourCharCode.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "world/ObjectManager.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Answers questions about a building from its four-letter code, its type row and its owner's race.
// The trainer and panel tests look the race up on each call and match the code against that race's
// row, so a building that changes hands is judged by its new owner's race with no further step.
// Names come from the individual name if there is one, else from the type table with a level
// added. Apart from SetCharacter, which stores the flag and name, nothing here changes the
// building.
constexpr int kRaces = 9;
// Type rows 53-55 are levelled by their row; rows below 15 are the keeps.
constexpr int16_t kFirstRowLevelledByRow = 53;
constexpr int16_t kLastRowLevelledByRow = 55;
constexpr int16_t kKeepRows = 15;

// A code list per race; "K?" entries stand for the five levels of one keep family.
struct CodeSet {
    // Unused places are null, which InSet takes as the end of the list. The longest row, the fifth
    // of kProductionPanels, fills all 16, so one more code there needs a larger array.
    const char* codes[16];
};

// Letters are compared exactly here, while IsKeep and GetArmySupport fold the second letter to
// upper case first.
bool InSet(uint32_t code, const CodeSet& set) {
    for (const char* entry : set.codes) {
        if (entry == nullptr) return false;
        if (entry[0] == '*') {
            // "*KP" covers BKP0-BKP4.
            if (FourCharCodeChar(code, 0) == 'B' && FourCharCodeChar(code, 1) == entry[1] &&
                FourCharCodeChar(code, 2) == entry[2] && FourCharCodeChar(code, 3) >= '0' &&
                FourCharCodeChar(code, 3) <= '4') {
                return true;
            }
        } else if (code == MakeFourCharCode(entry)) {
            return true;
        }
    }
    return false;
}

// These codes pass before the owner's race is looked up, so they count even when the owner is not
// a valid side.
bool AnyRace(uint32_t code) {
    for (const char* c : {"BAE0", "BAE1", "BAE2", "BASH"}) {
        if (code == MakeFourCharCode(c)) return true;
    }
    return false;
}

// Every code here is also covered by the same race's row in kProductionPanels, so a unit producer
// is always a production building too; keep that when adding codes. The second and third races
// train only in BKP4, though their panels open for BKP0 to BKP4.
constexpr CodeSet kUnitProducers[kRaces] = {
    {{"*KP", "BABA", "BPLI", "BPSB", "BPSM"}},
    {{"BKP4", "BABA", "BPSM"}},
    {{"BKP4", "BPTO", "BAGR"}},
    {{"*KH", "BPAR"}},
    {{"*KH", "BPAR", "BPHG", "BPSM", "BPCO"}},
    {{"*KH", "BPAR", "BPHG", "BPDU", "BPST", "BPCV"}},
    {{"*KT", "BATL", "BPMP"}},
    {{"*KT", "BATL", "BPWT", "BPMP"}},
    {{"*KT", "BATL", "BPTO", "BAGR", "BPMP"}},
};

constexpr CodeSet kProductionPanels[kRaces] = {
    {{"*KP", "BABA", "BPAC", "BPCA", "BPLI", "BPMA", "BPSB", "BPSM"}},
    {{"*KP", "BABA", "BPAC", "BPIN", "BPLI", "BPMA", "BPSM"}},
    {{"*KP", "BAGR", "BPBA", "BPDA", "BPDU", "BPLI", "BPSM", "BPTO"}},
    {{"*KH", "*KT", "BATL", "BPAC", "BPAR", "BPCA", "BPCO", "BPDA", "BPDS", "BPHE", "BPMA", "BPMP", "BPST"}},
    {{"*KH", "*KT", "BATL", "BPAC", "BPAR", "BPCA", "BPCO", "BPDA", "BPDS", "BPHE", "BPMA", "BPMP", "BPST",
      "BPHG", "BPIN", "BPSM"}},
    {{"*KH", "*KT", "BATL", "BPAC", "BPAR", "BPCA", "BPCV", "BPDS", "BPDU", "BPHE", "BPHG", "BPMA", "BPMP",
      "BPST"}},
    {{"*KT", "BATL", "BPAC", "BPCA", "BPDS", "BPHE", "BPMA", "BPMP"}},
    {{"*KT", "BATL", "BPAC", "BPHE", "BPIN", "BPMP", "BPST", "BPWT"}},
    {{"*KT", "BATL", "BAGR", "BPAC", "BPDA", "BPDU", "BPMP", "BPTO"}},
};

// The -1 for an invalid side fails the callers' range check before it can index a table.
int16_t OwnerRace(int16_t owner) { return IsValidSide(owner) ? gSides[owner].race : int16_t{-1}; }

}  // namespace

void Building::FormatName(char* out, size_t size) const {
    if (out == nullptr || size == 0) return;
    // Emptied first, so a type index outside the table leaves an empty string and not the buffer's
    // old contents.
    out[0] = '\0';
    if (gGameMode != kGameModeTutorial && IsNamed()) {
        char name[kCharacterNameSize + 1];
        GetStatsName(name);
        if (name[0] != '\0') {
            std::snprintf(out, size, "%s", name);
            return;
        }
    }
    if (mTypeIndex < 0 || mTypeIndex >= kBuildingTypeSlots) return;
    const BuildingType& type = gBuildingTypes[mTypeIndex];
    char typeName[kTypeNameSize + 1];
    // The name is copied at its full fixed width and terminated here, so a table name that fills
    // its field is still printed correctly.
    std::memcpy(typeName, type.name, kTypeNameSize);
    typeName[kTypeNameSize] = '\0';
    int level = GetLevel();
    if (mTypeIndex >= kFirstRowLevelledByRow && mTypeIndex <= kLastRowLevelledByRow) {
        // Row 53 gives 1, row 54 gives 2 and row 55 gives 3, whatever GetLevel returns.
        level = mTypeIndex - (kFirstRowLevelledByRow - 1);
    } else if (mTypeIndex < kKeepRows) {
        // Keep levels are shown from 1: a keep with GetLevel 0 reads "(1)". For other types level
        // 0 means no suffix at all.
        level = GetLevel() + 1;
    }
    if (level == 0) {
        std::snprintf(out, size, "%s", typeName);
    } else {
        std::snprintf(out, size, "%s (%d)", typeName, level);
    }
}

bool Building::IsKeep() const {
    return std::toupper(static_cast<unsigned char>(FourCharCodeChar(GetCode(), 1))) == 'K';
}

bool Building::IsSpecial(uint32_t code) {
    for (const char* c : {"BZMA", "BMSH", "BZPY", "BZSP"}) {
        if (code == MakeFourCharCode(c)) return true;
    }
    return false;
}

bool Building::IsUnitProducer() const {
    const uint32_t code = GetCode();
    if (AnyRace(code)) return true;
    const int16_t race = OwnerRace(mOwner);
    return race >= 0 && race < kRaces && InSet(code, kUnitProducers[race]);
}

bool Building::IsProductionBuilding() const {
    const uint32_t code = GetCode();
    if (AnyRace(code)) return true;
    const int16_t race = OwnerRace(mOwner);
    return race >= 0 && race < kRaces && InSet(code, kProductionPanels[race]);
}

int16_t Building::GetArmySupport() const {
    // A building still being worked on gives nothing yet, and resource sites never do.
    if (mWorkPending || YieldsResources()) return 0;
    const uint32_t code = GetCode();
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(FourCharCodeChar(code, 1))));
    // Among the W codes only those with T as third letter count. This must return before the
    // default of 2 below, which would otherwise cover the rest.
    if (second == 'W') return FourCharCodeChar(code, 2) == 'T' ? 2 : 0;
    if (second == 'M' || code == MakeFourCharCode("BAGR")) return 0;
    if (second == 'K') return 2;
    if (code == MakeFourCharCode("BPOH")) return 3;
    return 2;
}

bool Building::IsFirstSelected() const { return gObjects != nullptr && gObjects->GetFirstSelected() == this; }

void Building::SetCharacter(bool flag, const char* name) {
    mCharacterFlag = flag ? 1 : 0;
    // Clearing the whole array and copying at most one byte less than its size keeps the name
    // terminated. A null name just erases the old one; a name pointing into mCharacterName itself
    // would be wiped before the copy.
    std::memset(mCharacterName, 0, sizeof mCharacterName);
    if (name != nullptr) std::strncpy(mCharacterName, name, sizeof mCharacterName - 1);
}
