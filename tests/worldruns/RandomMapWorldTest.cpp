// Generated maps started as the set-up screen starts them, in-process on the kit's data: a 256-cell
// block map and a 192-cell template map with six sides. Every side gets a start far from the
// others, its hero, resource sites and towers near it; nothing stands on water. A picture of each
// map is kept (build/artifacts/random-map.bmp, random-map-template.bmp).

#include "content/kit/BmpWriter.h"
#include "content/kit/GeneratedArtCanvas.h"
#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "engine/core/GameClock.h"
#include "net/ObjectCreation.h"
#include "scenario/GameSession.h"
#include "scenario/GameTick.h"
#include "scenario/GameWorldState.h"
#include "scenario/SessionHooks.h"
#include "scenario/StartPositions.h"
#include "tests/support/TestSupport.h"
#include "tests/worldruns/KitSkirmish.h"
#include "tests/worldruns/UnitWorldFixture.h"
#include "world/Building.h"
#include "world/GameObject.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace worldtest {
namespace {

// Ground kind 3 is water: no start, creature or treasure may stand on it.
constexpr int32_t kWaterKind = 3;
// Near-start sites and towers are searched up to 2 x 13 tiles out and 12 more round that.
constexpr int32_t kNearStart = 40;

// Both tests follow one path: SetUp fills the globals, StartRandomMapGame makes the map, Play runs
// the first ticks, then CheckTheSides and SavePicture read the result through gMap, gObjects and
// gSides. Play has to come before the checks, because the heroes only join once play begins.
class RandomMapWorldTest : public UnitWorldFixture {
protected:
    void SetUp() override {
        UnitWorldFixture::SetUp();
        // A fatal failure here leaves SetUp at once and the test body is not run, but TearDown
        // still is.
        ASSERT_TRUE(mUsingKit) << "the kit's data folder has not been built";
        // Each player side's race is its own number, so the six sides have six different races.
        // Start also blanks every side record, so anything written to gSides has to come after it.
        mSkirmish.Start([](int p) { return p; });
        // From here the world is reached through the globals that the game start fills, not
        // through the fixture's mMap and mObjects; Objects() needs gObjects set again by the time
        // it runs.
        gSprites = nullptr;
        gObjects = nullptr;
        SetSessionHooks(&mHooks);
        gCurrentHero = ComputerHero::Generate(0);
        gLobbyPlayerCount = kPlayerSideCount;
        gQuestSetting = 1;
        // Both tests share this fixed seed. The flag below is left at 1, unlike in
        // HeroWorldFixture, which clears it and seeds the dice itself.
        gGameSeed = 2718;
        gRandomUnseeded = 1;
        gNetSession->SetHost(true);
    }
    void TearDown() override {
        // The world's objects go first, while the hooks and the base fixture are still in place.
        // The hooks pointer is then cleared because mHooks is a member and dies with this fixture.
        DeleteWorldObjects(true);
        SetSessionHooks(nullptr);
        UnitWorldFixture::TearDown();
    }

    struct Placed {
        uint32_t code;
        int16_t owner;
        int32_t x;
        int32_t y;
        bool building;
    };
    // Walks each side's own chain, the neutral side's included, and copies out plain values, so
    // the list is a snapshot that later ticks do not update. An object without a sprite has no
    // tile and is left out.
    static std::vector<Placed> Objects() {
        std::vector<Placed> out;
        for (int player = 0; player < kSideCount; ++player) {
            for (GameObject* o = gObjects->FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
                const MapSprite* sprite = o->GetSprite();
                if (sprite == nullptr) continue;
                out.push_back({sprite->code, o->GetOwner(), sprite->tileX, sprite->tileY, ObjectCast<Building>(o) != nullptr});
            }
        }
        return out;
    }
    // Matches on the first two letters, so BRG0 and BRM0 both count while the quest site BZPY does
    // not.
    static bool IsResourceSite(uint32_t code) {
        return FourCharCodeChar(code, 0) == 'B' && FourCharCodeChar(code, 1) == 'R';
    }
    // The area is a square, as each axis is tested by itself: with a start at 100, 100 an object
    // at 140, 60 is near and one at 141, 100 is not. The farthest search is 2 x 13 + 12 = 38
    // tiles, two less than the limit.
    static bool Near(const Placed& object, int side) {
        return std::abs(object.x - gSides[side].startX) <= kNearStart &&
               std::abs(object.y - gSides[side].startY) <= kNearStart;
    }

    // The first ticks of play: the first runs the start of play (starts, neutrals, heroes).
    static void Play() {
        // Twelve ticks of 50 ms make 600 ms of play. The clock is moved before each tick, so the
        // tick is handed the new time.
        for (int tick = 0; tick < 12; ++tick) {
            SetGameTime(gGameTimeMs + 50);
            RunGameTick(nullptr, gGameTimeMs);
        }
        // Creations may still be queued after the last tick; they must be carried out before
        // Objects() is read.
        FlushPendingCreations();
    }

    void CheckTheSides(const std::string& label) {
        SCOPED_TRACE(label);
        const std::vector<Placed> objects = Objects();
        for (int a = 0; a < kPlayerSideCount; ++a) {
            SCOPED_TRACE("side " + std::to_string(a));
            EXPECT_EQ(gMap->TerrainTypeAt(gSides[a].startX, gSides[a].startY) == kWaterKind, false);
            // Stopping at b < a compares each pair once and never a side with itself.
            for (int b = 0; b < a; ++b) {
                // The distance is the sum of both axes: starts at 10, 10 and 22, 23 are 12 + 13 =
                // 25 apart and just pass.
                const int32_t d =
                    std::abs(gSides[a].startX - gSides[b].startX) + std::abs(gSides[a].startY - gSides[b].startY);
                EXPECT_GE(d, 25) << "starts of sides " << a << " and " << b;
            }
            EXPECT_NE(gPlayerHeroes[a], nullptr) << "no hero";
            int sites = 0;
            int towers = 0;
            for (const Placed& object : objects) {
                // The owner is not asked for, and since starts may be closer together than
                // kNearStart, one site can count for two sides.
                if (object.building && IsResourceSite(object.code) && Near(object, a)) ++sites;
                if (object.building && object.owner == a && FourCharCodeChar(object.code, 1) == 'W') ++towers;
            }
            EXPECT_GE(sites, 2) << "resource sites near the start";
            EXPECT_GE(towers, 1) << "the side's watchtowers";
        }
        int creatures = 0;
        for (const Placed& object : objects) {
            EXPECT_NE(gMap->TerrainTypeAt(object.x, object.y), kWaterKind)
                << FourCharCodeText(object.code).c_str() << " at " << object.x << ", " << object.y << " stands on water";
            if (!object.building && object.owner == kNeutralSide) ++creatures;
        }
        EXPECT_GT(creatures, 0) << "no neutral creatures";
    }

    // Each tile's ground kind and height as a colour, the objects over it (neutral ones grey,
    // the sides' in their colours) and a white cross on each start.
    static void SavePicture(const std::string& name) {
        constexpr int kScale = 2;
        const int32_t w = gMap->WidthInTiles();
        const int32_t h = gMap->HeightInTiles();
        GeneratedArtCanvas picture(w * kScale, h * kScale);
        const ArtColour kinds[] = {{70, 140, 60}, {90, 160, 70}, {120, 110, 80}, {40, 80, 170},
                                   {200, 180, 120}, {30, 60, 140}, {110, 90, 60}};
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const int32_t kind = gMap->TerrainTypeAt(x, y);
                // A kind outside the table is painted black instead of being read past its end.
                ArtColour c = kind >= 0 && kind < 7 ? kinds[kind] : ArtColour{0, 0, 0};
                // Moves a channel a third of the way to white: 70 becomes 70 + 185 / 3 = 131.
                // Raised ground is thus paler than flat ground of the same kind.
                const auto lighter = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) / 3); };
                if (gMap->TerrainHeightAt(x, y) > 0) c = {lighter(c.r), lighter(c.g), lighter(c.b)};
                picture.FillRect(x * kScale, y * kScale, kScale, kScale, c);
            }
        }
        const ArtColour sideColours[kSideCount] = {{230, 30, 30},  {40, 60, 240}, {30, 220, 60}, {200, 40, 220},
                                                   {20, 20, 20},   {240, 160, 40}, {150, 150, 150}};
        for (const Placed& object : Objects()) {
            const ArtColour c = object.owner >= 0 && object.owner < kSideCount ? sideColours[object.owner]
                                                                                : ArtColour{150, 150, 150};
            // Sizes are in pixels: 2 covers exactly one tile at this scale, while a building's 3
            // spills one pixel over its right and lower neighbours.
            const int size = object.building ? 3 : 2;
            picture.FillRect(object.x * kScale, object.y * kScale, size, size, c);
        }
        // Drawn last so that no object hides a cross. Each arm is 13 pixels long, six either side
        // of the start tile's first pixel.
        for (int s = 0; s < kPlayerSideCount; ++s) {
            picture.FillRect(gSides[s].startX * kScale - 6, gSides[s].startY * kScale, 13, 1, {255, 255, 255});
            picture.FillRect(gSides[s].startX * kScale, gSides[s].startY * kScale - 6, 1, 13, {255, 255, 255});
        }
        std::vector<uint8_t> bytes;
        std::string problem;
        ASSERT_TRUE(EncodeBmp(picture, 24, bytes, problem)) << problem;
        const std::filesystem::path artifacts = std::filesystem::path(ProgramFolder()).parent_path() / "artifacts";
        std::error_code error;
        // With an error code passed in, a folder that cannot be made throws nothing, and one that
        // already exists is no error.
        std::filesystem::create_directories(artifacts, error);
        std::ofstream(artifacts / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Skirmish mSkirmish;
    SessionHooks mHooks;
};

TEST_F(RandomMapWorldTest, ABlockMapOfTheWidestSizeGivesSixSidesTheirStartsAndSurroundings) {
    ASSERT_TRUE(StartRandomMapGame(256, 0, 0, 2, 1));
    // Fatal, because everything after it reads through gMap.
    ASSERT_NE(gMap, nullptr);
    EXPECT_EQ(gMap->WidthInTiles(), 256);
    Play();
    CheckTheSides("block map");
    SavePicture("random-map.bmp");
}

TEST_F(RandomMapWorldTest, ATemplateMapGivesSixSidesTheirStartsAndSurroundings) {
    // The second argument is what selects the template map; the block map passes 0 there and the
    // last three arguments are the same.
    ASSERT_TRUE(StartRandomMapGame(192, 1, 0, 2, 1));
    ASSERT_NE(gMap, nullptr);
    EXPECT_EQ(gMap->WidthInTiles(), 192);
    Play();
    CheckTheSides("template map");
    SavePicture("random-map-template.bmp");
}

}  // namespace
}  // namespace worldtest
