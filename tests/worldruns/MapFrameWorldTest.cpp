// The map and its trees drawn by the real frame path, scrolled by an edge step, a key step and a
// jump, each time matching a fresh draw at the new place; the last frame is kept as
// build/artifacts/map-frame.bmp.

#include "tests/worldruns/WorldFixture.h"

#include <set>

namespace worldtest {
namespace {

class MapFrameWorldTest : public WorldFixture {
protected:
    // After a frame that moved the view, the picture equals the whole view drawn afresh there,
    // and the screen shows it.
    void ExpectSameAsFreshDraw(const char* what) {
        const std::vector<uint16_t> moved = ViewPixels(false);
        const std::vector<uint16_t> shown = ViewPixels(true);
        mMap->RequestFullRedraw();
        ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1));
        const std::vector<uint16_t> fresh = ViewPixels(false);
        EXPECT_TRUE(moved == fresh) << what;
        EXPECT_TRUE(shown == fresh) << what << ", on the screen";
    }
};

TEST_F(MapFrameWorldTest, AMapWithTreesIsDrawnScrolledAndKept) {
    std::string path = KitMapFile();
    if (path.empty()) path = MakeMapFile();
    LoadMapFile(path);
    int trees = 0;
    for (int32_t row = 0; row < mScene->RowCount(); ++row) {
        for (MapSprite* s = mScene->RowHead(row); s != nullptr; s = s->rowNext) trees += s->kind == kSpriteKindFeature;
    }
    EXPECT_GT(trees, 0) << "the map holds features";

    mMap->PlaceView(4, 4);
    for (int frame = 0; frame < 8; ++frame) RunFrame();
    // The ground is drawn: the view holds many colours, not a blank.
    const std::vector<uint16_t> first = ViewPixels(true);
    EXPECT_GT(std::set<uint16_t>(first.begin(), first.end()).size(), 20u);

    struct Move {
        int32_t dx, dy;
        const char* what;
    } moves[] = {{1, 0, "edge scroll right"}, {0, 2, "key scroll down"}, {-3, -1, "scroll back"}, {20, 15, "jump"}};
    for (const Move& m : moves) {
        mMap->SetViewOrigin(mMap->ViewOriginX(0) + m.dx, mMap->ViewOriginY(0) + m.dy);
        RunFrame();
        ExpectSameAsFreshDraw(m.what);
    }

    // Trees stand on the ground: drawing the terrain alone changes the pixels under them.
    for (int frame = 0; frame < 4; ++frame) RunFrame();
    const std::vector<uint16_t> withTrees = ViewPixels(false);
    WriteArtifact("map-frame.bmp");
    mMap->DrawTerrain(nullptr);
    const std::vector<uint16_t> groundOnly = ViewPixels(false);
    size_t covered = 0;
    for (size_t i = 0; i < withTrees.size(); ++i) covered += withTrees[i] != groundOnly[i];
    EXPECT_GT(covered, 500u) << (mUsingKit ? "kit data" : "fixture data");
}

}  // namespace
}  // namespace worldtest
