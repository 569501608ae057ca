/*
 * Gives rule tests a world by pointing the game's globals at objects that the fixture owns. SetUp
 * writes the tables and side records, builds the tree, clears the research state and then connects
 * the scene, panel, object list, map and sound sink; TearDown disconnects them before the members
 * are destroyed. The Add helpers create an object with its sprite and enter it in the object list,
 * while the recorders collect calls for a test to read back. Because the state is global, only one
 * such fixture can be live at a time, and a derived fixture must call the base SetUp first and the
 * base TearDown last.
 */
#pragma once
// A small game world for the technology, research, cost, availability and combat rules: the type
// tables filled with every standard code, a freshly built tree, cleared research state, seven
// human sides of chosen races, and recording stand-ins for the scene, panel, fog, map and
// message box. Objects made through the fixture live until the test ends.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "tests/map/MapTestSupport.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "rules/AdvisorNotices.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "rules/TechAvailability.h"
#include "rules/TechTree.h"
#include "rules/TypeCodeTables.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "tests/engine/core/ScriptedRolls.h"
#include "tests/rules/HeroSkillSlots.h"
#include "tests/support/ScopedGameState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

class RecordingScene : public Scene {
public:
    bool PlayAnnouncement(int16_t type) override {
        // Returning true tells the caller that the announcement was played, though it is only
        // noted here.
        announcements.push_back(type);
        return true;
    }
    void MarkAllSpritesSeen() override { allSeen = true; }

    std::vector<int16_t> announcements;
    bool allSeen = false;
};

struct PanelNotice {
    PanelEvent kind;
    int16_t side;
    int32_t objectId;
};

class RecordingHooks : public InterfaceHooks {
public:
    void ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) override { events.push_back({kind, side, objectId}); }
    void InvalidatePanelArea(int16_t area) override { areas.push_back(area); }

    std::vector<PanelNotice> events;
    std::vector<int16_t> areas;
};

struct PostedSoundEvent {
    MapSprite* sprite;
    int32_t on;
    int16_t code;
};
// The sink set in SetUp is a lambda without captures, so it reaches the fixture's list through
// this pointer. Being inline, it is one variable shared by all test files that include the header.
inline std::vector<PostedSoundEvent>* gPostedSoundEvents = nullptr;

class TechTreeTestWorld : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        // Only the codes are filled in below. Prices and all other fields stay zero, so a test
        // that needs them has to set them itself.
        std::memset(gUnitTypes, 0, sizeof gUnitTypes);
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        for (size_t i = 0; i < kStandardUnitCodes.size(); ++i) gUnitTypes[i].code = kStandardUnitCodes[i];
        for (size_t i = 0; i < kHeroUnitCodes.size(); ++i) {
            // Hero codes follow straight after the standard ones, so hero i has the index
            // kStandardUnitCodes.size() + i.
            gUnitTypes[kStandardUnitCodes.size() + i].code = kHeroUnitCodes[i];
        }
        gUnitTypeCount = kStandardUnitTypeCount;
        for (size_t i = 0; i < kBuildingCodes.size(); ++i) gBuildingTypes[i].code = kBuildingCodes[i];
        gBuildingTypeCount = kBuildingTypeCount;

        for (SideRecord& side : gSides) side = SideRecord{};
        for (SideRecord& side : gSides) side.active = 1;
        ResetPlayerState();
        gLocalPlayer = 0;
        gGameMode = 0;
        gGameOver = 0;
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        std::memset(gSideSkillFlags, 0, sizeof gSideSkillFlags);
        gSetupLevelOption = 0;
        std::memset(gPlayerHeroStates, 0, sizeof gPlayerHeroStates);
        gCurrentHero = HeroRecord{};
        heroskills::ClearAll();
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;

        // If the build fails, SetUp stops here with the pointers below not yet set. TearDown still
        // runs, and it copes because it only assigns.
        ASSERT_TRUE(BuildTechTree());
        ClearResearchCounts();
        std::memset(gResearchDone, 0, sizeof gResearchDone);
        ClearResearchGains();
        SetAdvisorBuildingNotices(0);
        SetAdvisorUnitNotices(0);
        gTechAvailability = TechAvailability{};

        gScene = &mScene;
        SetInterfaceHooks(&mPanel);
        gObjects = &mObjects;
        gMap = &mMap;
        gFogOfWar = &mFog;
        gWorldEffects = &mWorldEffects;
        gPathGrid = &mPathGrid;
        gPostedSoundEvents = &mSoundEvents;
        gUnitSoundEventSink = [](MapSprite* sprite, int32_t on, int16_t code) {
            gPostedSoundEvents->push_back({sprite, on, code});
        };
        gRandomUnseeded = 0;
        // A fixed seed makes every test start from the same random sequence, whatever ran before
        // it.
        SeedRandom(1);
    }

    void TearDown() override {
        // These globals point at members that die right after TearDown, so each is cleared while
        // its target still exists.
        gScene = nullptr;
        SetInterfaceHooks(nullptr);
        gObjects = nullptr;
        gMap = nullptr;
        gFogOfWar = nullptr;
        gWorldEffects = nullptr;
        gPathGrid = nullptr;
        gUnitSoundEventSink = nullptr;
        gPostedSoundEvents = nullptr;
        // The heroes are plain pointers to units owned by mObjectsOwned and would dangle once the
        // fixture is gone.
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        gGameMode = -1;
        gGameOver = 0;
        gTechAvailability = TechAvailability{};
        SetAdvisorBuildingNotices(0);
        SetAdvisorUnitNotices(0);
    }

    // A unit of that code on the map for the side; its statistics start from hitPoints 10.
    Unit* AddUnit(int16_t side, const char* code, int16_t hitPoints = 10) {
        UnitStats stats{};
        stats.hitPoints = hitPoints;
        stats.maxHitPoints = hitPoints;
        stats.side = side;
        // Units and buildings draw from the same counter, starting at 100, so no two objects of a
        // test share an id.
        mObjectsOwned.push_back(std::make_unique<Unit>(mNextId++, side, stats));
        // The returned pointer stays valid as more objects are added: a growing vector moves the
        // unique_ptr, not the unit.
        Unit* unit = static_cast<Unit*>(mObjectsOwned.back().get());
        AttachSprite(*unit, code, kSpriteKindUnit);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_TRUE(mObjects.AddToPlayerList(unit));
        return unit;
    }

    // The side's hero, with the given skills in its slots.
    Unit* AddHero(int16_t side, std::initializer_list<int16_t> skills, int16_t hitPoints = 50) {
        // Every side gets the same unit code, whatever its race. What makes it the hero is the
        // flag, the skills and the entry in gPlayerHeroes. A second call for a side replaces that
        // entry but leaves the first unit in the object list.
        Unit* hero = AddUnit(side, "AHHX", hitPoints);
        hero->Stats().heroFlag = 1;
        heroskills::Give(side, skills);
        gPlayerHeroes[side] = hero;
        return hero;
    }

    Building* AddBuildingObject(int16_t side, const char* code, int16_t hitPoints = 100) {
        BuildingStats stats{};
        stats.hitPoints = hitPoints;
        stats.maxHitPoints = hitPoints;
        stats.side = side;
        mObjectsOwned.push_back(std::make_unique<Building>(mNextId++, side, stats));
        Building* building = static_cast<Building*>(mObjectsOwned.back().get());
        AttachSprite(*building, code, kSpriteKindBuilding);
        EXPECT_TRUE(mObjects.AddToPlayerList(building));
        return building;
    }

    // The race is not checked, so a test can also set one that has no tree, such as 9.
    static int16_t Race(int16_t side, int16_t race) { return gSides[side].race = race; }

    // An unknown code reads as 0, the same as a known code that isn't owned. The side is used as
    // an index unchecked and must be 0 to 6.
    static uint8_t Owned(int16_t side, const char* code) {
        const TechEntry* entry = FindTechEntry(C(code));
        return entry != nullptr ? entry->owned[side] : 0;
    }

    static void SetStock(int16_t side, int16_t r0, int16_t r1, int16_t r2, int16_t r3) {
        gSides[side].resources[0] = r0;
        gSides[side].resources[1] = r1;
        gSides[side].resources[2] = r2;
        gSides[side].resources[3] = r3;
    }

    RecordingScene mScene;
    RecordingHooks mPanel;
    ObjectManager mObjects;
    Map mMap{0, 0, 800, 600, 0, 0, 800, 450, 64, 64};
    FogOfWar mFog{false, false};
    WorldEffects mWorldEffects;
    PathGrid mPathGrid{64, 48};
    std::vector<PostedSoundEvent> mSoundEvents;

private:
    void AttachSprite(GameObject& object, const char* code, uint8_t kind) {
        mSprites.push_back(std::make_unique<maptest::TestSprite>(C(code), kind));
        MapSprite* sprite = mSprites.back().get();
        // The link goes both ways, sprite to object and object to sprite, through plain pointers.
        // Ownership stays with the two vectors below.
        sprite->SetOwner(&object);
        object.SetSprite(sprite);
    }

    // Members are destroyed in reverse order: the objects go first, then their sprites, and only
    // after those the object list, map and scene declared above.
    std::vector<std::unique_ptr<MapSprite>> mSprites;
    std::vector<std::unique_ptr<GameObject>> mObjectsOwned;
    int32_t mNextId = 100;
};
