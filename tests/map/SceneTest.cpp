// The scene: its sorted row lists under any sequence of inserts and moves, the tick with its sweep,
// active list and near-view pass, the fog pass, visibility, drawing order and the queries.

#include "tests/map/MapFixture.h"

#include "map/FeatureSprite.h"
#include "map/TimedAnimationSprite.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/ResearchState.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/Unit.h"

#include <algorithm>
#include <list>
#include <random>

namespace maptest {
namespace {

// Fog that records what the passes ask of it.
class RecordingFog : public FogOfWar {
public:
    RecordingFog() : FogOfWar(true, false) {}
    struct Circle {
        int32_t x, y, radius, eye;
    };
    // Only the tiles listed in visible count as visible; an empty list means total fog.
    bool IsTileVisible(int32_t column, int32_t row) const override {
        return std::find(visible.begin(), visible.end(), std::pair{column, row}) != visible.end();
    }
    // A recheck has no eye height, so that field is stored as 0 to share the Circle type.
    void MarkAreaForRecheck(int32_t x, int32_t y, int32_t radius) override { rechecks.push_back({x, y, radius, 0}); }
    // Records the call and returns false; nothing is revealed, so IsTileVisible does not change
    // with it.
    bool RevealCircle(int32_t x, int32_t y, int32_t radius, int32_t, int32_t, int32_t eye) override {
        reveals.push_back({x, y, radius, eye});
        return false;
    }
    void HidePendingCells(int32_t, int32_t, int32_t, int32_t) override { ++hides; }
    std::vector<Circle> reveals;
    std::vector<Circle> rechecks;
    std::vector<std::pair<int32_t, int32_t>> visible;
    int hides = 0;
};

class SceneTest : public MapFixture {
protected:
    // The tick and pass counters are globals that would carry over from the test before. The tests
    // that count to the fourth, twentieth or hundredth tick need them to start at 0.
    void SetUp() override {
        MapFixture::SetUp();
        BuildMap(64, 64);
        gSceneTickPhase = 0;
        gSceneSweepCounter = 0;
        gVisibilityPassCounter = 0;
        gLocalPlayer = 0;
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gSightBonus, 0, sizeof gSightBonus);
    }
    // The kept objects are destroyed first, while the base fixture's world still stands.
    void TearDown() override {
        mOwned.clear();
        gInGame = 0;
        ResetPlayerState();
        std::memset(gAlliances, 0, sizeof gAlliances);
        MapFixture::TearDown();
    }
    // A sprite of the kind filed at a tile; the scene owns it.
    TestSprite* Put(int32_t x, int32_t y, uint8_t kind = kSpriteKindFeature, GameObject* owner = nullptr) {
        auto* sprite = new TestSprite(0, kind);
        // The link is made from both ends: placing gives the sprite its owner, and SetSprite gives
        // the owner its sprite.
        sprite->PlaceAtTile(x, y, owner);
        if (owner != nullptr) owner->SetSprite(sprite);
        return sprite;
    }
    // Objects the test keeps; one whose sprite the scene destroys goes with it instead.
    Unit* MakeUnit(int16_t owner, int16_t hitPoints = 10, bool kept = true) {
        UnitStats stats{};
        stats.hitPoints = hitPoints;
        auto* unit = new Unit(static_cast<int32_t>(mObjectsMade++), owner, stats);
        // With kept false the test must not hold the unit, or it would be deleted a second time
        // after the scene has destroyed it with its sprite.
        if (kept) mOwned.emplace_back(unit);
        return unit;
    }
    Building* MakeBuilding(int16_t owner, int16_t hitPoints = 10) {
        BuildingStats stats{};
        stats.hitPoints = hitPoints;
        // Ids come from the counter that MakeUnit also uses, so a unit and a building never share
        // one within a test.
        auto* building = new Building(static_cast<int32_t>(mObjectsMade++), owner, stats);
        mOwned.emplace_back(building);
        return building;
    }
    std::vector<MapSprite*> Row(int32_t y) const {
        std::vector<MapSprite*> out;
        for (MapSprite* s = mScene->RowHead(y); s != nullptr; s = s->rowNext) out.push_back(s);
        return out;
    }
    int mObjectsMade = 1;
    std::vector<std::unique_ptr<GameObject>> mOwned;
};

TEST_F(SceneTest, RowsStaySortedUnderRandomInsertsMovesAndRemovals) {
    // The model: per row the sprites in list order; a newcomer goes before the first sprite whose
    // column is not smaller than its own.
    std::vector<std::list<MapSprite*>> model(64);
    // In a row with columns 3, 5, 7 a new 5 goes between 3 and the old 5. The row is read from the
    // sprite after the scene has filed it, so the model relies on the scene to bring rows outside
    // the map into 0 to 63.
    auto insertInModel = [&](MapSprite* s) {
        auto& row = model[static_cast<size_t>(s->tileY)];
        auto at = std::find_if(row.begin(), row.end(), [s](MapSprite* o) { return o->tileX >= s->tileX; });
        row.insert(at, s);
    };
    auto removeFromModel = [&](MapSprite* s) {
        for (auto& row : model) row.remove(s);
    };
    // The fixed seed makes a failing step come again on the next run of the same build.
    std::mt19937 random(1234);
    std::vector<MapSprite*> filed;
    std::vector<MapSprite*> removed;
    for (int step = 0; step < 3000; ++step) {
        // With nothing filed the only possible step is an insert. Otherwise 0 inserts, 1 moves by
        // pixel, 2 moves by tile and 3 takes out.
        const int op = filed.empty() ? 0 : static_cast<int>(random() % 4);
        if (op == 0) {
            // Few columns, so equal columns are common.
            MapSprite* s = Put(static_cast<int32_t>(random() % 12), static_cast<int32_t>(random() % 64));
            insertInModel(s);
            filed.push_back(s);
        } else {
            MapSprite* s = filed[random() % filed.size()];
            // The sprite leaves the model before the move and is put in again after it, even when
            // its tile stays the same. A moved sprite is thus expected ahead of others in its
            // column.
            removeFromModel(s);
            if (op == 1) {
                // Offsets 5 and 3 stay inside a tile of 32 by 24, so the pixel falls in the drawn
                // column and row.
                s->MoveToPixel(static_cast<int32_t>(random() % 12) * 32 + 5, static_cast<int32_t>(random() % 64) * 24 + 3);
                insertInModel(s);
            } else if (op == 2) {
                // Columns run from -1 to 12 and rows from -3 to 66, so some moves go past the
                // left, top and bottom edges.
                s->SetTile(static_cast<int32_t>(random() % 14) - 1, static_cast<int32_t>(random() % 70) - 3);
                insertInModel(s);
            } else {
                s->LeaveScene();
                filed.erase(std::find(filed.begin(), filed.end(), s));
                removed.push_back(s);
            }
        }
        for (int32_t y = 0; y < 64; ++y) {
            const std::vector<MapSprite*> expected(model[static_cast<size_t>(y)].begin(), model[static_cast<size_t>(y)].end());
            ASSERT_EQ(Row(y), expected) << "row " << y << " after step " << step;
            // The walk from the tail checks the rowPrev links, which the forward walk never
            // touches. A removal that mends only one direction fails here.
            std::vector<MapSprite*> backwards;
            for (MapSprite* s = mScene->RowTail(y); s != nullptr; s = s->rowPrev) backwards.push_back(s);
            std::reverse(backwards.begin(), backwards.end());
            ASSERT_EQ(backwards, expected) << "row " << y << " backwards after step " << step;
        }
    }
    for (MapSprite* s : filed) EXPECT_EQ(s->inRow, 1);
    for (MapSprite* s : removed) {
        EXPECT_EQ(s->inRow, 0);
        // A sprite that has left the scene is no longer the scene's to free, so the test deletes
        // it; those still filed stay with the scene.
        delete s;
    }
}

TEST_F(SceneTest, TheLaterOfTwoSpritesOnATileIsDrawnOnTopAndFoundFirst) {
    std::vector<const MapSprite*> drawn;
    TestSprite* first = Put(5, 5);
    TestSprite* second = Put(5, 5);
    TestSprite* left = Put(3, 5);
    TestSprite* above = Put(9, 4);
    for (TestSprite* s : {first, second, left, above}) s->drawLog = &drawn;
    // The later sprite was filed ahead of the earlier one with the same column, and the search
    // meets it first.
    EXPECT_EQ(mScene->SpriteAtTile(5, 5), second);
    EXPECT_EQ(mScene->SpriteAtTile(4, 5), nullptr);
    EXPECT_EQ(mScene->SpriteAtTile(64, 5), nullptr);
    mScene->DrawSprites(nullptr);
    // Rows are drawn from the top down, and each row from its tail to its head. Row 5 is listed as
    // left, second, first, so it is drawn as first, second, left.
    EXPECT_EQ(drawn, (std::vector<const MapSprite*>{above, first, second, left}));

    // A row past the map is the last row, and the sprite's tile says so.
    TestSprite* low = Put(5, 300);
    EXPECT_EQ(low->tileY, 63);
    EXPECT_EQ(mScene->SpriteAtTile(5, 63), low);
}

TEST_F(SceneTest, OnlySpritesNearTheViewThatAreVisibleOrSeenAreDrawn) {
    // The view shows columns 0 to 24 and rows 0 to 18. With the margins, drawing reaches column 34
    // and row 32, so (30, 25) is in and (40, 50) is out.
    TestSprite* near = Put(30, 25);
    TestSprite* far = Put(40, 50);
    TestSprite* hidden = Put(10, 10);
    TestSprite* remembered = Put(11, 10);
    hidden->visible = 0;
    remembered->visible = 0;
    remembered->seen = 1;
    mScene->DrawSprites(nullptr);
    EXPECT_EQ(near->draws, 1) << "within ten columns and fourteen rows of the view";
    EXPECT_EQ(far->draws, 0);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(remembered->draws, 1);
    mMap->PlaceView(30, 40);
    mScene->DrawSprites(nullptr);
    EXPECT_EQ(far->draws, 1);
}

TEST_F(SceneTest, TheSweepRemovesFinishedEffectsAnywhereEveryHundredTicks) {
    // Far from the view, where only the sweep reaches them; two share row 0.
    TestSprite* a = Put(60, 0, kSpriteKindTimedAnimation);
    TestSprite* b = Put(62, 0, kSpriteKindTimedAnimation);
    TestSprite* c = Put(50, 60, kSpriteKindTimedAnimation);
    for (TestSprite* s : {a, b, c}) s->stillRunning = false;
    TestSprite* running = Put(55, 60, kSpriteKindTimedAnimation);
    // Runs ticks 1 to 99; the sweep falls on the hundredth, which follows separately.
    for (int tick = 1; tick < 100; ++tick) mScene->Tick();
    EXPECT_EQ(mScene->SpriteAtTile(60, 0), a);
    mScene->Tick();
    EXPECT_EQ(mScene->RowHead(0), nullptr);
    EXPECT_EQ(mScene->SpriteAtTile(50, 60), nullptr);
    EXPECT_EQ(mScene->SpriteAtTile(55, 60), running);
    // One animation step in a hundred ticks: the sweep itself is what animates an effect this far
    // from the view.
    EXPECT_EQ(running->animations, 1);
}

TEST_F(SceneTest, AnActiveUnitThatEndsLeavesItsRemainsTwoRowsAbove) {
    RecordingFog fog;
    fog.SetFog(false);
    gFogOfWar = &fog;
    gSightBonus[0] = 2;
    // The unit is not kept, because the scene destroys it with its sprite when the animation ends.
    TestSprite* dying = Put(10, 10, kSpriteKindUnit, MakeUnit(0, 10, false));
    dying->deathCode = MakeSpriteCode("EDTH");
    dying->sight = 7;
    dying->stillRunning = false;
    mScene->AddToActiveList(dying);
    TestSprite* living = Put(12, 12, kSpriteKindUnit, MakeUnit(0));
    mScene->AddToActiveList(living);
    // Read before the tick, which frees the dying sprite.
    const int16_t pixelX = dying->pixelX;
    // Drops whatever placing the sprites may have asked for, so only the tick's own request is
    // counted.
    fog.rechecks.clear();
    mScene->Tick();

    EXPECT_EQ(mScene->ActiveHead(), living);
    // The remains are filed two rows up, at 10 - 2 = 8, but keep the pixel position of the unit.
    MapSprite* remains = mScene->SpriteAtTile(10, 8);
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->kind, kSpriteKindTimedAnimation);
    EXPECT_EQ(remains->code, MakeSpriteCode("EDTH"));
    EXPECT_EQ(remains->pixelX, pixelX);
    EXPECT_EQ(remains->owner, nullptr);
    EXPECT_EQ(static_cast<TimedAnimationSprite*>(remains)->oneShot, 1);
    EXPECT_EQ(mScene->SpriteAtTile(10, 10), nullptr);
    ASSERT_EQ(fog.rechecks.size(), 1u);
    // The player's sight bonus 2, the sprite's sight 7 and a margin of 3 make 12.
    EXPECT_EQ(fog.rechecks[0].radius, 2 + 7 + 3);
}

TEST_F(SceneTest, TheNearViewPassAnimatesWhatIsNearAndIdleUnitsWithinTheirReach) {
    TestSprite* tree = Put(10, 10);
    TestSprite* farTree = Put(40, 40);
    TestSprite* walker = Put(12, 12, kSpriteKindUnit);
    // The view shows columns 0-24 and rows 0-18; idle loops play within eight tiles of it.
    TestSprite* idleNear = Put(32, 10, kSpriteKindUnit);
    TestSprite* idleFar = Put(33, 10, kSpriteKindUnit);
    TestSprite* sparkling = Put(29, 12, kSpriteKindUnit);
    idleNear->idleLoop = true;
    idleFar->idleLoop = true;
    sparkling->sparkleCount = 1;
    mScene->Tick();
    EXPECT_EQ(tree->animations, 1);
    EXPECT_EQ(farTree->animations, 0);
    EXPECT_EQ(walker->animations, 0) << "units animate from the active list";
    EXPECT_EQ(idleNear->animations, 1);
    EXPECT_EQ(idleFar->animations, 0);
    EXPECT_EQ(sparkling->animations, 0) << "sparkles count only within four tiles";
    sparkling->SetTile(28, 12);
    mScene->Tick();
    EXPECT_EQ(sparkling->animations, 1);
    // The sprite is freed in the next tick, so the check after it looks at the tile and no longer
    // uses the pointer.
    tree->stillRunning = false;
    mScene->Tick();
    EXPECT_EQ(mScene->SpriteAtTile(10, 10), nullptr) << "a sprite that is finished is destroyed";
}

TEST_F(SceneTest, TheFogPassRevealsAroundOwnAndAlliedSpritesEveryTwentyTicks) {
    RecordingFog fog;
    gFogOfWar = &fog;
    gInGame = 1;
    // Makes player 2 an ally of the local player 0. Player 1 stays a stranger, and its unit adds
    // no circle.
    gAlliances[0][2] = 1;
    gSightBonus[2] = 3;
    gUnitTypes[4].footprintHeight = 3;
    gBuildingTypes[2].footprintHeight = 4;
    TestSprite* own = Put(10, 20, kSpriteKindUnit, MakeUnit(0));
    own->typeIndex = 4;
    TestSprite* allied = Put(30, 30, kSpriteKindBuilding, MakeBuilding(2));
    allied->typeIndex = 2;
    allied->sight = 5;
    Put(40, 40, kSpriteKindUnit, MakeUnit(1));
    // Cleared so that the check after the pass proves the pass sets it again.
    own->visible = 0;
    for (int tick = 0; tick < 19; ++tick) mScene->Tick();
    ASSERT_EQ(fog.reveals.size(), 2u) << "one pass, on the fourth tick";
    EXPECT_EQ(own->visible, 1);
    EXPECT_EQ(fog.reveals[0].x, 10);
    // A footprint three rows high moves the centre up one row, from 20 to 19. The building's four
    // rows move it down one, from 30 to 31.
    EXPECT_EQ(fog.reveals[0].y, 20 - 1) << "a unit's circle centres up its footprint";
    EXPECT_EQ(fog.reveals[0].radius, 10);
    EXPECT_EQ(fog.reveals[0].eye, 0);
    EXPECT_EQ(fog.reveals[1].y, 30 + 1) << "a building's down its footprint";
    EXPECT_EQ(fog.reveals[1].radius, 3 + 5);
    // The eye height differs by kind: 0 for the unit and 6 for the building.
    EXPECT_EQ(fog.reveals[1].eye, 6);
    mScene->Tick();
    EXPECT_EQ(fog.reveals.size(), 2u);
    // Tick 20 brought no pass. These four reach tick 24, twenty after the first pass at tick 4.
    for (int tick = 0; tick < 4; ++tick) mScene->Tick();
    EXPECT_EQ(fog.reveals.size(), 4u) << "twenty ticks on";
    EXPECT_EQ(fog.hides, 0);
    // This reaches tick 164, the ninth pass. Cells are hidden in one of the nine, and it is not
    // among the first two.
    for (int tick = 0; tick < 140; ++tick) mScene->Tick();
    EXPECT_EQ(fog.hides, 1) << "once per cycle of forty passes";
    // The type tables are globals, so the entries go back to their defaults for the tests that
    // follow.
    gUnitTypes[4] = UnitType{};
    gBuildingTypes[2] = BuildingType{};
}

TEST_F(SceneTest, VisibilityFollowsTheFogEveryFourthPass) {
    RecordingFog fog;
    gFogOfWar = &fog;
    gBuildingTypes[1].footprintWidth = 4;
    gBuildingTypes[1].footprintHeight = 3;
    TestSprite* unit = Put(5, 5, kSpriteKindUnit);
    TestSprite* tree = Put(6, 6, kSpriteKindFeature);
    TestSprite* building = Put(10, 10, kSpriteKindBuilding);
    building->typeIndex = 1;
    for (TestSprite* s : {unit, tree, building}) s->visible = 0;
    // The building stands at row 10 and is three rows high, so its bottom row is 10 + 3 - 1 = 12.
    // The tree's tile (6, 6) is left out on purpose.
    fog.visible = {{5, 5}, {10, 12}};
    (void)mMap->RenderFrame(0, -1, -1, -1, -1);
    // The pass counter starts at 0 and the first call runs. The next three are skipped and the
    // fifth runs again.
    mScene->UpdateSpriteVisibility(0, 0, 64, 64);
    EXPECT_EQ(unit->visible, 1);
    EXPECT_EQ(unit->seen, 1);
    EXPECT_EQ(tree->visible, 1);
    EXPECT_EQ(tree->seen, 0) << "features are visible without being seen";
    EXPECT_EQ(building->visible, 1) << "seen by its bottom row";
    EXPECT_TRUE(mMap->IsDirtyPending()) << "what changed is redrawn";
    fog.visible.clear();
    for (int pass = 0; pass < 3; ++pass) {
        mScene->UpdateSpriteVisibility(0, 0, 64, 64);
        EXPECT_EQ(unit->visible, 1) << "only every fourth call runs";
    }
    mScene->UpdateSpriteVisibility(0, 0, 64, 64);
    EXPECT_EQ(unit->visible, 0);
    // Losing sight clears visible but leaves seen, so the sprite is remembered.
    EXPECT_EQ(unit->seen, 1);
    gBuildingTypes[1] = BuildingType{};
}

TEST_F(SceneTest, PointAndRectangleQueriesFilterByKindOwnerAndLife) {
    auto boxAt = [](MapSprite* s, int16_t x, int16_t y, int16_t w, int16_t h) { s->hitBox = SpriteBox{x, y, w, h}; };
    TestSprite* mine = Put(5, 5, kSpriteKindUnit, MakeUnit(0));
    TestSprite* theirs = Put(6, 5, kSpriteKindUnit, MakeUnit(1));
    TestSprite* dead = Put(6, 6, kSpriteKindUnit, MakeUnit(1, 0));
    TestSprite* keep = Put(7, 5, kSpriteKindBuilding, MakeBuilding(2));
    TestSprite* effect = Put(6, 5, kSpriteKindTimedAnimation);
    TestSprite* inside = Put(5, 6, kSpriteKindUnit, MakeUnit(0));
    // A hidden unit is one inside a building. Its box lies right on the point, so only the hidden
    // test can keep it out.
    inside->owner->SetHidden(true);
    boxAt(mine, 100, 100, 30, 30);    // centre 5 away from the point
    boxAt(theirs, 110, 110, 20, 20);  // centre 0 away
    boxAt(dead, 115, 115, 10, 10);
    boxAt(keep, 105, 105, 20, 20);    // centre 5 away
    boxAt(effect, 118, 118, 4, 4);
    boxAt(inside, 119, 119, 2, 2);
    MapSprite* out[kSceneNearestCandidates] = {};

    // 0x1703: units and buildings of every player with hit points, nearest.
    ASSERT_EQ(mScene->CollectSpritesAtPoint(120, 120, 0x1703, out, 1), 1);
    EXPECT_EQ(out[0], theirs);
    // A maximum of 0 sets no limit: mine, theirs and keep are all returned.
    EXPECT_EQ(mScene->CollectSpritesAtPoint(120, 120, 0x1703, out, 0), 3);
    // Without an output array the call only counts.
    EXPECT_EQ(mScene->CollectSpritesAtPoint(120, 120, kCollectEveryKind, nullptr, 0), 4)
        << "the dead unit too, but never an effect without an owner or a unit inside a building";

    // The rectangle covers all the boxes, so the flags alone decide. An owner flag needs a kind
    // that has players, while the effect is found by its kind although it has no owner.
    struct Case {
        uint32_t flags;
        std::vector<MapSprite*> found;
    } cases[] = {
        {kCollectUnits | kCollectLocalPlayer, {mine}},
        {kCollectUnits | kCollectOtherPlayers, {theirs, dead}},
        {kCollectUnits | kCollectOtherPlayers | kCollectAlive, {theirs}},
        {kCollectBuildings | kCollectUnits | kCollectAllies, {}},
        {kCollectTimedAnimations, {effect}},
        {kCollectEveryKind | kCollectLocalPlayer, {}},
        {kCollectEveryKind | kCollectOtherPlayers | kCollectSeen, {}},
    };
    gAlliances[0][2] = 0;
    for (const Case& c : cases) {
        std::vector<MapSprite*> found(kSceneNearestCandidates, nullptr);
        const int32_t count = mScene->CollectSpritesInRect(90, 90, 60, 60, c.flags, found.data(), 16);
        found.resize(static_cast<size_t>(count));
        // Both lists are sorted by address because the order of the finds is not tested here.
        std::sort(found.begin(), found.end());
        std::vector<MapSprite*> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << std::hex << c.flags;
    }
    gAlliances[0][2] = 1;
    EXPECT_EQ(mScene->CollectSpritesInRect(90, 90, 60, 60, kCollectBuildings | kCollectAllies, out, 16), 1);
    // The dead unit's box covers the point too. Row 6 is drawn after row 5 and column 5 after
    // column 6, so this sprite lies on top.
    EXPECT_EQ(mScene->SpriteAtScreenPoint(120, 120), inside) << "no kind, owner or visibility test";
}

TEST_F(SceneTest, NearestUnitsAreSortedWithLaterFindsBeforeEquals) {
    TestSprite* a = Put(10, 10, kSpriteKindUnit, MakeUnit(3));
    TestSprite* b = Put(12, 10, kSpriteKindUnit, MakeUnit(3));
    TestSprite* c = Put(10, 12, kSpriteKindUnit, MakeUnit(3));
    TestSprite* d = Put(11, 11, kSpriteKindUnit, MakeUnit(3));
    Put(10, 11, kSpriteKindUnit, MakeUnit(2));
    Put(11, 10, kSpriteKindUnit, MakeUnit(3, 0));
    MapSprite* out[8] = {};
    ASSERT_EQ(mScene->FindNearestUnits(3, out, 8, 10, 10, -1, -1, -1, -1, -1), 4);
    // Distance is columns plus rows: a is 0 away and b, c and d are each 2. The rows are searched
    // downward, giving b, d, c, and each later find goes ahead of its equals.
    EXPECT_EQ(std::vector<MapSprite*>(out, out + 4), (std::vector<MapSprite*>{a, c, d, b}));
    // Full at one entry, a later unit replaces it only when strictly nearer.
    EXPECT_EQ(mScene->FindNearestUnits(3, out, 0, 12, 12, -1, -1, -1, -1, -1), 1) << "max 0 counts as 1";
    EXPECT_EQ(out[0], b);
    // The last column allowed is 11, which leaves out b at column 12.
    EXPECT_EQ(mScene->FindNearestUnits(3, out, 8, 10, 10, 0, 0, 11, 20, -1), 3) << "within the column bound";
    d->code = MakeSpriteCode("XQQQ");
    // The sprite is two columns and two rows from (13, 13): radius 2 does not reach it and 3 does.
    EXPECT_EQ(mScene->FindNearestWithCode(d->code, 13, 13, 2), nullptr);
    EXPECT_EQ(mScene->FindNearestWithCode(d->code, 13, 13, 3), d);
    EXPECT_EQ(mScene->FindNearestWithCode(d->code, 40, 40, -1), d) << "no radius: anywhere";
}

TEST_F(SceneTest, ForgettingAnEffectDetachesItAndRevealingMarksEverythingSeen) {
    TestSprite* parent = Put(5, 5, kSpriteKindUnit);
    auto* child = new TimedAnimationSprite(MakeSpriteCode("EFIR"), 0, 0, 0, false, -1);
    // The effect is filed in the scene and also listed under its parent, so forgetting it has to
    // mend the parent's list too.
    child->PlaceAtTile(5, 5, nullptr);
    parent->AttachChild(child);
    mScene->ForgetSprite(child);
    EXPECT_EQ(parent->children, nullptr);

    TestSprite* tree = Put(8, 8, kSpriteKindFeature);
    tree->visible = 0;
    parent->visible = 0;
    parent->hiddenAtTile = 1;
    mScene->MarkAllSpritesSeen();
    EXPECT_EQ(parent->visible, 1);
    EXPECT_EQ(parent->seen, 1);
    EXPECT_EQ(parent->hiddenAtTile, 0);
    EXPECT_EQ(tree->visible, 1);
    // As in the visibility pass, a feature becomes visible without being marked seen.
    EXPECT_EQ(tree->seen, 0);
}

TEST_F(SceneTest, DenseStandsOfTreesAreShaded) {
    // A tree with four tree neighbours among the seven looked at, and a lone one.
    auto tree = [&](int32_t x, int32_t y) {
        // A real FeatureSprite is used here because shading belongs to features; the test sprite
        // of the other tests only takes on the kind.
        auto* s = new FeatureSprite(0, 0, 0, 0, -1);
        s->typeIndex = 3;
        s->PlaceAtTile(x, y, nullptr);
        return s;
    };
    FeatureSprite* lone = tree(40, 40);
    FeatureSprite* dense = tree(20, 20);
    // The four neighbours are the tiles to the left, below, two below and to the lower right. Only
    // the tree in the middle is checked, not the shade of its neighbours.
    for (auto [dx, dy] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {0, 2}, {1, 1}}) tree(20 + dx, 20 + dy);
    mScene->ShadeDenseFeatures();
    EXPECT_EQ(dense->shaded, 1);
    EXPECT_EQ(lone->shaded, 0);
}

}  // namespace
}  // namespace maptest
