// The fog's grids: sight shapes, reveals, explores, re-check marks and hides, the display refresh
// of a block, the queries with their in-view split, and the saved chunk.

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/ResearchState.h"
#include "scenario/GameWorldState.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <cmath>
#include <random>
#include <set>

namespace maptest {
namespace {

// The cells of a run list, decoded here on its own from the list's stated layout.
std::set<std::pair<int32_t, int32_t>> DecodeSpan(const RevealSpan& span, int32_t radius) {
    // The first two words give the column and row of the first cell, counted from the square's
    // corner, and the words after them are run lengths that alternate inside and outside, starting
    // with inside. For a full disc of radius 4 the side is 9 and the first cell is (-4, -2), so
    // the list opens 0, 2. A run of 5 then covers indices 2-6, a gap of 3 covers 7-9, and a run of
    // 7 starts the next column at index 10, cell (-3, -3).
    std::set<std::pair<int32_t, int32_t>> cells;
    const int32_t side = 2 * radius + 1;
    int32_t at = span.words[0] * side + span.words[1];
    bool inside = true;
    // A zero length ends the list, so a run in the middle cannot be empty. The word limit also
    // stops the walk when no zero is found.
    for (int32_t k = 2; k < kRevealSpanWords && span.words[k] != 0; ++k, inside = !inside) {
        for (int32_t n = 0; n < span.words[k]; ++n, ++at) {
            // Cells are numbered down each column, so the quotient is the column and the remainder
            // the row. One run may cross from the foot of a column into the next.
            if (inside) cells.insert({at / side - radius, at % side - radius});
        }
    }
    return cells;
}

// Counts the two start words, the runs and the closing zero. A list with no closing zero would
// give kRevealSpanWords + 1, which the sight shape test would catch as too long.
int32_t SpanWords(const RevealSpan& span) {
    int32_t k = 2;
    while (k < kRevealSpanWords && span.words[k] != 0) ++k;
    return k + 1;
}

// The root is cut to a whole number before the comparison, so a cell counts until its distance
// reaches radius + 1. At radius 4, (4, 2) lies 4.47 away and is in, while (4, 3) lies exactly 5
// away and is out.
bool InDisc(int32_t dx, int32_t dy, int32_t radius) {
    return static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) <= radius;
}

class FogOfWarTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The map has to exist before a test builds its fog, because the constructor takes only
        // the two switches and no size.
        BuildMap(64, 64);
        gFogSetting = 1;
    }
    void TearDown() override {
        gFogSetting = 0;
        MapFixture::TearDown();
    }
    // The returned pointer owns the fog and gFogOfWar only borrows it. A second call in the same
    // test moves the global on to the newer fog.
    std::unique_ptr<FogOfWar> Make(bool fog, bool shroud) {
        auto made = std::make_unique<FogOfWar>(fog, shroud);
        gFogOfWar = made.get();
        return made;
    }
    // A new fog starts with its map cells marked, so a test that wants to see which marks one call
    // sets must wipe them first.
    static void ClearMarks(FogOfWar& fog) {
        for (int32_t x = 0; x < fog.MapWidth(); ++x) {
            for (int32_t y = 0; y < fog.MapHeight(); ++y) fog.CurrentCell(x, y)->recheck = 0;
        }
    }
    // Returns the whole chunk, its 8 header bytes included, so two fogs can be compared in both
    // grids at once. The write position after Save gives the length, and the rewind is needed
    // before the same stream can be read back. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    static std::vector<uint8_t> Saved(const FogOfWar& fog) {
        std::vector<uint8_t> bytes;
        FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return bytes;
        EXPECT_TRUE(fog.Save(file));
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }
};

// Decodes the list of each shape, radius and facing and holds it against the disc computed by
// InDisc. Shape 4 is the full circle and must match the disc exactly; the other shapes must stay
// within it and still contain the disc of radius 2.
TEST_F(FogOfWarTest, SightShapesKeepTheirRunLayoutAndSectors) {
    FogOfWar fog(true, false);
    int32_t longest = 0;
    int32_t longestCircle = 0;
    for (int32_t r = kFogMinRadius; r <= kFogMaxRadius; ++r) {
        for (int32_t f = 0; f < kFogFacings; ++f) {
            for (int32_t s = 0; s < kFogShapes; ++s) {
                const RevealSpan& span = fog.Span(s, r, f);
                const int32_t words = SpanWords(span);
                longest = std::max(longest, words);
                if (s == 4) longestCircle = std::max(longestCircle, words);
                // Only shapes 2 and 3, facing 0 or 4, at radius 24 and up may use the full list. A
                // change to the shapes that lengthens any other list to the limit shows up here.
                if (words == kRevealSpanWords) {
                    EXPECT_TRUE((s == 2 || s == 3) && r >= 24 && (f == 0 || f == 4)) << s << " " << r << " " << f;
                }
                const auto cells = DecodeSpan(span, r);
                for (int32_t dx = -r; dx <= r; ++dx) {
                    for (int32_t dy = -r; dy <= r; ++dy) {
                        const bool in = cells.count({dx, dy}) != 0;
                        if (!InDisc(dx, dy, r)) {
                            EXPECT_FALSE(in) << "outside the disc";
                        }
                        if (InDisc(dx, dy, 2)) {
                            EXPECT_TRUE(in) << "the near disc is in every shape";
                        }
                        if (s == 4) {
                            EXPECT_EQ(in, InDisc(dx, dy, r));
                        }
                    }
                }
                // The axis cell in the facing's direction is in every sector, the one behind in none
                // but the full circle.
                static constexpr int32_t kAheadX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
                // Facing 0 points towards lower rows, and each step turns 45 degrees towards
                // higher columns first: 2 is +x, 4 is +y, 6 is -x.
                static constexpr int32_t kAheadY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
                // Diagonal facings are skipped because their cell at (r, r) is about 1.41 r away
                // and lies outside the disc. The check on the cell behind relies on radii above 2,
                // since otherwise the near disc would contain it.
                if (f % 2 == 0) {
                    EXPECT_EQ(cells.count({kAheadX[f] * r, kAheadY[f] * r}), 1u);
                    EXPECT_EQ(cells.count({-kAheadX[f] * r, -kAheadY[f] * r}), s == 4 ? 1u : 0u);
                }
            }
        }
    }
    // Equality pins the limit from both sides: no list overruns it, and at least one needs all of
    // it.
    EXPECT_EQ(longest, kRevealSpanWords);
    EXPECT_LE(longestCircle, 77);
}

TEST_F(FogOfWarTest, RecheckMarksStopFiveCellsPastTheRadiusAndAtTheMapEdges) {
    struct Case {
        // The marked square is not symmetric: it runs from centre - radius - 5 to centre + radius
        // + 4. For centre 10 and radius 4 that is 1 to 18. The field lo holds the first column
        // only, as the first row is worked out in the loop.
        int32_t x, y, radius, lo, hiX, hiY;
    } const cases[] = {
        {10, 10, 4, 1, 18, 18},   // 19 is not marked
        {0, 0, 4, 0, 8, 8},       // clipped at the top-left
        {63, 62, 4, 54, 63, 63},  // and at the bottom-right
        {2, 60, 0, 0, 6, 63},
    };
    auto fog = Make(true, false);
    for (const Case& c : cases) {
        // Marks add up from call to call, so those of the previous case would otherwise fail this
        // one.
        ClearMarks(*fog);
        fog->MarkAreaForRecheck(c.x, c.y, c.radius);
        // For the case at row 62 with radius 4 this gives 53, and for row 0 it is clipped from -9
        // to 0.
        const int32_t loY = c.y - c.radius - 5 < 0 ? 0 : c.y - c.radius - 5;
        for (int32_t x = 0; x < 64; ++x) {
            for (int32_t y = 0; y < 64; ++y) {
                const bool expected = x >= c.lo && x <= c.hiX && y >= loY && y <= c.hiY;
                ASSERT_EQ(fog->CurrentCell(x, y)->recheck, expected ? 1 : 0)
                    << "mark around (" << c.x << ", " << c.y << ") at " << x << ", " << y;
            }
        }
    }
    // The grid has more cells a side than this map, so column 64 is a real cell that can be read
    // and must have stayed untouched.
    EXPECT_EQ(fog->CurrentCell(64, 10)->recheck, 0) << "nothing past the map";
}

TEST_F(FogOfWarTest, ARevealShowsTheMarkedCellsOfItsShapeOnce) {
    auto fog = Make(true, false);
    // The fifth argument picks the shape, here the full circle. The fog is new and all its map
    // cells are marked, so the whole disc is open to the reveal.
    EXPECT_TRUE(fog->RevealCircle(40, 40, 6, 0, 4, 0));
    for (int32_t x = 30; x <= 50; ++x) {
        for (int32_t y = 30; y <= 50; ++y) {
            const FogCell& cell = *fog->CurrentCell(x, y);
            const bool in = InDisc(x - 40, y - 40, 6);
            ASSERT_EQ(cell.visible, in ? 1 : 0) << x << ", " << y;
            EXPECT_EQ(cell.explored, in ? 1 : 0);
            EXPECT_EQ(cell.revealed, in ? 1 : 0);
            EXPECT_EQ(cell.recheck, in ? 0 : 1) << "cells outside keep their marks";
        }
    }
    // The result says whether some cell was explored for the first time, not whether anything
    // became visible. The first call also used up the marks in the disc, so there is nothing left
    // to test.
    EXPECT_FALSE(fog->RevealCircle(40, 40, 6, 0, 4, 0)) << "nothing new explored";
    // A cell explored before and marked again becomes visible without counting as explored.
    fog->CurrentCell(40, 40)->visible = 0;
    // A reveal acts on marked cells only, so without this mark the cell would stay unseen.
    fog->CurrentCell(40, 40)->recheck = 1;
    EXPECT_FALSE(fog->RevealCircle(40, 40, 6, 0, 4, 0));
    EXPECT_EQ(fog->CurrentCell(40, 40)->visible, 1);
    // Blocks are 3 cells a side, so cell (40, 40) belongs to block 40 / 3 = 13 each way.
    EXPECT_TRUE(fog->IsFogBlockChanged(13, 13));
}

TEST_F(FogOfWarTest, EveryVisionClassWithTheLargestBonusRevealsAClampedCircle) {
    // Three sight researches: +2, +1, +1.
    constexpr int32_t kLargestBonus = 4;
    for (int32_t sight : {4, 7, 10, 13, 16, 19}) {
        // A bonus of 9 goes beyond what the researches add up to and takes the radius as far as 19
        // + 9 = 28. Around (32, 32) that still ends at cells 4 and 60, so the map edge never cuts
        // the circle.
        for (int32_t bonus : {0, kLargestBonus, 9}) {
            const int32_t radius = sight + bonus;
            const int32_t expected = std::clamp(radius, kFogMinRadius, kFogMaxRadius);
            for (bool explore : {false, true}) {
                // Each combination needs its own fog, since a call on ground already explored
                // would return false.
                FogOfWar fog(true, true);
                if (explore) {
                    EXPECT_TRUE(fog.ExploreCircle(32, 32, radius, 0, 4, 0));
                } else {
                    EXPECT_TRUE(fog.RevealCircle(32, 32, radius, 0, 4, 0));
                }
                for (int32_t x = 0; x < 64; ++x) {
                    for (int32_t y = 0; y < 64; ++y) {
                        ASSERT_EQ(fog.CurrentCell(x, y)->explored, InDisc(x - 32, y - 32, expected) ? 1 : 0)
                            << "sight " << sight << " bonus " << bonus << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST_F(FogOfWarTest, HidingClearsOnlyMarkedCellsAndNeverTheExploredFlag) {
    auto fog = Make(true, true);
    ASSERT_TRUE(fog->RevealCircle(30, 30, 8, 0, 4, 0));
    fog->MarkAreaForRecheck(30, 30, 0);  // cells 25-34 each way
    // The hide takes visibility from marked cells and uses up their marks. Cell (30, 30) is seen
    // and marked, so it goes dark; (22, 30) is seen but lies outside the marked square, so it
    // stays visible.
    fog->HidePendingCells(0, 0, 64, 64);
    for (int32_t x = 20; x <= 40; ++x) {
        for (int32_t y = 20; y <= 40; ++y) {
            const FogCell& cell = *fog->CurrentCell(x, y);
            const bool seen = InDisc(x - 30, y - 30, 8);
            const bool marked = x >= 25 && x <= 34 && y >= 25 && y <= 34;
            ASSERT_EQ(cell.visible, seen && !marked ? 1 : 0) << x << ", " << y;
            EXPECT_EQ(cell.explored, seen ? 1 : 0);
            // Holds outside the disc as well: those cells still had their marks from the start,
            // and the hide covered the whole map.
            EXPECT_EQ(cell.recheck, 0);
        }
    }
    // The hidden cells are still explored, so the next reveal tests them but explores nothing.
    fog->MarkAreaForRecheck(30, 30, 0);
    EXPECT_FALSE(fog->RevealCircle(30, 30, 8, 0, 4, 0));
    EXPECT_EQ(fog->CurrentCell(30, 30)->visible, 1);
}

TEST_F(FogOfWarTest, NeighbouringBlocksShowTheSameValueAcrossTheirBoundaries) {
    for (bool shroud : {false, true}) {
        FogOfWar fog(true, true);
        // Fixed seeds give the same pattern on each run, so a failure can be repeated. About one
        // cell in five is set, which leaves many block edges with a set cell on one side only.
        std::mt19937 random(shroud ? 7 : 3);
        for (int32_t x = 0; x < 64; ++x) {
            for (int32_t y = 0; y < 64; ++y) {
                const uint8_t value = random() % 5 == 0 ? 1 : 0;
                (shroud ? fog.CurrentCell(x, y)->explored : fog.CurrentCell(x, y)->visible) = value;
            }
        }
        auto shown = [&](int32_t x, int32_t y) {
            return shroud ? fog.DisplayedCell(x, y)->explored : fog.DisplayedCell(x, y)->visible;
        };
        auto own = [&](int32_t x, int32_t y) {
            return shroud ? fog.CurrentCell(x, y)->explored : fog.CurrentCell(x, y)->visible;
        };
        for (int32_t bx = 0; bx < fog.BlocksWide(); ++bx) {
            for (int32_t by = 0; by < fog.BlocksHigh(); ++by) {
                if (!shroud) {
                    fog.RefreshDisplayedFogBlock(bx, by);
                    continue;
                }
                // For the shroud the explored flags are copied to the display by hand, and
                // smoothing follows in a separate pass once all blocks are filled. The fog branch
                // needs just the one call per block.
                for (int32_t k = 0; k < 9; ++k) {
                    const int32_t x = bx * 3 + k / 3;
                    const int32_t y = by * 3 + k % 3;
                    // 64 is not a multiple of 3: the block starting at column 63 has only its
                    // first column on the map, and columns 64 and 65 must be left alone.
                    if (x < 64 && y < 64) fog.DisplayedCell(x, y)->explored = own(x, y);
                }
            }
        }
        if (shroud) {
            for (int32_t bx = 0; bx < fog.BlocksWide(); ++bx) {
                for (int32_t by = 0; by < fog.BlocksHigh(); ++by) fog.SmoothShroudBlock(bx, by);
            }
        }
        for (int32_t x = 0; x < 64; ++x) {
            for (int32_t y = 0; y < 64; ++y) {
                // Sharing a value across a boundary may only raise it. A set cell beside an unset
                // one makes both show as set, never the reverse.
                ASSERT_GE(shown(x, y), own(x, y)) << "a cell never shows less than it holds";
                if (x % 3 == 1 && y % 3 == 1) {
                    EXPECT_EQ(shown(x, y), own(x, y)) << "centres show their own";
                }
                // Column 3n + 2 is the last of its block and touches the first column of the next,
                // so these two must agree or a seam would show.
                if (x % 3 == 2 && x + 1 < 64) {
                    ASSERT_EQ(shown(x, y), shown(x + 1, y)) << shroud << " across a column boundary at " << x;
                }
                if (y % 3 == 2 && y + 1 < 64) {
                    ASSERT_EQ(shown(x, y), shown(x, y + 1)) << shroud << " across a row boundary at " << x << ", " << y;
                }
                // Four blocks meet here. Together with the row and column checks this makes all
                // four corner cells show one value.
                if (x % 3 == 2 && y % 3 == 2 && x + 1 < 64 && y + 1 < 64) {
                    EXPECT_EQ(shown(x, y), shown(x + 1, y + 1)) << "around a block corner";
                }
            }
        }
        // The first column's and row's edge cells have nothing beyond them.
        for (int32_t k = 1; k < 64; k += 3) {
            // Steps of 3 from 1 pick the middle cell of each block's outer edge. Its only
            // neighbour in another block would lie off the map, so it has nothing to take over.
            EXPECT_EQ(shown(0, k), own(0, k));
            EXPECT_EQ(shown(k, 0), own(k, 0));
        }
        EXPECT_EQ(shown(0, 0), own(0, 0));
        EXPECT_EQ(fog.DisplayedCell(64, 10)->visible | fog.DisplayedCell(64, 10)->explored, 0)
            << "cells past the map are never written";
    }
}

TEST_F(FogOfWarTest, QueriesReadTheDisplayInViewAndTheCurrentGridOneColumnFurther) {
    auto fog = Make(true, true);
    ASSERT_TRUE(mMap->SetViewOrigin(10, 8));
    // The origin is committed before it is read back, and the test uses the values read rather
    // than assuming 10 and 8.
    mMap->CommitViewOrigin();
    const int32_t ox = mMap->ViewOriginX(0);
    const int32_t oy = mMap->ViewOriginY(0);
    // This is origin plus width, one column past the last full one, and the queries still count it
    // as in view. The column after it is the first on this side to be answered from the current
    // grid.
    const int32_t right = ox + mMap->ViewWidthInTiles();
    const int32_t bottom = oy + mMap->ViewHeightInTiles();
    // The cells probed just outside the view must still be on the map, since off the map the
    // answer is false whatever the grids hold.
    ASSERT_LT(right + 1, 64);
    ASSERT_LT(bottom + 1, 64);
    struct Case {
        int32_t x, y;
        bool inView;
    } const cases[] = {
        {ox, oy, true},          {right, bottom, true}, {right + 1, oy, false},
        {ox - 1, oy + 2, false}, {ox, bottom + 1, false}, {right, oy - 1, false},
    };
    // The two grids are given opposite contents, so each answer reveals which one was read. The
    // cell's fields are, in order, visible, explored, recheck and revealed.
    for (const Case& c : cases) {
        // The display says seen, the current grid says not.
        *fog->DisplayedCell(c.x, c.y) = FogCell{1, 1, 0, 0};
        *fog->CurrentCell(c.x, c.y) = FogCell{0, 0, 0, 0};
        EXPECT_EQ(fog->IsTileVisible(c.x, c.y), c.inView) << c.x << ", " << c.y;
        EXPECT_EQ(fog->IsTileExplored(c.x, c.y), c.inView) << c.x << ", " << c.y;
        EXPECT_TRUE(fog->IsCellShown(c.x, c.y)) << "the display everywhere";
        *fog->DisplayedCell(c.x, c.y) = FogCell{0, 0, 0, 0};
        *fog->CurrentCell(c.x, c.y) = FogCell{1, 1, 0, 0};
        EXPECT_EQ(fog->IsTileVisible(c.x, c.y), !c.inView);
        EXPECT_FALSE(fog->IsCellShown(c.x, c.y));
        // Explored but no longer seen: shown only without fog.
        *fog->DisplayedCell(c.x, c.y) = FogCell{0, 1, 0, 0};
        EXPECT_FALSE(fog->IsCellShown(c.x, c.y));
        fog->SetFog(false);
        EXPECT_TRUE(fog->IsCellShown(c.x, c.y));
        // Fog goes back on for the next case, which expects the visible flag to decide again.
        fog->SetFog(true);
    }
    EXPECT_FALSE(fog->IsTileVisible(-1, 5));
    EXPECT_FALSE(fog->IsTileVisible(64, 5));
}

TEST_F(FogOfWarTest, FogCoverOfARectSaysClearFoggedOrMixed) {
    auto fog = Make(true, false);
    // Cells 0-4 by 0-4 clear, the rest fogged.
    for (int32_t x = 0; x < 64; ++x) {
        // Only the display is written, because the cover is read from there and not from the
        // current grid.
        for (int32_t y = 0; y < 64; ++y) fog->DisplayedCell(x, y)->visible = x < 5 && y < 5 ? 1 : 0;
    }
    // The rectangle is in pixels, with cells of 32 by 24, and the cell under x + width and y +
    // height is included. Width 100 ends in column 100 / 32 = 3, but width 160 ends in column 5,
    // which is fogged, so the cover is mixed. Cover 0 means clear, 1 fogged and 2 mixed.
    struct Case {
        int32_t x, y, width, height;
        uint16_t cover;
    } const cases[] = {
        {0, 0, 100, 80, 0},          // cells 0-3 by 0-3
        {0, 0, 160, 24, 2},          // the right edge's cell 5 is read
        {32 * 10, 24 * 10, 96, 72, 1},
        {32 * 4, 24 * 4, 31, 23, 0}, // one cell
        {32 * 5, 0, 32, 24, 1},
        {32 * 4, 24 * 4, 32, 0, 2},  // cell (5, 4) ends it
        {32 * 3, 24 * 6, 64, 24, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fog->FogCoverOfRect(c.x, c.y, c.width, c.height), c.cover) << c.x << ", " << c.y;
    }
    fog->SetFog(false);
    EXPECT_EQ(fog->FogCoverOfRect(32 * 10, 24 * 10, 96, 72), 0) << "nothing is fogged without fog";
}

TEST_F(FogOfWarTest, WithOnlyTheShroudVisibleMeansExploredAndNothingIsHiddenAgain) {
    auto fog = Make(false, true);
    EXPECT_EQ(fog->CurrentCell(20, 20)->visible, 1) << "fog off shows everything explored";
    EXPECT_TRUE(fog->ExploreCircle(50, 50, 6, 0, 4, 0));
    EXPECT_FALSE(fog->ExploreCircle(50, 50, 6, 0, 4, 0));
    EXPECT_EQ(fog->CurrentCell(50, 50)->explored, 1);
    EXPECT_EQ(fog->CurrentCell(50, 50)->recheck, 1) << "exploring leaves the marks";
    // The trace is left by RevealCircle alone; exploring does not touch it.
    EXPECT_EQ(fog->CurrentCell(50, 50)->revealed, 0);
    EXPECT_TRUE(fog->IsTileVisible(50, 50));
    // Row 58 is 8 cells from the centre, beyond the radius of 6. Its visible flag is set like all
    // the others with fog off, so a false here shows that the explored flag is what answers.
    EXPECT_FALSE(fog->IsTileVisible(50, 58));
    // The marks are still in place at this point, so this would darken the circle if hiding worked
    // without fog.
    fog->HidePendingCells(0, 0, 64, 64);
    EXPECT_TRUE(fog->IsTileVisible(50, 50));
    EXPECT_EQ(fog->FogCoverOfRect(0, 0, 640, 480), 0);
}

TEST_F(FogOfWarTest, WithBothOffEveryQueryAnswersSeenAndNothingChanges) {
    // Reaches the same state in two ways, by switching both layers off on a fog built with them
    // and by building it without them. The stored cells differ between the two, but the answers
    // must not.
    for (bool revealedMap : {false, true}) {
        auto fog = revealedMap ? Make(true, true) : Make(false, false);
        if (revealedMap) {
            fog->SetFog(false);
            fog->SetShroud(false);
        }
        const std::vector<uint8_t> before = Saved(*fog);
        EXPECT_FALSE(fog->RevealCircle(20, 20, 10, 0, 4, 0));
        EXPECT_FALSE(fog->ExploreCircle(20, 20, 10, 0, 4, 0));
        fog->MarkAreaForRecheck(20, 20, 10);
        fog->HidePendingCells(0, 0, 64, 64);
        // Comparing the saved bytes covers both grids and the marks, so even a stray mark would be
        // noticed.
        EXPECT_EQ(Saved(*fog), before);
        for (auto [x, y] : {std::pair{0, 0}, {20, 20}, {63, 63}, {40, 2}}) {
            EXPECT_TRUE(fog->IsTileVisible(x, y));
            EXPECT_TRUE(fog->IsTileExplored(x, y));
            EXPECT_TRUE(fog->IsCellShown(x, y));
        }
        // 2048 by 1536 pixels is the whole map, 64 cells of 32 by 64 cells of 24.
        EXPECT_EQ(fog->FogCoverOfRect(0, 0, 2048, 1536), 0);
    }
    EXPECT_FALSE(FogEnabled(nullptr));
    EXPECT_FALSE(ShroudEnabled(nullptr));
}

TEST_F(FogOfWarTest, TheSavedChunkRestoresBothGridsByteForByte) {
    auto fog = Make(true, true);
    ASSERT_TRUE(fog->RevealCircle(20, 30, 9, 0, 4, 0));
    ASSERT_TRUE(fog->RevealCircle(50, 10, 6, 0, 4, 6));
    // The order prepares three kinds of cell. The hide uses up the marks around (20, 30) and
    // leaves them explored but unseen, while the marks set around (50, 10) afterwards survive into
    // the save. The two updates then bring the display in line, which the comparison after the
    // refresh depends on.
    fog->MarkAreaForRecheck(20, 30, 2);
    fog->HidePendingCells(0, 0, 64, 64);
    fog->MarkAreaForRecheck(50, 10, 1);
    fog->UpdateFogBlocks(0, 0, 64, 64, true);
    fog->UpdateShroudBlocks(0, 0, 64, 64, true);
    const std::vector<uint8_t> saved = Saved(*fog);
    ASSERT_EQ(saved.size(), kFogChunkLength);
    EXPECT_EQ(std::memcmp(saved.data(), "SFWC", 4), 0);
    // The stored length counts the 8 header bytes too, so it equals the size of the whole chunk.
    EXPECT_EQ(LoadU32(saved.data() + 4), kFogChunkLength);
    // Cell (x, y) of the current grid at 8 + (x * 321 + y) * 4.
    const size_t at = 8 + (static_cast<size_t>(20) * kFogGridSide + 30) * 4;
    EXPECT_EQ(saved[at + 0], 0) << "hidden";
    EXPECT_EQ(saved[at + 1], 1);
    EXPECT_EQ(saved[at + 3], 1) << "the reveal trace travels";
    EXPECT_EQ(saved[8 + (static_cast<size_t>(50) * kFogGridSide + 10) * 4 + 2], 1) << "and so does a mark";

    auto loaded = Make(true, true);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Load expects the stream to stand after the tag and length, so only the body is written.
    ASSERT_EQ(std::fwrite(saved.data() + 8, 1, saved.size() - 8, file), saved.size() - 8);
    std::rewind(file);
    ASSERT_TRUE(loaded->Load(file));
    std::fclose(file);
    // Compared before the refresh, so that the refresh cannot cover up a display grid that was
    // read wrongly.
    EXPECT_EQ(Saved(*loaded), saved);
    loaded->RefreshAfterLoad();
    EXPECT_EQ(Saved(*loaded), Saved(*fog)) << "the refresh after a load shows what was shown";
    EXPECT_TRUE(loaded->IsCellShown(50, 10));
    EXPECT_FALSE(loaded->IsCellShown(20, 30));
}

TEST_F(FogOfWarTest, ADamagedChunkIsRefusedWholeAndChangesNothing) {
    auto source = Make(true, true);
    ASSERT_TRUE(source->RevealCircle(20, 30, 9, 0, 4, 0));
    const std::vector<uint8_t> good = Saved(*source);
    const std::vector<uint8_t> body(good.begin() + 8, good.end());
    // Offsets count from the start of the body, without the header. The displayed grid follows
    // directly after the current one.
    auto cellAt = [](bool displayed, int32_t x, int32_t y, int32_t b) {
        return (displayed ? kFogGridBytes : 0) + (static_cast<size_t>(x) * kFogGridSide + y) * 4 + b;
    };
    // The cases break three rules: a byte is 0 or 1, the displayed grid carries neither marks nor
    // reveal traces, and cells off the map are all zero. Edge cells, last bytes and odd positions
    // are included so that a check working on several bytes at a time cannot skip any.
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } const cases[] = {
        {"a flag of 2", cellAt(false, 3, 3, 0), 2},
        {"a byte of 255 in the displayed grid", cellAt(true, 10, 60, 1), 255},
        {"a displayed mark", cellAt(true, 5, 5, 2), 1},
        {"a displayed reveal trace", cellAt(true, 5, 5, 3), 1},
        {"a cell one column past the map", cellAt(false, 64, 0, 0), 1},
        {"a cell one row past the map", cellAt(false, 0, 64, 2), 1},
        {"a displayed cell far off the map", cellAt(true, 320, 320, 1), 1},
        {"a flag of 2 in the last byte of the map's last cell", cellAt(false, 63, 63, 3), 2},
        {"a displayed mark in the map's last cell", cellAt(true, 63, 63, 2), 1},
        {"a high bit in an odd cell", cellAt(false, 7, 9, 1), 0x80},
        {"a cell past the map in a column's last row", cellAt(false, 10, 320, 3), 1},
        {"a cell past the map in the last column", cellAt(false, 320, 0, 0), 1},
    };
    auto target = Make(true, true);
    // The target shows another place than the source, so even a partly copied grid would change
    // its saved bytes.
    ASSERT_TRUE(target->RevealCircle(50, 50, 6, 0, 4, 0));
    const std::vector<uint8_t> before = Saved(*target);
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = body;
        damaged[c.offset] = c.value;
        EXPECT_FALSE(target->LoadBody(damaged.data(), damaged.size())) << c.what;
        EXPECT_EQ(Saved(*target), before) << c.what;
    }
    EXPECT_FALSE(target->LoadBody(body.data(), body.size() - 1)) << "one byte short";
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(body.data(), 1, body.size() - 4, file), body.size() - 4);
    std::rewind(file);
    EXPECT_FALSE(target->Load(file)) << "a short read";
    std::fclose(file);
    EXPECT_EQ(Saved(*target), before);
    // The undamaged body is accepted by the same target, so the refusals above came from the
    // damage and left it able to load.
    EXPECT_TRUE(target->LoadBody(body.data(), body.size()));
}

// Reveals with line of sight over a ridge: block (1, 0), cells 10-19 of rows 0-9, stands at
// height 3 on flat ground.
class FogRidgeTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        gFogSetting = 2;
        // The height is set before the piece is placed, and the path grid is created only after
        // that, so it is built from a map that already has the ridge.
        for (PieceCell& cell : mTerrain.Piece(3).cells) cell.height = 3;
        BuildMap(64, 64);
        ASSERT_TRUE(mMap->PlacePiece(10, 0, 3));
        ASSERT_TRUE(mGrid.Create(gMap, 64, 64));
        gPathGrid = &mGrid;
    }
    void TearDown() override {
        // The global is cleared before the grid is freed, so nothing can reach it through a stale
        // pointer.
        gPathGrid = nullptr;
        mGrid.Free();
        gFogSetting = 0;
        MapFixture::TearDown();
    }
    PathGrid mGrid;
};

TEST_F(FogRidgeTest, ACellBehindTheRidgeKeepsItsMarkAndIsHiddenUnlessAnotherObserverSeesIt) {
    FogOfWar fog(true, false);
    // Cell (25, 5) is exactly 20 columns from the observer, inside the radius used below. Only the
    // ridge can keep it from being revealed, and this makes sure that it does.
    ASSERT_FALSE(fog.HasLineOfSight(25, 5, 5, 5, 0)) << "the ridge stands in the way";
    // Seen before, marked again since.
    *fog.CurrentCell(25, 5) = FogCell{1, 1, 1, 1};
    (void)fog.RevealCircle(5, 5, 20, 0, 4, 0);
    EXPECT_EQ(fog.CurrentCell(8, 5)->visible, 1);
    EXPECT_EQ(fog.CurrentCell(8, 5)->recheck, 0);
    EXPECT_EQ(fog.CurrentCell(25, 5)->recheck, 1) << "a cell out of sight keeps its mark";
    EXPECT_EQ(fog.CurrentCell(25, 5)->visible, 1) << "and what it showed, until the hide";
    fog.HidePendingCells(0, 0, 64, 64);
    EXPECT_EQ(fog.CurrentCell(25, 5)->visible, 0);
    EXPECT_EQ(fog.CurrentCell(25, 5)->explored, 1);
    EXPECT_EQ(fog.CurrentCell(8, 5)->visible, 1);

    // Marked again, and this time a second observer on the far side sees it before the hide.
    fog.MarkAreaForRecheck(25, 5, 0);
    (void)fog.RevealCircle(5, 5, 20, 0, 4, 0);
    EXPECT_EQ(fog.CurrentCell(25, 5)->recheck, 1);
    (void)fog.RevealCircle(30, 5, 8, 0, 4, 0);
    // All observers reveal first and the hide comes last. The second observer, 5 cells away on the
    // far side, has used up the mark, so the hide passes the cell over.
    fog.HidePendingCells(0, 0, 64, 64);
    EXPECT_EQ(fog.CurrentCell(25, 5)->visible, 1);
    EXPECT_EQ(fog.CurrentCell(25, 5)->recheck, 0);
}

// The Scene's pass over sprites of the local side, with the real fog.
class FogPassTest : public FogOfWarTest {
protected:
    void SetUp() override {
        FogOfWarTest::SetUp();
        gLocalPlayer = 0;
        gInGame = 1;
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gSightBonus, 0, sizeof gSightBonus);
        // Both counters start from zero so that the counts named in a test do not depend on tests
        // run before it.
        gSceneTickPhase = 0;
        gFogPassStep = 0;
    }
    void TearDown() override {
        gInGame = 0;
        // The unit goes while the fixture's map and scene still stand. Left to the member's
        // destructor, it would outlive the base teardown.
        mUnit.reset();
        FogOfWarTest::TearDown();
    }
    // Ticks the scene until the pass of `count` has run.
    void RunPassesThrough(int32_t count) {
        // The count is read before the tick, and a change afterwards means the pass for that count
        // has just run. Ticks that leave it unchanged ran no pass. The guard ends the loop if the
        // count is never reached, and FAIL then leaves only this helper, not the test.
        for (int guard = 0; guard < 400; ++guard) {
            const int16_t step = gFogPassStep;
            mScene->Tick();
            if (step != gFogPassStep && step == count) return;
        }
        FAIL() << "the pass never reached count " << count;
    }
    std::unique_ptr<Unit> mUnit;
};

TEST_F(FogPassTest, CellsAheadShowAtTheNextCountOfFiveAndCellsBehindHideAtThirtyFive) {
    auto fog = Make(true, false);
    mUnit = std::make_unique<Unit>(1, 0, UnitStats{});
    auto* sprite = new TestSprite(0, kSpriteKindUnit);
    // With a sight of 7, the unit at column 40 sees as far as 33 in the west. After the step to
    // column 44 it reaches 51 in the east, while 33 is 11 cells away and out of sight.
    sprite->sight = 7;
    sprite->sightRange = 7;
    sprite->PlaceAtTile(40, 40, mUnit.get());
    mUnit->SetSprite(sprite);
    RunPassesThrough(0);
    EXPECT_TRUE(fog->IsTileVisible(33, 40)) << "out of view, the current grid answers";
    EXPECT_FALSE(fog->IsTileVisible(51, 40));

    // A step east: marks go down around the new cell, as a walk step puts them.
    sprite->PlaceAtTile(44, 40, mUnit.get());
    // At radius 7 the marks around column 44 run from 32 to 55, so they take in both the new cell
    // at 51 and the one left behind at 33.
    EXPECT_EQ(fog->CurrentCell(51, 40)->recheck, 1);
    RunPassesThrough(4);
    EXPECT_FALSE(fog->IsTileVisible(51, 40)) << "not before the next count of five";
    RunPassesThrough(5);
    EXPECT_TRUE(fog->IsTileVisible(51, 40));
    EXPECT_TRUE(fog->IsTileVisible(33, 40)) << "left behind but not yet hidden";
    // The reveals up to this count pass column 33 by, so it keeps its mark and still shows as
    // visible until the hide.
    RunPassesThrough(30);
    EXPECT_TRUE(fog->IsTileVisible(33, 40));
    RunPassesThrough(35);
    EXPECT_FALSE(fog->IsTileVisible(33, 40)) << "hidden at count 35";
    EXPECT_EQ(fog->CurrentCell(33, 40)->explored, 1);
    // The reveals since the step have used up the marks on cells in sight, so the hide at 35
    // leaves them visible.
    EXPECT_TRUE(fog->IsTileVisible(51, 40)) << "what the unit sees stays";
    EXPECT_TRUE(fog->IsTileVisible(44, 40));
}

}  // namespace
}  // namespace maptest
