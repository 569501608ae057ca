#pragma once
// The neutral placement's world: a square map of grass (or of what the test draws) 64 to 256
// cells wide with its path grid and scene, a hosting session whose outgoing messages are
// recorded, and the building and unit types the placement names: the twelve resource sites at
// their list indices, the three watchtowers, the two special sites and the three creatures.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "net/BuildingCreationMessage.h"
#include "net/UnitCreationMessage.h"
#include "rules/SideRecord.h"
#include "scenario/GameSession.h"
#include "scenario/RandomMapDice.h"
#include "scenario/SessionHooks.h"
#include "scenario/StartPositions.h"
#include "tests/net/MapItemWorld.h"

#include <cstring>
#include <string>
#include <vector>

namespace neutraltest {

inline constexpr int16_t kTowerHitPoints = 200;
inline constexpr int16_t kTowerArmor = 4;
inline constexpr int16_t kTowerDamage = 9;
inline constexpr int16_t kTowerRange = 12;

// What the placement asks of the screens.
class RecordingHooks : public SessionHooks {
public:
    std::vector<int32_t> closedDialogs;
    std::vector<int32_t> cursors;
    void CloseDialog(int32_t dialog) override { closedDialogs.push_back(dialog); }
    void SetCursorShape(int32_t shape) override { cursors.push_back(shape); }
};

class NeutralPlacementWorld : public nettest::MapItemWorld {
protected:
    void SetUp() override {
        MapItemWorld::SetUp();
        // The shared dice from a fixed seed, never the clock: every test draws the same.
        gRandomUnseeded = 0;
        SeedRandom(1);
        SetSessionHooks(&mHooks);
        for (SideRecord& side : gSides) side = SideRecord{};
        gBuildingTypeCount = kBuildingTypeSlots;
        const char* resourceCodes[4] = {"BRG", "BRM", "BRC", "BRS"};
        const int16_t firstIndex[4] = {15, 42, 32, 48};
        for (int kind = 0; kind < 4; ++kind) {
            for (int digit = 0; digit < 3; ++digit) {
                const std::string code = std::string(resourceCodes[kind]) + static_cast<char>('0' + digit);
                DefineBuilding(static_cast<int16_t>(firstIndex[kind] + digit), code.c_str(), 2, 2);
            }
        }
        DefineBuilding(60, "BWTC", 2, 2);
        DefineBuilding(61, "BWTR", 2, 2);
        DefineBuilding(62, "BWTM", 2, 2);
        for (int16_t slot = 60; slot <= 62; ++slot) {
            BuildingType& tower = gBuildingTypes[slot];
            tower.hitPoints = kTowerHitPoints;
            tower.armor = kTowerArmor;
            tower.rateOfFire = 8;
            tower.attack.damage = kTowerDamage;
            tower.attack.range = kTowerRange;
            std::strcpy(tower.name, "Watchtower");
        }
        DefineBuilding(63, "BMSH", 2, 2);
        DefineBuilding(64, "BZMA", 2, 2);
        const char* creatures[3] = {"ACSH", "ACCO", "ACGO"};
        for (int i = 0; i < 3; ++i) {
            UnitType& type = gUnitTypes[8 + i];
            type = UnitType{};
            type.code = MakeFourCharCode(creatures[i]);
            type.footprintWidth = 1;
            type.footprintHeight = 1;
            type.hitPoints = 30;
        }
        gUnitTypeCount = 11;
        gLobbyPlayerCount = 2;
        BuildSquare(64, '.');
    }

    void TearDown() override {
        SetSessionHooks(nullptr);
        MapItemWorld::TearDown();
    }

    static void DefineBuilding(int16_t slot, const char* code, uint8_t width, uint8_t height) {
        gBuildingTypes[slot] = BuildingType{};
        gBuildingTypes[slot].code = MakeFourCharCode(code);
        gBuildingTypes[slot].footprintWidth = width;
        gBuildingTypes[slot].footprintHeight = height;
        gBuildingTypes[slot].hitPoints = 100;
    }

    static std::vector<std::string> Square(int32_t size, char fill) {
        return std::vector<std::string>(static_cast<size_t>(size), std::string(static_cast<size_t>(size), fill));
    }

    // A map of the rows (square, 64-256 cells), with the map's size set to theirs.
    void Build(const std::vector<std::string>& rows) {
        BuildWorld(rows);
        uint8_t header[84] = {};
        StoreI32(header + 76, mWidth);
        StoreI32(header + 80, mHeight);
        ASSERT_EQ(mMap->SetSizeFromHeader(header, sizeof header), 0);
        mScene = std::make_unique<Scene>(mHeight);
        gScene = mScene.get();
    }
    void BuildSquare(int32_t size, char fill) {
        Build(Square(size, fill));
        gRandomMapSize = size;
    }

    static void ActivateSide(int side, int32_t x, int32_t y, int16_t race = 0) {
        gSides[side].active = 1;
        gSides[side].race = race;
        gSides[side].startX = x;
        gSides[side].startY = y;
    }

    std::vector<BuildingCreationRecord> Buildings() const {
        std::vector<BuildingCreationRecord> out;
        for (const GameMessage& message : SentOf(kBuildingCreationMessage)) {
            out.push_back(BuildingCreationRecord::Decode(message.payload));
        }
        return out;
    }
    // Buildings sent whose code starts with the text.
    int32_t BuildingsOf(const char* prefix) const {
        int32_t n = 0;
        for (const BuildingCreationRecord& record : Buildings()) {
            const FourCharText text = FourCharCodeText(record.code);
            n += std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0 ? 1 : 0;
        }
        return n;
    }
    std::vector<UnitCreationRecord> Units() const {
        std::vector<UnitCreationRecord> out;
        for (const GameMessage& message : SentOf(kUnitCreationMessage)) {
            out.push_back(UnitCreationRecord::Decode(message.payload));
        }
        return out;
    }

    RecordingHooks mHooks;
};

}  // namespace neutraltest
