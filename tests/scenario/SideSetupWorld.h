#pragma once
// The side set-up tests' world: the message tests' map, grid, scene and object manager on an open
// 30 x 20 field, with unit types for the codes of race 0's starting army (all walkers of one
// cell) and the eight hero types after them. The units the creations make are freed again.

#include "engine/core/FourCharCode.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/UnitCreationMessage.h"
#include "rules/GameDataTables.h"
#include "scenario/SideSetup.h"
#include "tests/net/UnitMessageWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace sidesetuptest {

inline const std::vector<std::string> kOpenField(20, std::string(30, '.'));

// Race 0's army codes, each a standard type.
inline constexpr const char* kArmyCodes[] = {"AHBX", "AHIX", "AAEG", "AHMX", "AHCX", "AHDX", "AHGR", "AHGW"};
inline constexpr int kArmyTypeCount = 8;

class SideSetupWorld : public nettest::UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        BuildWorld(kOpenField);
        mScene = std::make_unique<Scene>(mHeight);
        gScene = mScene.get();
        for (int i = 0; i < kArmyTypeCount; ++i) DefineWalker(i, MakeFourCharCode(kArmyCodes[i]));
        gUnitTypeCount = kArmyTypeCount;
        for (int race = 0; race < kHeroUnitRaceCount; ++race) {
            DefineWalker(kArmyTypeCount + race, gHeroUnitCodes[static_cast<size_t>(race)]);
        }
        for (SideRecord& side : gSides) side = SideRecord{};
        for (int side = 0; side < kPlayerSideCount; ++side) {
            gSides[side].active = 1;
            gSides[side].startX = 15;
            gSides[side].startY = 10;
        }
        gLocalPlayer = 0;
    }

    static void DefineWalker(int slot, uint32_t code) {
        UnitType& type = gUnitTypes[slot];
        type = UnitType{};
        type.code = code;
        type.movementClass = 0;
        type.footprintWidth = 1;
        type.footprintHeight = 1;
        type.hitPoints = 30;
    }

    // The units of the side made by the creations sent so far.
    std::vector<Unit*> MadeUnits(int16_t side) {
        FlushPendingUnitCreations();
        std::vector<Unit*> units;
        for (GameObject* o = mObjects.FirstObjectOf(side); o != nullptr; o = o->GetNextOfPlayer()) {
            if (Unit* unit = ObjectCast<Unit>(o)) units.push_back(unit);
        }
        return units;
    }
};

}  // namespace sidesetuptest
