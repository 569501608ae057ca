// The world effects together over the kit scenario, through the real frame path on a fake clock,
// this machine hosting its own session as player 0. On a clear day the ghost of a barracks the
// selected worker would place is tinted as the placement check says, the worker's pending move
// draws its order line and the hero's command radius its circle. Then a dusk starts and the host
// sends a heavy storm to everyone: the palette steps through to night, streaks fall and
// lightning flashes; the frame with storm, dusk, ghost and order line together is kept as
// build/artifacts/world-effects.bmp. The host's weather roll, called as the game screen's tick
// calls it, sends its change to everyone, and once the weather has stopped the view is exactly
// what the map draws from scratch.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/MapTypes.h"
#include "map/WorldEffects.h"
#include "net/EventWeatherMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/PlayersTable.h"
#include "net/WeatherMessage.h"
#include "platform/win/PlatformWindow.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"
#include "tests/worldruns/HeroWorldFixture.h"
#include "tests/worldruns/KitSkirmish.h"
#include "world/PlacementChecks.h"
#include "world/PlayerHeroes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace worldtest {
namespace {

constexpr int32_t kMapTiles = 64;
constexpr int16_t kHeroRadius = 5;
// A dusk of 40 units: four palette steps of 180 frames, long enough for the storm to grow.
constexpr int16_t kDuskUnits = 40;
constexpr int32_t kDuskFrameLimit = 800;
constexpr int16_t kKeptParticles = 300;
constexpr int32_t kFarGoalX = 28;
constexpr int32_t kFarGoalY = 22;
// The host rolls every 100 s of game time, 4000 frames; a few rolls find a change.
constexpr int32_t kRollFrameLimit = 6 * 4000 + 100;
constexpr int32_t kFadeFrameLimit = 2000;
constexpr int32_t kGhostFits = 8;
constexpr int32_t kGhostRefused = 10;
constexpr int32_t kGhostMode = 11;

struct SentMessage {
    uint16_t type;
    uint16_t sender;
    int32_t target;
    int16_t code;
};

class WorldEffectsTest : public HeroWorldFixture {
protected:
    WorldEffectsTest() : HeroWorldFixture(2311) {}

    void SetUp() override {
        HeroWorldFixture::SetUp();
        mSkirmish.Start([](int p) { return p; });
        std::memset(gGameOptions, 0, sizeof gGameOptions);
        WorldEffects::ResetLightningClock();
        mSession.SetOutgoingTap(&WorldEffectsTest::Record, this);
    }
    void TearDown() override {
        mSession.SetOutgoingTap(nullptr, nullptr);
        while (GameObject* head = mObjects.GetFirstSelected()) mObjects.RemoveFromSelection(head);
        if (mMap) (void)mMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
        if (mEffects) mEffects->StopWeatherSounds();
        gWorldEffects = nullptr;
        mEffects.reset();
        HeroWorldFixture::TearDown();
    }

    static void Record(void* context, const GameMessage& message) {
        auto* self = static_cast<WorldEffectsTest*>(context);
        self->mSent.push_back({message.header.type, message.header.sender, message.header.target,
                               LoadI16(message.payload)});
    }

    std::vector<SentMessage> SentOfType(uint16_t type) const {
        std::vector<SentMessage> out;
        for (const SentMessage& m : mSent) {
            if (m.type == type) out.push_back(m);
        }
        return out;
    }

    void LoadKitScenario() {
        BuildScenarioWorld(kMapTiles);
        ASSERT_EQ(LoadScenarioFile("KitScenario64", 0, 0), kScenarioLoaded);
        FlushPendingCreations();
        PathSearch::BuildTerrainCache();
        // The game's world effects object comes with the world.
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        mEffects->SeedWeatherRandom(4242);
        mObjects.ResetUpdateTimers(gGameTimeMs);
    }

    Unit* FirstUnitOf(int16_t player, const char* code) const {
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            Unit* unit = ObjectCast<Unit>(o);
            if (unit != nullptr && unit->GetSprite()->code == MakeFourCharCode(code)) {
                return unit;
            }
        }
        return nullptr;
    }

    // The same moment drawn again from scratch: no clock moves, the whole view is drawn.
    std::vector<uint16_t> RedrawnFromScratch() {
        mMap->RequestFullRedraw();
        EXPECT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1));
        return ViewPixels(true);
    }

    // The moment drawn from scratch without any world effect, the palette kept.
    std::vector<uint16_t> RedrawnWithoutEffects() {
        gWorldEffects = nullptr;
        std::vector<uint16_t> pixels = RedrawnFromScratch();
        gWorldEffects = mEffects.get();
        return pixels;
    }

    size_t At(int32_t x, int32_t y) const { return static_cast<size_t>(y * mMap->ViewWidthInPixels() + x); }

    // Whether a pixel of the colour lies within the distance of (x, y).
    bool ColourNear(const std::vector<uint16_t>& view, int32_t x, int32_t y, int32_t distance, uint16_t colour) const {
        for (int32_t py = std::max(0, y - distance); py <= std::min(mMap->ViewHeightInPixels() - 1, y + distance); ++py) {
            for (int32_t px = std::max(0, x - distance); px <= std::min(mMap->ViewWidthInPixels() - 1, x + distance); ++px) {
                if (view[At(px, py)] == colour) return true;
            }
        }
        return false;
    }

    static int32_t CountDifferent(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int32_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    }

    // The ghost as the preview must draw it over a view without it: grid, then the tinted sprite.
    std::vector<uint16_t> GhostOver(int32_t x, int32_t y, int32_t effect) {
        const PlacementPreview& preview = mMap->GetPlacementPreview();
        EXPECT_TRUE(mMap->DrawPlacementGrid(preview.footprint, x, y, false));
        gSprites->DrawFrame(preview.spriteIndex, 0, gSides[0].colour, preview.facing, preview.frame, x, y, -1, -1, -1,
                            -1, kGhostMode, effect, -1);
        return ViewPixels(false);
    }

    // Where the ghost's sprite alone stands, drawn as the preview draws it at the snapped point
    // (x, y): its lowest row and the columns of its foot (the lowest rows) in view pixels.
    struct GhostFoot {
        int32_t lowest = -1;
        int32_t left = INT32_MAX;
        int32_t right = INT32_MIN;
    };
    GhostFoot GhostSpriteFoot(int32_t x, int32_t y) {
        constexpr int32_t kFootRows = 4;
        const PlacementPreview& preview = mMap->GetPlacementPreview();
        const std::vector<uint16_t> before = ViewPixels(false);
        gSprites->DrawFrame(preview.spriteIndex, 0, gSides[0].colour, preview.facing, preview.frame, x, y, -1, -1, -1,
                            -1, kGhostMode, kGhostFits, -1);
        const std::vector<uint16_t> after = ViewPixels(false);
        const int32_t width = mMap->ViewWidthInPixels();
        GhostFoot foot;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) foot.lowest = std::max(foot.lowest, static_cast<int32_t>(i) / width);
        }
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i] || static_cast<int32_t>(i) / width <= foot.lowest - kFootRows) continue;
            foot.left = std::min(foot.left, static_cast<int32_t>(i) % width);
            foot.right = std::max(foot.right, static_cast<int32_t>(i) % width + 1);
        }
        return foot;
    }

    std::unique_ptr<WorldEffects> mEffects;
    std::vector<SentMessage> mSent;
    Skirmish mSkirmish;
};

TEST_F(WorldEffectsTest, AStormAtDuskOverTheKitScenarioWithAPreviewOrderLinesAndCircles) {
    if (KitScenario("KitScenario64.SCN").empty()) GTEST_SKIP() << "the content kit's data folder is not built";
    LoadKitScenario();
    Unit* worker = FirstUnitOf(0, "AHBX");
    Unit* hero = JoinLocalHeroAtStart();
    ASSERT_NE(worker, nullptr);
    ASSERT_NE(hero, nullptr);
    // Player 0's corner: keep, tower, worker and hero all in the view.
    mMap->SetViewOrigin(0, 0);
    for (int i = 0; i < 4; ++i) RunWorldFrame();
    EXPECT_FALSE(mEffects->IsDay()) << "a new game is neither until its first transition ends";
    mEffects->SetDay(true);

    // --- the placement preview of the worker's barracks ---
    const uint32_t barracks = MakeFourCharCode("BABA");
    mObjects.AddToSelection(worker);
    ASSERT_TRUE(mMap->SetPlacementPreview(true, barracks, 0, 0, worker));
    ASSERT_NE(mMap->GetPlacementPreview().spriteIndex, kSpriteNoIndex);
    ASSERT_EQ(mMap->GetPlacementPreview().footprintValid, 1);
    struct Site {
        const char* name;
        int32_t tileX;
        int32_t tileY;
        bool fits;
    };
    // Open grass below the keep and the tower; the keep itself.
    const Site sites[] = {{"open grass", 20, 16, true}, {"over the keep", 8, 5, false}};
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        int32_t x = 0;
        int32_t y = 0;
        mMap->TileToViewPixel(site.tileX, site.tileY, &x, &y);
        x += kTileWidth / 2;
        y += kTileHeight / 2;
        // Anywhere in the tile: the ghost snaps to its centre.
        ASSERT_TRUE(PlatformSetCursorPos(x - 5, y + 3));
        EXPECT_EQ(CanPlaceObject(barracks, x, y, worker, true), site.fits);
        RunWorldFrame();
        RunWorldFrame();
        const std::vector<uint16_t> shown = ViewPixels(true);
        EXPECT_FALSE(mMap->SetPlacementPreview(false, 0, 0, 0, nullptr));
        const std::vector<uint16_t> bare = RedrawnFromScratch();
        EXPECT_GT(CountDifferent(shown, bare), 200) << "the ghost shows";
        {
            // The barracks stands on its grid: its foot in the grid's front row, between its sides
            // (outlines on the edge may reach a few pixels past it).
            constexpr int32_t kEdge = 3;
            const PlacementPreview& preview = mMap->GetPlacementPreview();
            const int32_t gridLeft = x - x % kTileWidth - (preview.footprint.width - 1) / 2 * kTileWidth;
            const int32_t gridBottom = y - y % kTileHeight + preview.footprint.height * kTileHeight;
            const GhostFoot foot = GhostSpriteFoot(x, y);
            EXPECT_GE(foot.lowest, gridBottom - kTileHeight) << "the ghost's foot stands above the grid's front row";
            EXPECT_LT(foot.lowest, gridBottom + kEdge) << "the ghost's foot stands below the grid";
            EXPECT_GE(foot.left, gridLeft - kEdge);
            EXPECT_LE(foot.right, gridLeft + preview.footprint.width * kTileWidth + kEdge);
            (void)RedrawnFromScratch();
        }
        const std::vector<uint16_t> fits = GhostOver(x, y, kGhostFits);
        (void)RedrawnFromScratch();
        const std::vector<uint16_t> refused = GhostOver(x, y, kGhostRefused);
        ASSERT_NE(fits, refused);
        EXPECT_EQ(shown, site.fits ? fits : refused) << "the tint says whether it fits";
        ASSERT_TRUE(mMap->SetPlacementPreview(true, barracks, 0, 0, worker));
    }
    // The ghost stays on over the open grass for the rest of the run.
    int32_t ghostX = 0;
    int32_t ghostY = 0;
    mMap->TileToViewPixel(sites[0].tileX, sites[0].tileY, &ghostX, &ghostY);
    ASSERT_TRUE(PlatformSetCursorPos(ghostX + kTileWidth / 2, ghostY + kTileHeight / 2));

    // --- the worker's pending move and its order line ---
    const int32_t goalX = 22;
    const int32_t goalY = 20;
    mObjects.MoveGroup(goalX, goalY, true, nullptr, QueuePlacement::Replace, true);
    ASSERT_NE(worker->Orders().Head(), nullptr);
    mEffects->SetOrderLinesVisible(true);
    RunWorldFrame();
    RunWorldFrame();
    ASSERT_GE(mEffects->OrderLineCount(), 1);
    const OrderLineRecord line = mEffects->OrderLine(0);
    EXPECT_EQ(line.kind, kOrderLineKindLine);
    int32_t goalPixelX = 0;
    int32_t goalPixelY = 0;
    Map::TileToPixelCenter(goalX, goalY, &goalPixelX, &goalPixelY);
    EXPECT_EQ(line.endX, goalPixelX);
    EXPECT_EQ(line.endY, goalPixelY);
    EXPECT_EQ(line.startX, worker->GetSprite()->pixelX) << "from where the worker stands";
    EXPECT_EQ(line.startY, worker->GetSprite()->pixelY);
    const std::vector<uint16_t> withLine = ViewPixels(true);
    // Beads every 8 pixels along the line, in view pixels (the origin is the map's corner).
    const auto beadsAlong = [&](const std::vector<uint16_t>& view) {
        int found = 0;
        for (double t : {0.2, 0.4, 0.6, 0.8}) {
            const auto x = static_cast<int32_t>(std::lround(line.startX + t * (line.endX - line.startX)));
            const auto y = static_cast<int32_t>(std::lround(line.startY + t * (line.endY - line.startY)));
            found += ColourNear(view, x, y, 8, kOrderLineBeadColour) ? 1 : 0;
        }
        return found;
    };
    EXPECT_EQ(beadsAlong(withLine), 4) << "the line runs from the worker to its goal";
    mEffects->SetOrderLinesVisible(false);
    EXPECT_EQ(beadsAlong(RedrawnFromScratch()), 0) << "and goes with the switch";
    mEffects->SetOrderLinesVisible(true);

    // --- the hero's command radius ---
    hero->Stats().heroFlag = 1;
    gPlayerHeroes[0] = hero;
    gPlayerHeroStates[0].commandRadius = kHeroRadius;
    uint8_t list[kCircleListRecordSize] = {};
    list[0] = 0;
    StoreI32(list + 4, hero->GetId());
    mEffects->ShowUnitCircles(1, list);
    ASSERT_EQ(mEffects->CircleCount(), 1);
    EXPECT_EQ(mEffects->CircleEntry(0).shown, 1);
    EXPECT_EQ(mEffects->CircleEntry(0).ring, kHeroRadius);
    RunWorldFrame();
    const std::vector<uint16_t> withCircle = ViewPixels(true);
    mEffects->HideUnitCircles();
    const std::vector<uint16_t> withoutCircle = RedrawnFromScratch();
    // Every pixel the arc changed lies on the ring round the hero.
    double inner = 1e9;
    double outer = 0;
    for (int p = 0; p < kCirclePointCount; ++p) {
        int16_t dx = 0;
        int16_t dy = 0;
        mEffects->CirclePoint(kHeroRadius, p, &dx, &dy);
        inner = std::min(inner, std::hypot(dx, dy));
        outer = std::max(outer, std::hypot(dx, dy));
    }
    const int32_t heroX = hero->GetSprite()->pixelX - mMap->ViewOriginX(1);
    const int32_t heroY = hero->GetSprite()->pixelY - mMap->ViewOriginY(1);
    int32_t arcPixels = 0;
    int32_t offRing = 0;
    for (int32_t y = 0; y < mMap->ViewHeightInPixels(); ++y) {
        for (int32_t x = 0; x < mMap->ViewWidthInPixels(); ++x) {
            if (withCircle[At(x, y)] == withoutCircle[At(x, y)]) continue;
            const double r = std::hypot(x - heroX, y - heroY);
            ++(r >= inner - 4 && r <= outer + 4 ? arcPixels : offRing);
        }
    }
    EXPECT_GT(arcPixels, kCircleArcPoints) << "a dotted arc of 200 degrees";
    EXPECT_EQ(offRing, 0);

    // --- the dusk and the host's heavy storm; the frame with everything at once is kept ---
    for (int i = 0; i < kCircleHideFrames + 1; ++i) RunWorldFrame();
    mEffects->SetOrderLinesVisible(false);
    RunWorldFrame();
    const std::vector<uint16_t> dayView = ViewPixels(true);
    mEffects->StartDusk(kDuskUnits);
    EXPECT_TRUE(mEffects->IsDayNightTransitionRunning());
    // As a scenario event has the host start it: to every machine, this one included.
    SendEventWeather(true, 2);
    ASSERT_TRUE(mEffects->IsWeatherActive());
    EXPECT_TRUE(mEffects->IsStorm());
    std::vector<int32_t> palettes;
    bool streaksChecked = false;
    bool allOn = false;
    bool kept = false;
    int32_t flashes = 0;
    int32_t lightningFrames = 0;
    const auto stormFrame = [&] {
        const bool wasFlashing = mEffects->IsFlashing();
        RunWorldFrame();
        flashes += !wasFlashing && mEffects->IsFlashing() ? 1 : 0;
        lightningFrames += mEffects->IsFlashing() && gSprites->GetCurrentPalette() == kLightningPalette ? 1 : 0;
    };
    int frame = 0;
    for (; frame < kDuskFrameLimit && mEffects->IsDayNightTransitionRunning(); ++frame) {
        stormFrame();
        EXPECT_TRUE(mEffects->IsDay() || !mEffects->IsDayNightTransitionRunning()) << "day until the dusk ends";
        if (palettes.empty() || palettes.back() != mEffects->DayNightPalette()) {
            palettes.push_back(mEffects->DayNightPalette());
        }
        if (!mEffects->IsFlashing()) {
            EXPECT_EQ(gSprites->GetCurrentPalette(), mEffects->DayNightPalette()) << "frame " << frame;
        }
        // The streaks against the same moment drawn without them.
        if (!streaksChecked && frame >= 60 && !mEffects->IsFlashing()) {
            streaksChecked = true;
            const std::vector<uint16_t> stormy = ViewPixels(true);
            const std::vector<uint16_t> clear = RedrawnWithoutEffects();
            int32_t streakPixels = 0;
            int32_t darker = 0;
            for (size_t i = 0; i < clear.size(); ++i) {
                if (stormy[i] == clear[i]) continue;
                ++streakPixels;
                // The storm's streaks only brighten what lies under them.
                const uint16_t a = stormy[i];
                const uint16_t b = clear[i];
                if ((a >> 11) < (b >> 11) || ((a >> 5) & 63) < ((b >> 5) & 63) || (a & 31) < (b & 31)) ++darker;
            }
            EXPECT_GT(streakPixels, 10 * mEffects->ParticleCount()) << mEffects->ParticleCount() << " streaks";
            EXPECT_EQ(darker, 0);
        }
        // The storm grown, the worker sent on a long walk, its line and the hero's circle on.
        if (!allOn && mEffects->ParticleCount() >= kKeptParticles) {
            allOn = true;
            mObjects.MoveGroup(kFarGoalX, kFarGoalY, true, nullptr, QueuePlacement::Replace, true);
            mEffects->SetOrderLinesVisible(true);
            mEffects->ShowUnitCircles(1, list);
            continue;
        }
        if (allOn && !kept && !mEffects->IsFlashing() && mEffects->DayNightPalette() == kDayNightPaletteSteps[2]) {
            EXPECT_TRUE(mMap->IsPlacementPreviewActive());
            EXPECT_GE(mEffects->OrderLineCount(), 1);
            EXPECT_TRUE(mEffects->AreUnitCirclesShown());
            WriteArtifact("world-effects.bmp");
            kept = true;
        }
    }
    ASSERT_FALSE(mEffects->IsDayNightTransitionRunning()) << "the dusk ended within " << frame << " frames";
    EXPECT_TRUE(streaksChecked);
    EXPECT_TRUE(kept) << "storm, dusk palette, ghost, order line and circle in one frame";
    EXPECT_EQ(palettes, (std::vector<int32_t>{kDayNightPaletteSteps[0], kDayNightPaletteSteps[1],
                                              kDayNightPaletteSteps[2], kDayNightPaletteSteps[3]}));
    EXPECT_TRUE(mEffects->IsNight());
    EXPECT_FALSE(mEffects->IsDay());
    const std::vector<SentMessage> storms = SentOfType(kEventWeatherMessage);
    ASSERT_EQ(storms.size(), 1u);
    EXPECT_EQ(storms[0].target, kGameMessageToAll);

    // The night palette over the same ground: the sprites of the view are recoloured.
    mEffects->HideUnitCircles();
    mEffects->SetOrderLinesVisible(false);
    const std::vector<uint16_t> nightView = RedrawnWithoutEffects();
    EXPECT_GT(CountDifferent(dayView, nightView), static_cast<int32_t>(dayView.size() * 9 / 10))
        << "the palette shown changed over the whole map";

    // --- the host's roll, as the game screen's tick calls it each frame ---
    const int16_t before = mEffects->WeatherStateCode();
    EXPECT_EQ(before, 11) << "a storm by night";
    std::vector<SentMessage> rolled;
    for (frame = 0; frame < kRollFrameLimit && rolled.empty(); ++frame) {
        stormFrame();
        mEffects->RollWeather(gGameTimeMs);
        rolled = SentOfType(kWeatherStateMessage);
    }
    ASSERT_EQ(rolled.size(), 1u) << "the roll changed the weather within " << frame << " frames";
    EXPECT_EQ(rolled[0].target, kGameMessageToAll);
    EXPECT_EQ(rolled[0].sender, 0);
    const int16_t code = rolled[0].code;
    EXPECT_NE(code, before);
    for (int i = 0; i < kDuskFrameLimit && mEffects->IsDayNightTransitionRunning(); ++i) RunWorldFrame();
    EXPECT_EQ(mEffects->IsNight(), code >= 7) << "code " << code;
    if (code % 7 == 0) {
        EXPECT_TRUE(mEffects->IsWeatherFading() || !mEffects->IsWeatherActive()) << "code " << code;
    } else {
        ASSERT_TRUE(mEffects->IsWeatherActive()) << "code " << code;
        EXPECT_EQ(mEffects->IsStorm(), code % 7 >= 4) << "code " << code;
        // A rain reports as light rain and a storm as light storm, here as on every machine.
        EXPECT_EQ(mEffects->WeatherStateCode(), (code >= 7 ? 7 : 0) + (code % 7 >= 4 ? 4 : 1));
    }
    EXPECT_GT(flashes, 0) << "lightning flashed during the storm";
    EXPECT_GT(lightningFrames, 0) << "and showed its palette";
    EXPECT_NE(mEffects->ThunderFile()[0], '\0');

    // --- the weather stops and leaves nothing behind ---
    SendEventStopWeather();
    EXPECT_EQ(SentOfType(kEventStopWeatherMessage).size(), 1u);
    for (frame = 0; frame < kFadeFrameLimit && mEffects->IsWeatherActive(); ++frame) RunWorldFrame();
    ASSERT_FALSE(mEffects->IsWeatherActive()) << "the weather faded within " << frame << " frames";
    for (int i = 0; i < 3; ++i) RunWorldFrame();
    const std::vector<uint16_t> after = ViewPixels(true);
    EXPECT_EQ(CountDifferent(after, RedrawnFromScratch()), 0) << "the view restored exactly";
    EXPECT_EQ(DroppedMessageCount(), 0);
}

}  // namespace
}  // namespace worldtest
