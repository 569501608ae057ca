// Fog and shroud drawing: the edge pieces against the ring geometry, the block updates and their
// invalidation, the shade tables, the masks in the shared picture budget, and the two layers drawn
// over a headless back buffer with hand-made masks.

#include "tests/map/MapFixture.h"

#include <algorithm>
#include <set>
#include <utility>

namespace maptest {
namespace {

constexpr int32_t kMaskBytes = kFogBlockPixelWidth * kFogBlockPixelHeight;
constexpr int32_t kRingX[8] = {0, 1, 2, 2, 2, 1, 0, 0};
constexpr int32_t kRingY[8] = {0, 0, 0, 1, 2, 2, 2, 1};
constexpr uint8_t kPaletteValue = 200;
const char* const kMaskFiles[kFogMaskCount] = {"fog1.BMP", "fog2.BMP", "fog3.BMP", "fog4.BMP",
                                               "fog5.BMP", "fog6.BMP", "fog7.BMP", "fog8.BMP",
                                               "fog9.BMP", "fogA.BMP", "fogB.BMP"};

// The hand-made masks: a corner in the mask's own colour, shading levels elsewhere that change
// along both axes, so every mirror shows.
uint8_t MaskValue(int mask, int x, int y) {
    if (x < 4 && y < 4) return kPaletteValue;
    return static_cast<uint8_t>((x / 12 + y / 9 + mask) % 8);
}

uint16_t Pack(int r, int g, int b, bool is555) {
    return is555 ? static_cast<uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3 | 0x8000)
                 : static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// Fog level 0 fully grey to 3 unchanged, by the mixing rule.
uint16_t Greyed(uint16_t c, int level, bool is555) {
    if (level == 3) return c;
    const int r = is555 ? ((c >> 10) & 31) * 8 : (c >> 11) * 8;
    const int g = is555 ? ((c >> 5) & 31) * 8 : ((c >> 5) & 63) * 4;
    const int b = (c & 31) * 8;
    const int grey = (r + g + b) / 3;
    const int keep = level;   // thirds of the colour kept
    return Pack((keep * r + (3 - keep) * grey) / 3, (keep * g + (3 - keep) * grey) / 3,
                (keep * b + (3 - keep) * grey) / 3, is555);
}

// Shroud level 0 black to 7 unchanged: each channel times f / 16.
uint16_t Shaded(uint16_t c, int level, bool is555) {
    static constexpr int kF[8] = {0, 2, 4, 7, 9, 12, 14, 16};
    const int f = kF[level];
    if (is555) {
        return static_cast<uint16_t>((c & 0x8000) | (((c >> 10) & 31) * f / 16) << 10 | (((c >> 5) & 31) * f / 16) << 5 |
                                     (c & 31) * f / 16);
    }
    return static_cast<uint16_t>(((c >> 11) * f / 16) << 11 | (((c >> 5) & 63) * f / 16) << 5 | (c & 31) * f / 16);
}

// The run of hidden ring cells a piece 0-55 stands for, from the run table.
std::pair<int, int> RunOf(int piece) {
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            if (FogOfWar::EdgePieceForRun(a, b) == piece) return {a, b};
        }
    }
    return {-1, -1};
}

uint8_t RunCells(int piece) {
    const auto [start, end] = RunOf(piece);
    uint8_t set = 0;
    for (int p = start; p != end; p = (p + 1) % 8) set |= static_cast<uint8_t>(1 << p);
    return set;
}

std::vector<uint16_t> Pieces(const FogBlockPieces* list) {
    if (list == nullptr) return {};
    return std::vector<uint16_t>(list->pieces, list->pieces + list->count);
}

std::vector<uint16_t> Ring(uint8_t hiddenBits) {
    bool hidden[8];
    for (int p = 0; p < 8; ++p) hidden[p] = (hiddenBits >> p & 1) != 0;
    uint16_t out[kFogPiecesPerBlock] = {};
    const int32_t count = FogOfWar::ClassifyRing(hidden, out);
    return std::vector<uint16_t>(out, out + count);
}

// The piece of a ring with every cell hidden but one.
uint16_t EdgePieceNotHidden(int position) {
    return static_cast<uint16_t>(FogOfWar::EdgePieceForRun((position + 1) % 8, position));
}

uint8_t Bits(std::initializer_list<int> positions) {
    uint8_t set = 0;
    for (int p : positions) set |= static_cast<uint8_t>(1 << p);
    return set;
}

// --- tables: no map needed ---

TEST(FogEdgePieces, ThePartsExamplesClassifyAsGiven) {
    struct Case {
        const char* what;
        uint8_t hidden;
        std::vector<uint16_t> pieces;
    } cases[] = {
        {"nothing hidden", 0, {57}},
        {"everything hidden", 0xFF, {56}},
        {"0 and 7 wrap into one run", Bits({0, 7}), {17}},
        {"1 and 5: two runs", Bits({1, 5}), {45, 47}},
        {"7, 0, 1 and 4: the wrapping run replaces the first", Bits({7, 0, 1, 4}), {25, 6}},
        {"the top-left corner alone", Bits({0}), {0}},
        {"four separate runs", Bits({0, 2, 4, 6}), {0, 4, 6, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ring(c.hidden), c.pieces) << c.what;
    EXPECT_EQ(FogOfWar::EdgePieceForRun(3, 3), -1);
    EXPECT_EQ(FogOfWar::EdgePieceForRun(8, 0), -1);
}

TEST(FogEdgePieces, EveryRingPatternsPiecesGiveBackItsHiddenCells) {
    // The run table names each of the 56 runs exactly once.
    std::set<int> named;
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            const int16_t piece = FogOfWar::EdgePieceForRun(a, b);
            if (a == b) {
                EXPECT_EQ(piece, -1);
                continue;
            }
            ASSERT_GE(piece, 0);
            ASSERT_LT(piece, 56);
            EXPECT_TRUE(named.insert(piece).second) << "piece " << piece << " named twice";
        }
    }
    for (int hidden = 0; hidden < 256; ++hidden) {
        const std::vector<uint16_t> pieces = Ring(static_cast<uint8_t>(hidden));
        ASSERT_GE(pieces.size(), 1u);
        ASSERT_LE(pieces.size(), 4u);
        if (hidden == 0 || hidden == 255) {
            EXPECT_EQ(pieces, std::vector<uint16_t>{static_cast<uint16_t>(hidden == 0 ? 57 : 56)});
            continue;
        }
        uint8_t rebuilt = 0;
        for (uint16_t piece : pieces) {
            ASSERT_LT(piece, 56) << "pattern " << hidden;
            const uint8_t cells = RunCells(piece);
            EXPECT_EQ(rebuilt & cells, 0) << "runs overlap in pattern " << hidden;
            rebuilt |= cells;
            // A run ends where a visible cell follows and starts after one.
            const auto [start, end] = RunOf(piece);
            EXPECT_FALSE(hidden >> end & 1) << "pattern " << hidden;
            EXPECT_FALSE(hidden >> ((start + 7) % 8) & 1) << "pattern " << hidden;
        }
        EXPECT_EQ(rebuilt, hidden);
    }
}

// A piece's mask drawn with its mirrors and inversion covers the piece's run: the hidden cells of
// each plain mask, moved by the mirrors and complemented by the inversion, are the run's cells.
TEST(FogEdgePieces, MirrorsAndInversionOfEachMaskCoverItsRun) {
    FogOfWar fog(false, false, 64, 64);
    fog.BuildEdgePieceTable();
    uint8_t plainCells[kFogMaskCount] = {};
    for (int p = 0; p < 56; ++p) {
        const EdgePiece& e = fog.PieceEntry(p);
        if (e.mirroredX == 0 && e.mirroredY == 0 && e.inverted == 0) plainCells[e.mask] = RunCells(p);
    }
    for (int m = 0; m < 10; ++m) EXPECT_NE(plainCells[m], 0) << "mask " << m << " has a plain piece";
    for (int p = 0; p < 56; ++p) {
        const EdgePiece& e = fog.PieceEntry(p);
        ASSERT_LT(e.mask, 10);
        uint8_t cells = 0;
        for (int q = 0; q < 8; ++q) {
            if (!(plainCells[e.mask] >> q & 1)) continue;
            const int x = e.mirroredX != 0 ? 2 - kRingX[q] : kRingX[q];
            const int y = e.mirroredY != 0 ? 2 - kRingY[q] : kRingY[q];
            for (int r = 0; r < 8; ++r) {
                if (kRingX[r] == x && kRingY[r] == y) cells |= static_cast<uint8_t>(1 << r);
            }
        }
        if (e.inverted != 0) cells = static_cast<uint8_t>(~cells);
        EXPECT_EQ(cells, RunCells(p)) << "piece " << p;
    }
    EXPECT_EQ(fog.PieceEntry(56).mask, 10);
    EXPECT_EQ(fog.PieceEntry(56).inverted, 0);
    EXPECT_EQ(fog.PieceEntry(57).mask, 10);
    EXPECT_EQ(fog.PieceEntry(57).inverted, 1);
}

// --- the fog over a map ---

class FogDrawTest : public MapFixture {
protected:
    void TearDown() override {
        if (mFog) mFog->FreeImages();
        mFog.reset();
        MapFixture::TearDown();
    }

    // A 64 x 64 map on a device of that layout; the masks are in "GamePicts.xcr" when asked.
    void Build(int pixelFormat = 565, bool withMasks = true, int32_t budget = 0) {
        StartDevice(1, pixelFormat);
        if (withMasks) {
            for (int m = 0; m < kFogMaskCount; ++m) AddMask(kMaskFiles[m], 96, 72, m);
        }
        ASSERT_TRUE(mSpritePicts.WriteTo("GamePicts.xcr"));
        ASSERT_GE(mArchives.OpenArchive("GamePicts.xcr", false, false), 0);
        BuildMap();
        if (budget > 0) {
            ASSERT_TRUE(mMap->InitPictureCache(budget));
        }
        // The grey table is the process's: a table another test left in the other layout goes.
        delete[] gFogGreyTable;
        gFogGreyTable = nullptr;
    }

    void AddMask(const char* name, int32_t width, int32_t height, int mask) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = MaskValue(mask, x, y);
        }
        std::vector<std::array<uint8_t, 3>> palette(256, std::array<uint8_t, 3>{});
        palette[kPaletteValue] = {255, 0, 255};
        mSpritePicts.AddEntry(name, name, sprite_fixture::BmpFile(width, height, pixels, palette), 0, true, false);
    }

    void MakeFog(bool fogOn, bool shroudOn) {
        if (mFog) mFog->FreeImages();
        mFog = std::make_unique<FogOfWar>(fogOn, shroudOn);
        gFogOfWar = mFog.get();
    }

    // Shows the ring cells of block (bx, by) that are not in `hidden` (the block's centre too),
    // in the current grid, for fog (visible) and shroud (explored) as asked.
    void ShowRing(int32_t bx, int32_t by, uint8_t hidden, bool visible, bool explored) {
        for (int p = 0; p < 9; ++p) {
            if (p < 8 && (hidden >> p & 1)) continue;
            FogCell* cell = mFog->CurrentCell(3 * bx + (p < 8 ? kRingX[p] : 1), 3 * by + (p < 8 ? kRingY[p] : 1));
            ASSERT_NE(cell, nullptr);
            if (visible) cell->visible = 1;
            if (explored) cell->explored = 1;
        }
    }

    void UpdateAll() {
        if (mFog->IsFogEnabled()) {
            mFog->MarkFogBlocksChanged(0, 0, 64, 64);
            mFog->UpdateFogBlocks(0, 0, 64, 64, true);
        }
        if (mFog->IsShroudEnabled()) {
            for (int32_t x = 0; x < 64; x += 3) {
                for (int32_t y = 0; y < 64; y += 3) mFog->MarkShroudBlockChanged(x, y);
            }
            mFog->UpdateShroudBlocks(0, 0, 64, 64, true);
        }
    }

    // A pattern of colours over the whole back buffer, each valid in the layout.
    static uint16_t Background(int32_t x, int32_t y, bool is555) {
        const auto c = static_cast<uint16_t>((x * 37 + y * 1013 + 7) & 0xFFFF);
        return is555 ? static_cast<uint16_t>(c | 0x8000) : c;
    }
    void PaintBackground(bool is555) {
        SurfaceDescription description;
        ASSERT_EQ(Back()->Lock(nullptr, &description), kDisplayOk);
        for (int32_t y = 0; y < Back()->Height(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(y) * description.pitch);
            for (int32_t x = 0; x < Back()->Width(); ++x) row[x] = Background(x, y, is555);
        }
        ASSERT_EQ(Back()->Unlock(nullptr), kDisplayOk);
    }

    // Pixels of the back buffer within a margin around the block's view rectangle that differ
    // from `expect`(x, y, inside the block, mask column, mask row).
    template <typename Expect>
    int CountWrong(int32_t left, int32_t top, int32_t margin, Expect&& expect) {
        int wrong = 0;
        for (int32_t y = std::max(top - margin, 0); y < top + 72 + margin; ++y) {
            for (int32_t x = std::max(left - margin, 0); x < left + 96 + margin; ++x) {
                const bool inside = x >= left && x < left + 96 && y >= top && y < top + 72;
                if (BackPixel(x, y) != expect(x, y, inside, x - left, y - top)) ++wrong;
            }
        }
        return wrong;
    }

    std::unique_ptr<FogOfWar> mFog;
};

TEST_F(FogDrawTest, BlockPiecesFollowTheDisplayedRingAndIgnoreTheCentre) {
    Build();
    MakeFog(true, false);
    EXPECT_EQ(Pieces(mFog->FogPieces(2, 2)), std::vector<uint16_t>{56}) << "a hidden start";
    EXPECT_TRUE(mFog->IsFogBlockHidden(2, 2));
    struct Case {
        const char* what;
        uint8_t hidden;
        bool centreVisible;
        std::vector<uint16_t> pieces;
    } cases[] = {
        {"ring visible, centre hidden", 0, false, {57}},
        {"ring hidden, centre visible", 0xFF, true, {56}},
        {"1 and 5 hidden", Bits({1, 5}), true, {45, 47}},
        {"7, 0, 1 and 4 hidden", Bits({7, 0, 1, 4}), true, {25, 6}},
    };
    for (const Case& c : cases) {
        MakeFog(true, false);
        ShowRing(5, 5, c.hidden, true, false);
        mFog->CurrentCell(16, 16)->visible = c.centreVisible ? 1 : 0;
        UpdateAll();
        EXPECT_EQ(Pieces(mFog->FogPieces(5, 5)), c.pieces) << c.what;
        EXPECT_EQ(mFog->IsFogBlockHidden(5, 5), c.pieces == std::vector<uint16_t>{56}) << c.what;
    }
}

TEST_F(FogDrawTest, OnlyBlocksWhosePiecesChangedAreInvalidated) {
    Build();
    MakeFog(true, false);
    mMap->PlaceView(3, 3);
    ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1));   // clears the first frame's full redraw
    ASSERT_FALSE(mMap->IsFullRedrawRequested());
    ASSERT_EQ(mMap->DirtyCount(), 0);

    // Flagged blocks whose cells did not change are reclassified to the same pieces.
    mFog->MarkFogBlocksChanged(0, 0, 64, 64);
    mFog->UpdateFogBlocks(0, 0, 64, 64, true);
    EXPECT_EQ(mMap->DirtyCount(), 0);

    // A top-edge middle cell shows on both sides of the boundary: its block and the one above.
    mFog->CurrentCell(10, 9)->visible = 1;
    mFog->MarkFogBlocksChanged(10, 9, 1, 1);
    mFog->UpdateFogBlocks(0, 0, 64, 64, true);
    std::set<std::pair<int32_t, int32_t>> rects;
    for (int16_t i = 0; i < mMap->DirtyCount(); ++i) {
        if (mMap->DirtyEntryInUse(i)) rects.insert({mMap->DirtyEntry(i).left, mMap->DirtyEntry(i).top});
    }
    // View origin (3, 3): block (3, 3) at view (192, 144), block (3, 2) at (192, 72).
    EXPECT_EQ(rects, (std::set<std::pair<int32_t, int32_t>>{{192, 144}, {192, 72}}));
    EXPECT_EQ(Pieces(mFog->FogPieces(3, 3)), std::vector<uint16_t>{EdgePieceNotHidden(1)});
    EXPECT_EQ(Pieces(mFog->FogPieces(3, 2)), std::vector<uint16_t>{EdgePieceNotHidden(5)});
    EXPECT_FALSE(mFog->IsFogBlockChanged(3, 3));
}


// Fog greys and the shroud darkens under the piece's mask, read through its mirrors and
// inversion; the mask's own colours stand as they are; nothing outside the block changes (the
// next block's part of width 0 included).
TEST_F(FogDrawTest, PiecesShadeUnderTheirMaskWithItsMirrorsAndInversion) {
    for (int format : {565, 555}) {
        SCOPED_TRACE(format);
        TearDown();
        SetUp();
        Build(format);
        const bool is555 = format == 555;
        const uint16_t own = Pack(255, 0, 255, is555);
        for (bool shroud : {false, true}) {
            // Plain, each mirror, both, inverted, and pieces of the side and end masks.
            for (int piece : {0, 4, 2, 6, 1, 7, 33, 38, 45, 50}) {
                MakeFog(!shroud, shroud);
                ShowRing(2, 2, RunCells(piece), !shroud, shroud);
                UpdateAll();
                const FogBlockPieces* list = shroud ? mFog->ShroudPieces(2, 2) : mFog->FogPieces(2, 2);
                ASSERT_EQ(Pieces(list), std::vector<uint16_t>{static_cast<uint16_t>(piece)});
                const EdgePiece e = mFog->PieceEntry(piece);
                PaintBackground(is555);
                const ViewRect rect{192, 144, 288, 216};
                if (shroud) {
                    mFog->DrawShroudLayer(&rect);
                } else {
                    mFog->DrawFogLayer(&rect);
                }
                const int wrong = CountWrong(192, 144, 8, [&](int32_t x, int32_t y, bool inside, int32_t k, int32_t r) {
                    const uint16_t bg = Background(x, y, is555);
                    if (!inside) return bg;
                    const uint8_t v = MaskValue(e.mask, e.mirroredX ? 95 - k : k, e.mirroredY ? 71 - r : r);
                    if (v >= 8) return own;
                    const int level = e.inverted ? 7 - v : v;
                    return shroud ? Shaded(bg, level, is555) : Greyed(bg, level / 2, is555);
                });
                EXPECT_EQ(wrong, 0) << (shroud ? "shroud" : "fog") << " piece " << piece;
            }
        }
    }
}

TEST_F(FogDrawTest, TheGreyTableMixesTowardsGreyInBothLayouts) {
    struct Case {
        int format;
        uint16_t colour;
        uint16_t grey[4];
    } cases[] = {
        {565, 0xF800, {0x528A, 0x89A6, 0xC0C3, 0xF800}},
        {565, 0x0000, {0x0000, 0x0000, 0x0000, 0x0000}},
        {555, 0xFC00, {0xA94A, 0xC4C6, 0xE063, 0xFC00}},
        {555, 0x7C00, {0xA94A, 0xC4C6, 0xE063, 0x7C00}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Build(c.format);
        MakeFog(true, false);
        ASSERT_NE(gFogGreyTable, nullptr);
        for (int level = 0; level < 4; ++level) {
            EXPECT_EQ(gFogGreyTable[c.colour][level], c.grey[level])
                << c.format << " colour " << c.colour << " level " << level;
        }
    }
    mFog->FreeImages();
    EXPECT_EQ(gFogGreyTable, nullptr);
}

TEST_F(FogDrawTest, TheLayersSkipWhatOthersDraw) {
    Build();
    const int32_t viewW = 800, viewH = 450;
    auto unchanged = [&] {
        int wrong = 0;
        for (int32_t y = 0; y < viewH; y += 3) {
            for (int32_t x = 0; x < viewW; x += 3) wrong += BackPixel(x, y) != Background(x, y, false);
        }
        return wrong;
    };

    // Wholly fogged blocks are the terrain drawer's; wholly clear ones need nothing.
    MakeFog(true, false);
    PaintBackground(false);
    mFog->DrawFogLayer(nullptr);
    EXPECT_EQ(unchanged(), 0) << "every block [56]";
    for (int32_t x = 0; x < 64; ++x) {
        for (int32_t y = 0; y < 64; ++y) mFog->CurrentCell(x, y)->visible = 1;
    }
    UpdateAll();
    ASSERT_EQ(Pieces(mFog->FogPieces(2, 2)), std::vector<uint16_t>{57});
    mFog->DrawFogLayer(nullptr);
    EXPECT_EQ(unchanged(), 0) << "every block [57]";

    // The same single edge in both lists is the shroud's to draw.
    MakeFog(true, true);
    ShowRing(2, 2, Bits({0}), true, true);
    UpdateAll();
    ASSERT_EQ(Pieces(mFog->FogPieces(2, 2)), std::vector<uint16_t>{0});
    ASSERT_EQ(Pieces(mFog->ShroudPieces(2, 2)), std::vector<uint16_t>{0});
    const ViewRect block{192, 144, 288, 216};
    PaintBackground(false);
    mFog->DrawFogLayer(&block);
    EXPECT_EQ(unchanged(), 0) << "fog leaves the shared edge";
    mFog->DrawShroudLayer(&block);
    EXPECT_NE(unchanged(), 0) << "the shroud draws it";

    // Seen now but never explored: the shroud blacks the block out, the fog leaves it.
    MakeFog(true, true);
    ShowRing(2, 2, Bits({0}), true, false);
    UpdateAll();
    ASSERT_EQ(Pieces(mFog->FogPieces(2, 2)), std::vector<uint16_t>{0});
    ASSERT_EQ(Pieces(mFog->ShroudPieces(2, 2)), std::vector<uint16_t>{56});
    PaintBackground(false);
    mFog->DrawFogLayer(&block);
    EXPECT_EQ(unchanged(), 0);
    mFog->DrawShroudLayer(&block);
    EXPECT_EQ(BackPixel(200, 150), 0);
    EXPECT_EQ(BackPixel(287, 215), 0);
    EXPECT_EQ(BackPixel(288, 215), Background(288, 215, false));
}

TEST_F(FogDrawTest, UnexploredGroundIsBlackEvenWithoutMasks) {
    Build(565, false);
    MakeFog(true, true);
    for (int m = 0; m < kFogMaskCount; ++m) EXPECT_EQ(mFog->MaskSlot(m).loaded, 0);
    ShowRing(2, 2, Bits({0}), true, true);
    UpdateAll();
    PaintBackground(false);
    mFog->DrawShroudLayer(nullptr);
    mFog->DrawFogLayer(nullptr);
    // Blocks (1, 1) to (3, 3) see the explored ring; block (1, 1) meets only its hidden corner.
    int wrong = 0;
    for (int32_t y = 0; y < 450; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            const int32_t bx = x / 96, by = y / 72;
            const bool edge = bx >= 1 && bx <= 3 && by >= 1 && by <= 3 && !(bx == 1 && by == 1);
            if (BackPixel(x, y) != (edge ? Background(x, y, false) : 0)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "unexplored blocks black, edges without their masks not drawn";
}

TEST_F(FogDrawTest, MasksShareThePictureBudgetAndEvictOnlyMasks) {
    Build(565, true, 3 * kMaskBytes);
    MakeFog(true, false);
    // Each load past the budget unloads the lowest loaded mask.
    for (int m = 0; m < kFogMaskCount; ++m) {
        EXPECT_EQ(mFog->MaskSlot(m).loaded, m >= 8 ? 1 : 0) << "mask " << m;
        EXPECT_EQ(std::string(mFog->MaskSlot(m).name), std::string(kMaskFiles[m], 4));
    }
    EXPECT_EQ(mMap->MaskBytes(), 3 * kMaskBytes);
    EXPECT_EQ(mMap->PictureBytes(), 3 * kMaskBytes);

    // A piece whose mask went loads it again, making room from the lowest slot.
    ShowRing(2, 2, Bits({0}), true, false);
    UpdateAll();
    PaintBackground(false);
    const ViewRect block{192, 144, 288, 216};
    mFog->DrawFogLayer(&block);
    EXPECT_EQ(mFog->MaskSlot(0).loaded, 1);
    EXPECT_EQ(mFog->MaskSlot(8).loaded, 0);
    EXPECT_NE(BackPixel(250, 180), Background(250, 180, false));
    EXPECT_EQ(mMap->PictureBytes(), 3 * kMaskBytes);

    // The map's own releases free terrain pictures only; the masks' bytes stay counted once.
    ASSERT_TRUE(mMap->InitPictureCache(3 * kMaskBytes));
    EXPECT_EQ(mMap->PictureBytes(), 3 * kMaskBytes);
    mMap->FreeTerrain();
    EXPECT_EQ(mMap->PictureBytes(), 3 * kMaskBytes);
    mFog->FreeImages();
    EXPECT_EQ(mMap->MaskBytes(), 0);
    EXPECT_EQ(mMap->PictureBytes(), 0);
    for (int m = 0; m < kFogMaskCount; ++m) EXPECT_EQ(mFog->MaskSlot(m).loaded, 0);
}

TEST_F(FogDrawTest, AMaskThatDoesNotFitOrIsNotOneBlockIsNotLoaded) {
    // Smaller than one mask: nothing loads, and asking again fails again.
    Build(565, true, kMaskBytes - 1);
    MakeFog(true, false);
    for (int m = 0; m < kFogMaskCount; ++m) EXPECT_EQ(mFog->MaskSlot(m).loaded, 0);
    EXPECT_FALSE(mFog->LoadMask(0));
    EXPECT_EQ(mMap->PictureBytes(), 0);
    EXPECT_FALSE(mFog->LoadMask(-1));
    EXPECT_FALSE(mFog->LoadMask(kFogMaskCount));
}

TEST_F(FogDrawTest, LoadingStopsAtTheFirstBadMaskAndTheRestLoadOnDemand) {
    StartDevice(1, 565);
    for (int m = 0; m < kFogMaskCount; ++m) {
        // The third mask is a picture of another size; the fifth is not there at all.
        if (m == 2) AddMask(kMaskFiles[m], 64, 72, m);
        else if (m != 4) AddMask(kMaskFiles[m], 96, 72, m);
    }
    ASSERT_TRUE(mSpritePicts.WriteTo("GamePicts.xcr"));
    ASSERT_GE(mArchives.OpenArchive("GamePicts.xcr", false, false), 0);
    BuildMap();
    MakeFog(true, false);
    EXPECT_EQ(mFog->MaskSlot(0).loaded, 1);
    EXPECT_EQ(mFog->MaskSlot(1).loaded, 1);
    for (int m = 2; m < kFogMaskCount; ++m) EXPECT_EQ(mFog->MaskSlot(m).loaded, 0) << "mask " << m;
    EXPECT_FALSE(mFog->LoadMask(2));
    EXPECT_FALSE(mFog->LoadMask(4));
    EXPECT_TRUE(mFog->LoadMask(3));
    EXPECT_TRUE(mFog->LoadMask(10));
    EXPECT_EQ(mMap->MaskBytes(), 4 * kMaskBytes);
}

}  // namespace
}  // namespace maptest
